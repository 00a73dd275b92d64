#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace ui {

// The client's overlay on the tip layer: toasts, broadcasts, the cloud and white covers, the power
// increase panel and the feature-unlock pop-up. Opened once by the login scene and never closed;
// every part of the client reaches it through instance(), and the application core's tip seam
// (app::TipRootHook) is pointed at it when it starts. Main thread only; its timings run on tweens.
class UITipRoot : public app::UIComponent {
public:
    // One pooled toast; idle ones wait on tipStack, which OnStart makes anew.
    struct TmpTip {
        std::shared_ptr<engine::GameObject> tipObj;
        static std::vector<std::shared_ptr<TmpTip>>& tipStack();
    };

    UITipRoot() = default;
    UITipRoot(const UITipRoot&) = default;

    // The tip root created last; none once its object is gone.
    static std::shared_ptr<UITipRoot> instance();

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    void ShowTip(const std::string& str);
    void ShowBroadcast(const std::string& str);
    void ShowCloud(float alpha, std::function<void()> action);
    void HideCloud();
    void ShowWhite(float alpha, std::function<void()> action);
    void HideWhite();
    void ShowPowerUp(std::int64_t old_power, std::int64_t new_power);
    void ShowBtnUnlock(std::int32_t btn_id);
    void BtnUnlockTipClose();

    bool ShowNext = false;
    bool waiting = false;
    bool BtnUnlockTipIsCanClose = false;
    std::deque<std::string> list_wait;
    std::vector<std::shared_ptr<engine::GameObject>> list_show;
    std::shared_ptr<engine::GameObject> LastBroadcastGa;
    std::shared_ptr<engine::GameObject> Ga_PowerUp;
    std::shared_ptr<engine::GameObject> BtnUnlockTip;
    std::weak_ptr<engine::GameObject> target;

    // The nodes, for the screens that drive them and for tests.
    std::shared_ptr<engine::Image> mCloud;
    std::shared_ptr<engine::RectTransform> mCloud1, mCloud2, mCloud3, mCloud4;
    std::shared_ptr<engine::Image> mWhite;
    std::shared_ptr<engine::Image> mBlack;
    std::shared_ptr<engine::RectTransform> mPowerBoost;
    std::shared_ptr<engine::RectTransform> mTipRoot;
    std::shared_ptr<engine::Image> mTip;
    std::shared_ptr<engine::RectTransform> mFamilyUpgrageRoot;
    std::shared_ptr<engine::Component> mClanLevelTip;
    std::shared_ptr<engine::RectTransform> mBroadcastRoot;
    std::shared_ptr<engine::Image> mBroadcastBG;
    std::shared_ptr<engine::Text> mBroadcastText;
    std::shared_ptr<engine::Component> mBtnGuideRoot;
    std::shared_ptr<engine::Button> mBtnUnlockTip;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    void RunAfter(float alpha, std::function<void()> action);
    void BroadcastEntered(const std::shared_ptr<engine::GameObject>& text, float startX, float width);
    void UnlockOpened(std::weak_ptr<engine::GameObject> popup);
    void ClosePopupAndCheck(std::weak_ptr<engine::GameObject> popup);
    std::shared_ptr<engine::Component> FindPart(const std::string& path, const std::string& className) const;
};

}  // namespace ui
