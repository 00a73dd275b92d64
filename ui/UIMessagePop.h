#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace google::protobuf {
class Message;
}

namespace ui {

// The message box "UIMessagePop". Confirm mode (Show_AutoFighting): confirm closes the box and
// then runs the caller's action. Purchase mode (OnShow with an ItemSimpleInfo): confirm buys the
// missing count with diamonds; one request is in flight at a time, until its answer arrives or the
// box closes. A purchase that cannot be priced (no price, a count of 0 or less, a cost that is not
// a whole number of diamonds within range) leaves the confirm button off. Close never runs the
// action. Main thread only.
class UIMessagePop : public app::UIComponent {
public:
    static constexpr const char* kName = "UIMessagePop";

    UIMessagePop() = default;
    UIMessagePop(const UIMessagePop&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void Show_AutoFighting(const std::string& title, const std::string& desc, const std::string& btn_txt,
                           std::function<void()> action);
    void OnButtonClick_mConfimBtn();
    void OnButtonClick_mCloseBtn();

    std::int32_t CfgId = 0;
    std::int64_t Count = 0;
    std::int64_t Cost = 0;
    std::function<void()> action1;

    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Text> mItemTitle;
    std::shared_ptr<engine::Button> mConfimBtn;
    std::shared_ptr<engine::Text> mConfimText;
    std::shared_ptr<engine::Button> mCloseBtn;

    bool requestInFlight() const { return inFlight_; }

protected:
    void OnDestroy() override { OnHide(); }

private:
    void SetListeners();
    void OnDiamondBuyItemAck(const std::shared_ptr<google::protobuf::Message>& message);

    bool priced_ = false;
    bool inFlight_ = false;
};

}  // namespace ui
