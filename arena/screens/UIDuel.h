#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/UIComponent.h"
#include "tsl/ordered_map.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace world {
class PlayerTroopData;
}
namespace arena::battle {
class ArenaModule;
}

namespace arena::screens {

class ArenaTroopTips;

// One death for the kill feed. A tip with neither troop is a spacer: it pushes the feed along and
// is invisible.
struct KillTip {
    std::shared_ptr<world::PlayerTroopData> KillerTroop;  // none: died outside the zone
    std::shared_ptr<world::PlayerTroopData> DeaderTroop;
    std::string KillTips;
};

// The screen over an arena duel: the rule card and start banner (the fight starts 5 s after
// OnShow), the duel clock with its half-minute zone shrinks and waves, the kill feed with the
// troops-left count, the power ranking, the skill and fireball buttons, and the rank decision,
// which 3 s later closes this screen and opens "UIDuelSettlement" with the rank. It drives the
// arena module the scene switcher holds; without one the clock and buttons do nothing.
// Main thread only. Every tween runs on one of the screen's own elements and every timer is tied
// to the screen's life, so closing the screen (also from its own timer) stops them all; OnHide
// (also run by the destroy) drops the button listeners and the death subscribers.
class UIDuel : public app::UIComponent {
public:
    static constexpr const char* kName = "UIDuel";
    static constexpr const char* kSettlement = "UIDuelSettlement";

    // The player's lightning on the module's target; DuelUiRegistration::InstallHooks fills it.
    // Default: nothing happens (logged).
    struct Hooks {
        std::function<void(battle::ArenaModule&)> useSkill;
    };
    static Hooks& hooks();

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ArenaTroopDead_UI(const std::shared_ptr<world::PlayerTroopData>& killer,
                           const std::shared_ptr<world::PlayerTroopData>& dead);
    void ShowResult(std::int32_t rank);

    void OnButtonClick_mFireBtn();
    void OnButtonClick_mSkillBtn();
    void OnButtonClick_mSkillGMBtn() {}
    void OnButtonClick_mDeliveryBtn() {}

    void RefreshTime();
    void ShowMessage(const std::string& text);
    void SetNewKillTip(KillTip tip);
    void ShowKillTip(KillTip tip);
    void SetArenaData(std::int64_t id, const std::shared_ptr<engine::GameObject>& row, bool first);

    // The text key of a killer's n-th kill: every count from 2 shares one text.
    static const char* KillCountKey(std::int32_t n);
    // Remaining cool-down as a fraction of the full one; 0 with no cool-down configured.
    static float SkillProgress(const battle::ArenaModule& module);

    std::int32_t LessTroopCount = 0;
    std::map<std::int64_t, std::int32_t> DicKill;
    std::map<std::int32_t, std::string> dict_kill_local;
    std::vector<KillTip> List_KillTip_Wait;
    std::vector<std::shared_ptr<engine::GameObject>> List_KillTip;
    bool waiting = false;
    bool IsSkillCanUse = false;
    float time = 0.0f;
    float time1 = 0.0f;
    float time_1 = 0.0f;
    tsl::ordered_map<std::int64_t, std::shared_ptr<engine::GameObject>> DicArenaData;
    // Troop id and power, in descending order of power after each ranking pass.
    std::vector<std::pair<std::int64_t, std::int64_t>> DicArenaPower;

    std::shared_ptr<engine::CanvasGroup> mRule;
    std::shared_ptr<engine::CanvasGroup> mRule0;
    std::shared_ptr<engine::Text> mRuleTitle;
    std::shared_ptr<engine::Text> mRuleContent;
    std::shared_ptr<engine::Image> mBG0;
    std::shared_ptr<engine::Transform> mStartFight;
    std::shared_ptr<engine::Text> mStartFightText2;
    std::shared_ptr<engine::Text> mNotice;
    std::shared_ptr<engine::Transform> mCircleShrinkCountDown;
    std::shared_ptr<engine::Text> mTotalTime;
    std::shared_ptr<engine::Transform> mLeft;
    std::shared_ptr<engine::Text> mLeftHeroNum;
    std::shared_ptr<engine::Transform> mKillEvent;
    std::shared_ptr<engine::Transform> mArenaList;
    std::shared_ptr<engine::Transform> mArenaData;
    std::shared_ptr<engine::Button> mSkillBtn;
    std::shared_ptr<engine::Image> mSkillCircle;
    std::shared_ptr<engine::Text> mSkillTime;
    std::shared_ptr<engine::Image> mSkillBG1;
    std::shared_ptr<engine::Image> mSkillBG2;
    std::shared_ptr<engine::Transform> mSkillBtn_ready_fx;
    std::shared_ptr<engine::Button> mFireBtn;
    std::shared_ptr<ArenaTroopTips> mArenaTroopTips;
    std::shared_ptr<engine::Button> mSkillGMBtn;
    std::shared_ptr<engine::Button> mDeliveryBtn;

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    std::weak_ptr<UIDuel> Weak();
    void OpeningBanner();
    void OnFightStart();
    void OnKillTipArrived(const std::shared_ptr<engine::GameObject>& copy, const KillTip& tip);
    void OnPushedOut(const std::shared_ptr<engine::GameObject>& entry);
    void RankingStep();
    void SkillStep();
    void SetLeftCount();
};

}  // namespace arena::screens
