#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "features/items/RewardInstance.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Material;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace features::itemsui {

class RewardItem;

// The reward pop-up "UIReward": one or two rows of cells popping in one after another (ItemInfo,
// ItemSimpleInfo and TavernGachaInfo entries; any other keeps the template's look), glow rings on
// high-quality cells (quality above 4), a backdrop and a circular reveal from the first of them,
// and a pulsing hint. A background tap after the hint has appeared closes it and publishes
// GetRewardClose once. Shown again while open, it adds the new cells after the old ones.
// Main thread only; the tweens are linked to what they move, so a closed pop-up runs none.
class UIReward : public app::UIComponent {
public:
    static constexpr const char* kName = "UIReward";

    UIReward() = default;
    UIReward(const UIReward&) = default;

    // Makes the reward service hand its lists to this class. Safe to repeat.
    static void InstallHook();

    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void ShowReward(const RewardInstance::RewardList& list);
    void OnButtonClick_mBG1();

    // The quality that decides a cell's glow: the piece's own quality, the drawn hero's Quality,
    // otherwise 0.
    static std::int32_t EntryQuality(const google::protobuf::Message* entry);

    bool CanTouch = false;
    bool ui_orange = false;
    std::shared_ptr<RewardItem> mRewardItem;
    std::shared_ptr<engine::Text> mDes, mTitle;
    std::shared_ptr<engine::RectTransform> mPoint1, mPoint2;
    std::shared_ptr<engine::Image> mSphere1, mSphere2;
    std::shared_ptr<engine::Button> mBG1;
    std::shared_ptr<engine::RawImage> mSphere0, mBG0;
    std::shared_ptr<engine::CanvasGroup> group;

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    struct Cell {
        std::shared_ptr<engine::GameObject> go;
        bool orange = false;
    };
    void PopEnd(const Cell& cell);
    bool created_ = false;
};

// The backdrop's circular reveal: once started at a marker, the radius grows 2500 per second.
class UIRewardMask : public engine::Component {
public:
    UIRewardMask() = default;
    UIRewardMask(const UIRewardMask&) = default;

    void Init(const std::shared_ptr<engine::GameObject>& marker);

    bool Inited = false;
    std::shared_ptr<engine::Material> material_mask;
    float mask_raduis = 0.0f;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TakeMaterial();
};

// The reward cell template's parts; the cells themselves are filled by the item store.
class RewardItem : public app::UIComponent {
public:
    RewardItem() = default;
    RewardItem(const RewardItem&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}

    std::shared_ptr<engine::RawImage> mOrange1, mOrange;
    std::shared_ptr<engine::Text> mName, mNum, mLevel;
    std::shared_ptr<engine::Image> mStar6, mStar5, mStar4, mStar3, mStar2, mStar1, mLevelBG, mIcon, mBG, mCircleLight, mLight;
    std::shared_ptr<engine::RectTransform> mItemStar;
};

}  // namespace features::itemsui
