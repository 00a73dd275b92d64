#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/Object.h"
#include "tables/task/Guide.pb.h"

namespace engine {
class GameObject;
}
namespace google::protobuf {
class Message;
}

namespace features {

// The new-player guide: which step of group 1 is current, whether a step may open or finish, and
// the showing of hand, mask, title and dialogue steps on the guide screens. The server tells the
// highest finished stage per group (GuideNtf, 3004); every finished step goes back as
// FinishGuideReq (3005). Features ask the query of the kind of step they host, then
// DoNewPlayerGuide, and present the step only when that is true, so asking every frame presents
// each step once. Every query recomputes the current step; nothing is cached.
//
// The guide screens, the button guide and the goto locator live above the store and are reached
// through Hooks; screens are opened by name. Main thread only. A reset (StateRegistry) drops the
// store; a timer or screen callback that outlives it does nothing.
class GuideInstance : public std::enable_shared_from_this<GuideInstance> {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    using GoPtr = std::shared_ptr<engine::GameObject>;
    using RowPtr = std::shared_ptr<const ExcelToProtobuf::Guide>;

    static constexpr const char* kOverlay = "UIGuide";
    static constexpr const char* kDialogue = "UIGuide_Dialogue";
    static constexpr std::int32_t kFirstStepConst = 23;
    static constexpr float kHandOffsetScale = 0.1851f;
    static constexpr std::int32_t kLongWaitControl = 16003;
    static constexpr float kLongWait = 4.5f;

    struct GuideCfgKey {
        std::int32_t group = 0;
        std::int32_t stage = 0;
        bool operator==(const GuideCfgKey&) const = default;
        auto operator<=>(const GuideCfgKey&) const = default;
    };
    struct GuideStatus {
        std::int32_t cfgId = 0;
        bool isFinish = false;
    };

    // The guide screens' operations, each given the shown screen object. Defaults do nothing; the
    // control position is the zero point; objects are found by scene path.
    struct Hooks {
        std::function<void(const GoPtr& overlay)> showGuide;
        std::function<void(const GoPtr& overlay, bool on)> showBlack;
        std::function<void(const GoPtr& overlay, std::int32_t guideId)> doMask;
        std::function<engine::Vector3(const GoPtr& overlay, std::int32_t buttonPathId)> btnGuidePos;
        std::function<void(const GoPtr& overlay, float rotate, const engine::Vector3& start, const engine::Vector3& end,
                           float costTime, float waitTime)>
            moveHand;
        std::function<void(const GoPtr& overlay, const engine::Vector2& center, float radius, float speed)> moveCircle;
        std::function<void(const GoPtr& overlay, const std::string& titleKey, float displayTime,
                           const engine::Vector3& position, const engine::Vector2& offset, bool controlByTalk)>
            showTitle;
        // UIGuide_Dialogue.OnShow_Less: plays the group and runs the callback when it ends.
        std::function<void(const GoPtr& dialogue, std::int32_t group, std::function<void()> callback)> dialogueLess;
        // The goto locator's flag (GotoInstance.ReadyToGoto), read and cleared.
        std::function<bool()> readyToGoto;
        std::function<void()> clearReadyToGoto;
        // The button guide (BtnGuideRoot.ShowBtnGuide) with Guide_button_path ids.
        std::function<void(const std::vector<std::int32_t>& buttonPathIds)> showBtnGuide;
        std::function<GoPtr(const std::string& path)> findObject;
        Hooks();
    };

    static GuideInstance& Instance();
    GuideInstance(const GuideInstance&) = delete;
    GuideInstance& operator=(const GuideInstance&) = delete;

    std::map<std::int32_t, std::int32_t> guideFinishMap;
    std::map<GuideCfgKey, GuideStatus> guideNowMap;
    std::map<GuideCfgKey, std::vector<std::int32_t>> guideCfgMap;
    bool GuideUIMoveTip = false;
    // One-shot guards of the arena's step-finishing handlers.
    bool GuideSetArenaPlayerPosTip = true;
    bool GuideSetArenaWallTip = true;
    bool GuideSetArenaCloseWallTip = true;
    bool GuideSetTimeOpenTip = true;
    bool GuideSetReduceRangeTip = true;
    bool GuideSetTalkTip = true;
    bool GuideSetSoldierTip = true;
    bool GuideSetShowComTip = true;
    bool GuideSetEnmeyTip = true;
    bool GuideJoystickTip = true;
    bool closeFlag = false;  // no current step at all, for the rest of the process
    bool openTimeTick = false;
    bool arenaGuideStart = false;

    // Appends every step id to its (group, stage) list and registers the GuideNtf handler.
    void Init();

    std::int32_t GetNewPlayerNowGuideId() const;
    bool DoNewPlayerGuide();
    bool OpenGuide(std::int32_t guideId);
    void FinishGuide(std::int32_t guideId);
    // Finishes the step current when the step's Delay has passed (at once without a delay).
    void FinishGuideAfterDelay();

    RowPtr GetGuideCfg() const;
    float GuideDelayTime() const;
    std::int32_t GetTalkGroup() const;
    bool IsHandMove() const;
    bool IsUIControl() const;
    // The current step's Player_pos when it has exactly three values, else the origin.
    std::array<float, 3> GetPlayerArenaPos() const;
    void SetArenaGuideStart() { arenaGuideStart = true; }
    // A current step exists, the arena's guide has started and the step is an arena step (Type 2).
    bool GuideInArena() const;
    // The zone may shrink: always outside arena level 1 stage 1; there, without a current step or
    // when its Circle_zoom is 1.
    bool IsOpenReduceRange() const;
    bool IsOpenWall() const;
    // The wall box of a wall step (Wall 1) whose corners hold three values each; else the origin twice.
    void GetMoveLimitPos(engine::Vector3& minPos, engine::Vector3& maxPos) const;
    bool IsCloseMoveLimitPos() const;
    // Latches the countdown switch from the step's Time_count (1 on, 2 off); true without a step.
    bool IsOpenTimeCount();
    bool IsCheckOpenTimeCount() const;
    bool IsCheckReduceRange() const;
    std::int32_t CreateEnemyPos() const;
    engine::Vector3 CreateSoldiersPos() const;
    // For a soldier step (Enemy_type 3), calls `action` for each Enemy_id with its point.
    void CreateSoldiers(const GoPtr& selfObj,
                        const std::function<void(const engine::Vector3&, std::int32_t, bool)>& action) const;
    // The point `radius` from the object, `angle` degrees from its right toward its facing, at its height.
    static engine::Vector3 GenerateRandomPoint(const GoPtr& selfObj, float radius, float angle);
    // A guided soldier was taken / a troop was killed.
    void CheckArrow(std::int32_t soldierId);
    void ReduceEnemyNum(std::int64_t troopId);

    struct ArrowInfo {
        std::int64_t id = 0;
        GoPtr arrowObj;
    };
    std::vector<ArrowInfo> soldierIds;
    std::vector<ArrowInfo> enemyIds;

    void HandMove();
    void UITalk(std::int32_t talkType, bool controlByTalk);
    // Opens the dialogue on a Dialog group that has a line of Order 1; otherwise nothing opens and
    // the callback never runs.
    void ShowDialogue(std::int32_t group_id, std::function<void()> callback);
    // The dialogue step a screen hosts: when the current step is a dialogue step and opens, plays
    // the group its Desc names (a Desc that is no decimal number opens nothing); when it ends,
    // the next step is shown if it is a hand step.
    void HostDialogueStep();
    // The NPC troop's dialogue on the world map; no guide state changes.
    void ShowGuide_Dialogue(const platform::ObjectPtr& obj);
    // The controls of the Guide_button_path rows, in order; none when one is not found.
    std::optional<std::vector<GoPtr>> ShowBtnByPath(const std::vector<std::int32_t>& btn_ids) const;
    void DoShowUI();
    void ShowGuide_Btn(std::int32_t btn1, std::int32_t btn2, std::int32_t btn3, std::int32_t btn4, std::int32_t btn5,
                       std::int32_t btn6);

    Hooks& hooks() { return hooks_; }

    // Fills the global state's store initialiser and the UI kit's close-guide button.
    static void InstallHooks();

private:
    GuideInstance() = default;

    void OnGuideNtf(const MessagePtr& message);
    // The arena's step-finishing handlers: each runs once per raise of its guard flag.
    void GuideArenaPlayerPosSet();
    void GuideArenaPlayerWallSet();
    void GuideArenaPlayerCloseWallSet();
    void GuideArenaTimeOpenSet();
    void GuideArenaReduceRangeOpenSet();
    void GuideArenaNewPlayerTalkSet();
    void GuideArenaNewPlayerSoldierSet();
    void GuideArenaNewPlayerEnemySet();
    void GuideArenaShowComSet();
    // Lowers the flag and finishes the current step after its delay, then raises `rearm` if any.
    void FinishArenaStep(bool GuideInstance::*guard, bool GuideInstance::*rearm);
    void GuidedEnemyOrSoldierDone();
    static RowPtr Row(std::int32_t id);
    // Opens a guide screen by name and runs `shown` with it while the store still exists.
    void OpenScreen(const char* name, std::function<void(GuideInstance& self, const GoPtr& go)> shown);
    void ShowHand(const GoPtr& overlay, const ExcelToProtobuf::Guide& row, std::int32_t id);

    Hooks hooks_;
};

}  // namespace features
