#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/runtime/DateTime.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace google::protobuf {
class Message;
}

namespace features::cityservices {

class RecruitSoldierGridScrollView;

// The soldier recruitment screen of the visited city: asks for the city's offer (1749), shows it
// in the slot grid, the recruit price of the choice, the troop and pending bars and the refresh
// price (free once a UTC+8 day, then Soldier_param × Const 75 × (refreshes + 1) diamonds), and
// recruits the chosen slots in one request (1751), whose answer opens the recruited soldiers
// pop-up. The offer and the choice live in the troop store. Main thread only; OnHide (also run by
// the destroy) drops the listeners, both answer handlers and the 31108 subscription.
class UIRecruitSoldier : public app::UIComponent {
public:
    static constexpr const char* kName = "UIRecruitSoldier";
    static constexpr std::int32_t kBasePriceConst = 75;

    UIRecruitSoldier() = default;
    UIRecruitSoldier(const UIRecruitSoldier&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowRefreshBtn();
    void ShowSolderCount();
    void ShowPrice();
    void OnButtonClick_mBackBtn();
    void OnButtonClick_mRefreshBtn();
    void OnButtonClick_mCompleteBtn();
    void OnButtonClick_mReturnBtn();

    // The bar value x / y held in [0, 1]; a maximum of 0 (or less) gives an empty bar.
    static float BarValue(std::int64_t x, std::int64_t y);

    platform::DateTime refresh_time = platform::DateTime::MinValue();
    std::int32_t refresh_number = 0;
    std::int32_t refresh_cost = 0;

    std::shared_ptr<engine::Text> mFavorabilityText;
    std::shared_ptr<engine::Text> mFavorabilityTitle;
    std::shared_ptr<engine::Button> mRefreshBtn;
    std::shared_ptr<engine::Text> mText;
    std::shared_ptr<engine::Text> mRefreshCost;
    std::shared_ptr<engine::Button> mBackBtn;
    std::shared_ptr<engine::Button> mCompleteBtn;
    std::shared_ptr<engine::Text> mCompleteText;
    std::shared_ptr<engine::Text> mCompleteCostShadow;
    std::shared_ptr<engine::Text> mCompleteCost;
    std::shared_ptr<RecruitSoldierGridScrollView> mRecruitSoldierGridScrollView;
    std::shared_ptr<app::UIComponent> mTopResource;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Button> mReturnBtn;

protected:
    void OnDestroy() override { OnHide(); }

private:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    void OnRecruitSoldierListAck(const MessagePtr& message);
    void OnRecruitSoldierAck(const MessagePtr& message);
    std::shared_ptr<engine::Slider> BagSlider() const;
    std::shared_ptr<engine::Slider> ChooseSlider() const;
    std::shared_ptr<engine::Image> Fill(const char* path) const;
    std::string CountText(std::int32_t x, std::size_t chosen, std::int32_t y) const;
    bool shown_ = false;
};

}  // namespace features::cityservices
