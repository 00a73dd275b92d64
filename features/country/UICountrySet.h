#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}
namespace google::protobuf {
class Message;
}

namespace features::country {

// The kingdom settings menu: leave the kingdom (one request; the answer clears the player's kingdom,
// closes this screen and the kingdom overview and tips), the kingdom list entry (closing animation,
// then close) and close. While a leave request waits, those three do nothing; the wait ends with the
// answer, after 10 s, or when the connection drops. The other entries have no action yet. Main thread.
class UICountrySet : public app::UIComponent {
public:
    static constexpr const char* kName = "UICountrySet";
    static constexpr const char* kLeft = "tips_kingdom_left";
    static constexpr float kWaitSeconds = 10.0f;

    UICountrySet() = default;
    UICountrySet(const UICountrySet&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mQuitBtn();
    void OnButtonClick_mListBtn();
    void OnButtonClick_mCloseBtn();
    void OnButtonClick_None() {}

    bool WaitSecede = false;
    std::shared_ptr<engine::Button> mQuitBtn, mListBtn, mCloseBtn;
    // The entries without action.
    std::vector<std::shared_ptr<engine::Button>> others;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnQuitAck(const std::shared_ptr<google::protobuf::Message>& message);
    void StopWaiting();
    int waitRoutine_ = 0;
};

}  // namespace features::country
