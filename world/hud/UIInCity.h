#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace google::protobuf {
class Message;
}
namespace engine {
class Button;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine
namespace world {
class CityData;
}

namespace world::hud {

// The screen shown while the main troop stands in a world city. Each show asks for the city's HUD
// data (CityHudReq 1713) and fills the arena score, the arena panel and the city panel from the
// answer (CityHudAck 1714) and the city's world object; the answer is handled only from show to
// hide (also run on destroy). Main thread only.
class UIInCity : public app::UIComponent {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    static constexpr const char* kName = "UIInCity";
    static constexpr const char* kArenaPanel = "Root/Center/Scroll View/Viewport/Content/mCity/InCityBtn (5)/BG0";

    // The open screen, from show to hide; none otherwise.
    static std::shared_ptr<UIInCity> inst();

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnCityHudAck(const MessagePtr& message);
    void ShowArenaData(std::int32_t level, std::int32_t stage);
    void ShowCityData();

    std::shared_ptr<engine::Button> mWorldBtn, mKingdomBtn, mTroopBtn, mHeroBtn, mBagBtn, mTalkBtn;
    std::shared_ptr<engine::Text> mCityCoinTxt, mScoreTxt, mCityLife;
    std::shared_ptr<engine::Slider> mSlider;
    std::shared_ptr<engine::Text> mKingdomName, mCityName;
    std::shared_ptr<engine::Image> mBanner, mFlag;
    std::shared_ptr<engine::Button> mClanBtn;
    std::shared_ptr<engine::Image> mCity;
    std::shared_ptr<engine::Text> mCountDownNum, mCircleTipText, mTotalTime;
    std::shared_ptr<engine::Transform> mCircleShrinkCountDown;
    std::shared_ptr<engine::Text> mSliderTitle, mScoreTitle, mCoinTitle;
    std::shared_ptr<CityData> _CityData;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace world::hud
