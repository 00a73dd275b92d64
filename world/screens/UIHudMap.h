#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector4.h"

namespace ExcelToProtobuf {
class City;
}
namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine

namespace world {

// What the full-screen map takes from the city store, the kingdom store, the items and the HUD,
// filled by them at start-up. The defaults: a city is owned by its table's kingdom, every city
// may be reached, no airdrops, no revive city, no player kingdom, teleporting does nothing, item
// frames by their sprite name format, item names from the item table.
struct UIHudMapHooks {
    std::function<std::int64_t(std::int32_t)> cityOwner;
    std::function<bool(std::int32_t)> canTransmit;
    std::function<std::vector<std::int32_t>()> airdropCities;
    std::function<std::int32_t()> reviveCityId;
    std::function<std::int64_t()> playerKingdomId;
    std::function<void(bool, std::int32_t)> flying;
    std::function<std::string(std::int32_t, std::int32_t)> itemBG;
    std::function<std::string(std::int32_t)> itemName;
};

// The full-screen world map ("UIHudMap"): the own marker with its pulsing ring, one point per
// city of the city table popping up nearest first, the kingdom colouring of the regions, zoom by
// slider and pinch, and the city pop-up with its teleport. Every opening builds a fresh point
// layer; the point routines and pulses are tied to it, so closing (or a second opening) ends them.
class UIHudMap : public app::UIComponent {
public:
    static void InstallHooks(UIHudMapHooks hooks);

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    engine::Vector2 WorldPosToMiniMapPos(float x, float z) const;
    void BtnClick_CityPoint(const std::shared_ptr<engine::GameObject>& point);
    void OnButtonClick_mReturnBtn();
    void OnButtonClick_mTeleportBtn();
    void OnButtonClick_mMapPopCloseBtn();
    void OnLeftSliderValueChange(float v);
    void OnModeSwitchBTn2ValueChange(float v);
    void PinchStep(float step);

    // City id -> its point, in the order the points were made.
    std::vector<std::pair<std::int32_t, std::shared_ptr<engine::GameObject>>> DicCityPoint;
    std::vector<std::shared_ptr<engine::GameObject>> ListSpec;
    std::int32_t NowChooseCity = 0;  // 0: none chosen yet
    engine::Vector2 mMapDefaultSize;
    engine::Vector2 mMapContentSize;
    std::shared_ptr<engine::GameObject> Ga_PointParent;

    std::shared_ptr<engine::ScrollRect> mHudMapScrollRect;
    std::shared_ptr<engine::RectTransform> mMapContent;
    std::shared_ptr<engine::Image> mHudMap;
    std::shared_ptr<engine::Transform> mMapPlayerPointRoot, mLightParent, mLight;
    std::shared_ptr<engine::Button> mCapitalRoot;
    std::shared_ptr<engine::Transform> mResRoot, mAirDropRoot;
    std::shared_ptr<engine::Slider> mLeftSlider, mModeSwitchBtn1, mModeSwitchBtn2;
    std::shared_ptr<engine::Button> mSubBtn, mAddBtn, mReturnBtn;
    std::shared_ptr<engine::Text> mModeSwitchTitle2;
    std::shared_ptr<engine::Transform> mIcon1, mIcon2;
    std::shared_ptr<engine::RectTransform> mMapPopPage;
    std::shared_ptr<engine::Button> mMapPopCloseBtn, mTeleportBtn;
    std::shared_ptr<engine::Text> mTitleText, mCityName, mTopImgName, mFightingText, mDesc, mRewardTitle, mTeleportText;
    std::shared_ptr<engine::Transform> mRewardItem, mLimitText;
    std::shared_ptr<engine::Text> mLimitTextText, mLimitText1;
    std::shared_ptr<engine::Image> mLimitBG;
    std::vector<std::shared_ptr<engine::Button>> resourceAddButtons;

    static constexpr const char* kName = "UIHudMap";
    static constexpr int kRegions = 96;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void BindHandlers();
    void CreatPlayerPoint();
    void ShowLight();
    void CreatCityPoint();
    void MakeCityPoint(std::int32_t cityId);
    void SlidePop(bool in);
};

}  // namespace world
