#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector2.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace features::profile {

// The family level tip on the tip root: each GetClanExpTip plays on a fresh copy of a hidden panel,
// a bar filling to the new experience (6.5 s) or, for a level rise, the old number turning into the
// new one (3.5 s). A tip starts only while the HUD is uncovered, checked every 0.1 s of real time;
// a gain arriving while a tip waits joins it (its own old values, the latest new ones), one arriving
// while a tip plays replaces it once the wait is over. A tip asked for at or above the top level
// switches the tip off for the rest of the process. Main thread only.
class ClanLevelTip : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;

    void OnGain(std::int32_t level_old, std::int32_t level_new, std::int64_t exp_old, std::int64_t exp_new);
    bool CheckMain() const;
    void ShowExp(std::int32_t level_old, std::int32_t level_new, std::int64_t exp_old, std::int64_t exp_new);
    bool Waiting() const { return buffer_level_old != 0 || buffer_level_new != 0 || buffer_exp_old != 0 || buffer_exp_new != 0; }

    std::shared_ptr<engine::GameObject> mType2;
    std::shared_ptr<engine::GameObject> ga;
    std::shared_ptr<engine::RectTransform> mClanLevelGa;
    std::shared_ptr<engine::Text> mClanLevelTitle;
    std::shared_ptr<engine::Text> mClanLevel;
    std::shared_ptr<engine::Text> mClanLevelNew;
    std::shared_ptr<engine::Image> mLight1, mLight2, mLight3;
    std::shared_ptr<engine::RectTransform> mPoint;
    std::shared_ptr<engine::Image> mBg, mArrow1, mArrow2;
    std::shared_ptr<engine::Slider> mClanExpNowSlider;
    std::shared_ptr<engine::Text> mText_ClanExpNow;
    std::shared_ptr<engine::Text> mText_ClanExpAdd;
    std::shared_ptr<engine::Slider> mClanExpAddSlider;
    std::shared_ptr<engine::Image> mImg_ExpAdd;
    engine::Vector2 size;
    std::int32_t buffer_level_old = 0, buffer_level_new = 0;
    std::int64_t buffer_exp_old = 0, buffer_exp_new = 0;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void Find(const std::shared_ptr<engine::GameObject>& panel);
    void StartWaiting(std::int32_t level_old, std::int32_t level_new, std::int64_t exp_old, std::int64_t exp_new);
    void BarMode(std::int32_t level_old, std::int32_t level_new, std::int64_t exp_old, std::int64_t exp_new);
    void LevelUpMode(std::int32_t level_old, std::int32_t level_new);
    bool subscribed_ = false;
};

}  // namespace features::profile
