#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/boot/GameBootSdk.h"
#include "app/boot/SDKAppInfo.h"
#include "platform/engine/Component.h"

namespace engine {
class Font;
class GameObject;
class Transform;
}  // namespace engine

namespace app {

class SoldierCrowdManager;

// What later stores and subsystems plug into the boot object. Empty hooks do nothing.
struct GameBootHooks {
    std::function<void()> itemStoreUpdate;     // the item store's per-frame counters
    std::function<void()> troopStoreUpdate;    // the troop store's per-frame countdown
    std::function<void()> crowdTablesInit;     // allocates the soldier-crowd tables (last start-up step)
    std::function<void()> crowdTablesFinish;   // releases them when the boot object goes
    std::function<void()> hideGestureTouches;  // switches off the gesture recogniser's touch display
    // Called after each start-up step that completed, with its number (from 1) and name, so that a
    // loading display or a test can follow the start-up.
    std::function<void(int step, const std::string& name)> startUpStepDone;
    // What the game cannot run without, checked by the asset manager's step once the pack is open:
    // each scene must load, each screen's template build, each data asset be in the pack (it is not
    // read) and each table decode with at least one row, or the start-up fails there. A required
    // screen that later cannot be made ends the run the same way (a failure outside the sequence).
    // Empty lists check nothing (tests with packs of their own).
    struct RequiredAssets {
        std::vector<std::string> scenes;
        std::vector<std::string> templates;  // screens, of either layer or world space
        std::vector<std::string> assets;
        std::vector<std::string> tables;
        // Appends what `more` names and this does not.
        void Add(const RequiredAssets& more);
    } requiredAssets;
};

// Which start-up step failed and why. A failure outside the numbered sequence (the first scene)
// has step 0.
struct GameBootStartUpFailure {
    int step = 0;   // from 1; 0 outside the sequence
    int steps = 0;  // how many there are
    std::string name;
    std::string reason;
    // "step 5 of 22 (asset manager): <reason>", or "<name>: <reason>" outside the sequence
    std::string Describe() const;
};

// The persistent boot object: runs the start-up sequence once when it starts, then the main
// thread's frame work every frame (received messages, timers, the item and troop stores'
// counters), answers pause and quit, and keeps the process-wide state that the sign-in, the login
// screens and the world map share. Lives on the same scene object as the scene switcher.
//
// A start-up step that fails stops the boot: the later steps do not run, the frame work never
// runs, the failure is kept (StartUpFailure) for the program to end on, and the start throws it
// on to the engine's log.
class GameBoot : public engine::Component {
public:
    static constexpr const char* SHOW_Opening_Animation = "SHOW_Opening_Animation";
    static constexpr std::int32_t DEFAULT_ShowOpeningAnimation = 1;
    static constexpr const char* LOGO_KEY_ADID = "player_adid";
    static constexpr const char* LOGO_KEY_GAID = "google_aid";
    static constexpr const char* LOGO_KEY_ANDROID_ID = "player_android_id";
    static constexpr const char* kFontName = "HYWenHei_SDF";
    static constexpr const char* kUdidSuffix = "xxccxx";

    // Process-wide state, reset with the rest of the process state.
    static inline std::shared_ptr<engine::GameObject> GameBootObject;
    static inline std::int32_t showOpeningAnimation = 0;
    static inline std::shared_ptr<SDKAppInfo> sdkAPPInfo;
    static inline std::int32_t gate_port = 0;
    static inline std::optional<std::string> clientIp;
    static inline std::optional<std::string> fastestIP;
    static inline std::int64_t AccountId = 0;
    static inline std::int64_t CharacterId = 0;
    static inline std::int64_t NewCharacterId = 0;
    static inline std::int32_t ServerId = 0;
    static inline std::shared_ptr<engine::Font> font;
    static inline std::string m_UDID;
    static inline std::optional<std::string> m_AnalyticsInstanceID;
    static inline float player_collect_target_param = 100.0f;
    static inline std::shared_ptr<std::unordered_map<std::int32_t, std::int32_t>> targetPriorityDic;
    static inline std::shared_ptr<SoldierCrowdManager> troopManager;

    GameBoot();
    ~GameBoot() override;

    // Gets or adds the scene switcher and then the boot object on the transform's scene object.
    static void StartGameBoot(const std::shared_ptr<engine::Transform>& transform);

    static bool NeedShowOpeningAnimation() { return showOpeningAnimation == 1; }
    // Records that the opening video has been seen, in this run and every later one.
    static void FinishOpeningAnimation();
    // The stored language ("PlayerLanguage", 1 when absent); a value outside 0 to 3 reads as 1,
    // noted in the log the first time it is met.
    static std::int32_t StoredLanguage();
    // The text font's character spacing for a language (0 zh, 1 en, 2 fr, 3 de; any other: 6).
    static void SetNormalFontSpaceOffset(std::int32_t languageType);
    // The stored language (with its font spacing) and volume applied as the start-up applies them,
    // for settings read only later in the run; the labels that follow a language switch relabel.
    static void ApplyStoredChoices();
    static std::string GameClientVersion();

    // The app's quit query: a quit is always granted.
    static bool WantsToQuit() { return true; }

    // The account SDK's steps (the installed GameBootSdk; by default they only log).
    static void SetSdk(std::shared_ptr<GameBootSdk> sdk);
    static GameBootSdk& Sdk();
    static void VarifyGoogleAID() { Sdk().VarifyGoogleAID(); }
    static std::string VarifyAndroidID() { return Sdk().VarifyAndroidID(); }
    static void CreatNewUDID(const std::string& suffix) { Sdk().CreatNewUDID(suffix); }
    static std::string GetAnalyticsInstanceID() { return Sdk().GetAnalyticsInstanceID(); }
    static void V3SDKInit() { Sdk().V3SDKInit(); }
    static void GetServerEntrance() { Sdk().GetServerEntrance(); }
    static void CreateConnectToGameServer() { Sdk().CreateConnectToGameServer(); }
    static void AnonymousLogin() { Sdk().AnonymousLogin(); }
    static void AuthLogin() { Sdk().AuthLogin(); }
    static void CharacterLogin() { Sdk().CharacterLogin(); }
    static void AccountLogonSuccess() { Sdk().AccountLogonSuccess(); }

    static GameBootHooks& Hooks();

    // The failed step of this process's start-up; none while the start-up has not failed.
    static const std::optional<GameBootStartUpFailure>& StartUpFailure();
    // Records a failure of the start-up outside the boot object's sequence (the first failure is
    // kept), for the program to end on.
    static void ReportStartUpFailure(const std::string& name, const std::string& reason);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RunStartUp();
    static void OnPause(bool paused);
    static void OnQuit();

    bool startUpFailed_ = false;
    int pauseHandler_ = 0;
    int quitHandler_ = 0;
    int quitQuery_ = 0;
};

}  // namespace app
