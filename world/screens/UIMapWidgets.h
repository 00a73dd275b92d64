#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include <tsl/ordered_map.h>
#include "world/objects/MapWidget.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace world {

class PlayerTroopData;

// The arena's troops in the order they were added (the player's first).
using ArenaTroopTable = tsl::ordered_map<std::int64_t, std::shared_ptr<PlayerTroopData>>;

// What the widget reads of stores above the world map (kingdom, tasks, arena), filled by them at
// start-up. The defaults are inert: no kingdom, no NPC task, no arena troops, a duel that is not
// finished, no crowd manager, powers in plain digits, the engine's random source.
struct UIMapWidgetsHooks {
    std::function<std::int64_t()> playerKingdomId;
    std::function<bool(std::int64_t)> npcHasTask;
    std::function<const ArenaTroopTable*()> arenaTroops;
    std::function<std::int32_t()> arenaGameState;  // 0 ready, 1 fight, 2 finish
    // The troop's current power by index; none while the crowd manager is gone.
    std::function<std::optional<std::int32_t>(std::int32_t)> troopPower;
    std::function<std::string(std::int64_t)> showPower;
    // Uniform integer in [min, max).
    std::function<std::int32_t(std::int32_t, std::int32_t)> randomRange;
};

// The world-space panel above a troop or monster on the world map and above each arena troop:
// name, level, flag, a counting power, floating numbers, the NPC speech bubble and task marker,
// and the own troop's legion panel. Pooled per (asset, id); a reused scene object keeps what an
// earlier show left where the new one does not overwrite it. Main thread only; every tween is
// tied to the element it moves and every timer to the widget's life.
class UIMapWidgets : public MapWidget {
public:
    static void InstallHooks(UIMapWidgetsHooks hooks);
    // The installed hooks, for a store that fills only its own.
    static UIMapWidgetsHooks& hooks();

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowForObject(std::int64_t id) override { ShowObject(id); }
    void ShowData() override;
    void PropertyChange(std::int64_t power, std::int32_t soldierCount, bool createUi) override;
    void HideHP() override;

    void ShowObject(std::int64_t id);
    void OnShow_Arena(std::int64_t id);
    void PropertyChange_Arena(std::int32_t troopIndex, bool IsSkill);
    void ShowDamage(std::int64_t damage, bool IsSkill);
    void ShowPowerUp(std::int64_t add);
    void ShowUnionLegion();
    void OnButtonClick_mEncourageBtn();

    std::int64_t id = 0;
    std::int64_t nowHP = 0;
    std::int64_t BeforeSkill_HP = 0;
    engine::Vector3 startPos;
    bool IsLegionLeader = false;

    std::shared_ptr<engine::Text> mName;
    std::shared_ptr<engine::Image> mLevelBG;
    std::shared_ptr<engine::Text> mLevel;
    std::shared_ptr<engine::Transform> mSoldierNumber;
    std::shared_ptr<engine::Text> mSoldierNumberText;
    std::shared_ptr<engine::Image> mFlag;
    std::shared_ptr<engine::Image> mBadge;
    std::shared_ptr<engine::Image> mFight;
    std::shared_ptr<engine::Transform> mPower;
    std::shared_ptr<engine::Transform> mPlayerHp;
    std::shared_ptr<engine::Transform> mArmor;
    std::shared_ptr<engine::Transform> mArenaTroopTip;
    std::shared_ptr<engine::Image> mArenaTroopBG;
    std::shared_ptr<engine::Text> mArenaTroopPower;
    std::shared_ptr<engine::Transform> mHurtFly;
    std::shared_ptr<engine::Image> mActionBG;
    std::shared_ptr<engine::Text> mAction;
    std::shared_ptr<engine::Transform> mNpc;
    std::shared_ptr<engine::Image> mTaskIcon;
    std::shared_ptr<engine::Transform> mUnionLegion;
    std::shared_ptr<engine::Button> mEncourageBtn;
    std::shared_ptr<engine::Slider> mCohesionSlider;

    // Widths above this make the speech text scroll.
    static constexpr float kBubbleWidth = 1368.0f;
    static constexpr const char* kCohesionFull = "tips_legion_cohesion_full";

protected:
    void OnDestroy() override;

private:
    bool HasTransform();
    void SetProperty();
    void ShowNpc();
    void ShowBubble(const std::string& text);
    void Float(const std::string& text, const engine::Color& color, float startScale, float scaleTo,
               float scaleTime, bool outBack, float rise);
};

}  // namespace world
