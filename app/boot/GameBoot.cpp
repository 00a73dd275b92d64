/*
 * Runs the game's start-up as one fixed list of numbered steps and then drives the main thread's
 * frame work. StartGameBoot puts the component on a scene object, Start runs the list, and Update
 * serves network, timers and store hooks unless a step failed. The SDK, the hooks and the failure
 * record live in one process-wide object behind Seams(), while the sign-in state lives in
 * GameBoot's static members; one registered reset restores both. Hooks and required assets have to
 * be filled in before Start, since the steps read them as they run.
 */
#include "app/boot/GameBoot.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/audio/AudioManager.h"
#include "app/boot/AccountServiceSettings.h"
#include "app/boot/SoldierCrowdManager.h"
#include "app/network/NetworkManager.h"
#include "app/resources/ResourceManager.h"
#include "app/scene/ArenaModule.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/services/PlatformTool.h"
#include "app/tables/LocalLabels.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIManager.h"
#include "app/ui/UIPanelBinding.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Font.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Language.pb.h"

namespace app {
namespace {

// The replaceable parts around the boot object. A fresh value means the logging SDK, no hooks and
// no failure, which is why the reset can simply assign a new one.
struct BootSeams {
    std::shared_ptr<GameBootSdk> sdk = std::make_shared<GameBootSdk>();
    GameBootHooks hooks;
    std::optional<GameBootStartUpFailure> startUpFailure;
};

// Mirrors the initial values of GameBoot's static members in the header. A static member added
// there needs a line here too, or its value survives a reset of the process state.
void ResetBootState() {
    GameBoot::GameBootObject = nullptr;
    GameBoot::showOpeningAnimation = 0;
    GameBoot::sdkAPPInfo = nullptr;
    GameBoot::gate_port = 0;
    GameBoot::clientIp.reset();
    GameBoot::fastestIP.reset();
    GameBoot::AccountId = 0;
    GameBoot::CharacterId = 0;
    GameBoot::NewCharacterId = 0;
    GameBoot::ServerId = 0;
    GameBoot::font = nullptr;
    GameBoot::m_UDID.clear();
    GameBoot::m_AnalyticsInstanceID.reset();
    GameBoot::player_collect_target_param = 100.0f;
    GameBoot::targetPriorityDic = nullptr;
    GameBoot::troopManager = nullptr;
}

// Created on first use and never deleted, so it can still be reached while other static objects
// are being destroyed.
BootSeams& Seams() {
    static BootSeams* seams = [] {
        auto* s = new BootSeams();
        // Registration sits inside the one-time initialiser, so it happens once. The callback may
        // call Seams() because it is meant to run later: entering this function again during the
        // initialisation itself would be undefined behaviour.
        platform::StateRegistry::Register("app.GameBoot", [] {
            ResetBootState();
            Seams() = BootSeams();
        });
        return s;
    }();
    return *seams;
}

// Reuses a component already on the object, so starting the boot twice on the same object does not
// add a second one.
template <class T>
std::shared_ptr<T> GetOrAdd(const std::shared_ptr<engine::GameObject>& go) {
    if (auto existing = go->GetComponent<T>()) return existing;
    return go->AddComponent<T>();
}

// Maps a language number to its Table_Language row key, for example 2 to "fr". Null tells the
// caller to skip the table and use the fixed spacing.
const char* LanguageKey(std::int32_t languageType) {
    switch (languageType) {
        case 0: return "zh";
        case 1: return "en";
        case 2: return "fr";
        case 3: return "de";
        default: return nullptr;
    }
}

// The screen manager on the boot object's two interface roots.
void InitScreens(const std::shared_ptr<engine::GameObject>& boot) {
    // A missing root is logged and handed on as null instead of being thrown, so the lookup itself
    // does not fail the step.
    auto child = [&boot](const char* name) -> std::shared_ptr<engine::GameObject> {
        auto found = boot->transform()->Find(name);
        if (!found) {
            engine::Debug::LogError(std::string("GameBoot: the boot object has no child ") + name);
            return nullptr;
        }
        return found->gameObject();
    };
    UIManager::Instance().InitManager(child("HUDRoot"), child("HUD3DRoot"));
}

// Throws, naming the first piece that is missing or damaged.
void CheckRequiredAssets(const GameBootHooks::RequiredAssets& required) {
    // With nothing required, even the pack itself is not checked, so a start without any pack gets
    // past this point.
    if (required.scenes.empty() && required.templates.empty() && required.assets.empty() && required.tables.empty()) return;
    if (!ResourceManager::Instance().PackAvailable()) {
        throw platform::InvalidOperationException("the asset pack asset_base is not available (its index is missing, unreadable or too large)");
    }
    for (const auto& scene : required.scenes) {
        std::string why;
        if (!engine::SceneManager::Instance().CanLoad(scene, &why)) {
            throw platform::InvalidOperationException("the scene " + scene + " " + why);
        }
    }
    for (const auto& name : required.templates) {
        std::shared_ptr<engine::GameObject> prefab;
        // A read error is thrown again with the template's name in front, because the bare message
        // may not tell which one failed. A null result gets its own message below.
        try {
            prefab = ResourceManager::Instance().LoadAsset<engine::GameObject>(name);
        } catch (const std::exception& e) {
            throw platform::InvalidOperationException("the template " + name + " cannot be read: " + e.what());
        }
        if (!prefab) throw platform::InvalidOperationException("the template " + name + " is missing or damaged");
    }
    for (const auto& name : required.assets) {
        std::string why;
        // The text filled in by InPack becomes the whole failure reason, with no name added here.
        if (!ResourceManager::Instance().InPack(name, &why)) throw platform::InvalidOperationException(why);
    }
    for (const auto& table : required.tables) {
        std::shared_ptr<const tables::TableData> data;
        try {
            data = TableManager::Instance().GetTableData(table);
        } catch (const std::exception& e) {
            throw platform::InvalidOperationException(e.what());
        }
        // An empty file decodes as a table without rows: every lookup in it would miss.
        if (!data || data->Count() == 0) throw platform::InvalidOperationException("Table " + table + " has no rows");
    }
    // From now on a required screen that cannot be made ends the run as a failed start-up would.
    UIManager::Instance().RequireScreens(required.templates, [](const std::string& name, const std::string& why) {
        // Runs after this function has returned, whenever a required screen cannot be made. It
        // records the failure with step 0 and throws nothing.
        GameBoot::ReportStartUpFailure("the screen " + name, "it cannot be made: " + why);
    });
}

}  // namespace

// Keeps the existing order and compares with what is already in the target, so repeats inside the
// added list collapse too: A, B plus B, C, C gives A, B, C.
void GameBootHooks::RequiredAssets::Add(const RequiredAssets& more) {
    const auto append = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
        for (const auto& name : from) {
            if (std::find(to.begin(), to.end(), name) == to.end()) to.push_back(name);
        }
    };
    append(scenes, more.scenes);
    append(templates, more.templates);
    append(assets, more.assets);
    append(tables, more.tables);
}

std::string GameBootStartUpFailure::Describe() const {
    if (step == 0) return name + ": " + reason;
    return "step " + std::to_string(step) + " of " + std::to_string(steps) + " (" + name + "): " + reason;
}

GameBoot::GameBoot() {
    // Touching the seams here registers the state reset before this object's start-up writes any
    // of the static members.
    Seams();
    // The engine names a component in the lines it logs for it.
    SetName("GameBoot");
}
GameBoot::~GameBoot() = default;

// The reference stays valid across a reset, which assigns over the contents in place, but the
// hooks set through it are then gone.
GameBootHooks& GameBoot::Hooks() { return Seams().hooks; }

const std::optional<GameBootStartUpFailure>& GameBoot::StartUpFailure() { return Seams().startUpFailure; }

void GameBoot::ReportStartUpFailure(const std::string& name, const std::string& reason) {
    auto& failure = Seams().startUpFailure;
    // Later reports are dropped, so the record shows the first cause and not its consequences. The
    // zeros mark it as outside the numbered steps.
    if (!failure) failure = GameBootStartUpFailure{0, 0, name, reason};
}

void GameBoot::SetSdk(std::shared_ptr<GameBootSdk> sdk) {
    // Passing null puts the logging default back, so Sdk() has an object to dereference.
    Seams().sdk = sdk ? std::move(sdk) : std::make_shared<GameBootSdk>();
}

// The reference is only good until SetSdk or a reset replaces the object; fetch it again for each
// call.
GameBootSdk& GameBoot::Sdk() { return *Seams().sdk; }

// Both checks come before anything is added, so a bad transform leaves no half-built boot object
// behind.
void GameBoot::StartGameBoot(const std::shared_ptr<engine::Transform>& transform) {
    if (!transform) throw platform::NullReferenceException("StartGameBoot needs a transform");
    auto go = transform->gameObject();
    if (!go) throw platform::NullReferenceException("StartGameBoot: the transform has no scene object");
    GetOrAdd<MapManager>(go);
    GetOrAdd<GameBoot>(go);
}

// Changes the flag for this run and the stored value for later ones. The start-up reads 0 next
// time instead of falling back to the default of 1.
void GameBoot::FinishOpeningAnimation() {
    showOpeningAnimation = 0;
    engine::PlayerPrefs::SetInt(SHOW_Opening_Animation, 0);
    engine::PlayerPrefs::Save();
}

std::int32_t GameBoot::StoredLanguage() {
    const std::int32_t stored = engine::PlayerPrefs::GetInt("PlayerLanguage", 1);
    if (stored >= 0 && stored <= 3) return stored;
    // The warning is given once per process state: the flag lives on the heap and the registered
    // reset clears it, so the next run in the same process warns again. The stored value is left
    // as it is; a stored 7 reads as 1 on each call.
    static bool* noted = [] {
        auto* flag = new bool(false);
        platform::StateRegistry::Register("app::GameBoot::StoredLanguage", [flag] { *flag = false; });
        return flag;
    }();
    if (!*noted) {
        *noted = true;
        engine::Debug::LogWarning("GameBoot: stored language " + std::to_string(stored) + " is unknown; English is used");
    }
    return 1;
}

// Ends in one of three ways: a known language takes char_space from its row, an unknown one such
// as 9 takes 6, and a missing row or a table error leaves the font untouched.
void GameBoot::SetNormalFontSpaceOffset(std::int32_t languageType) {
    std::int32_t charSpace = 6;
    if (const char* key = LanguageKey(languageType)) {
        // The start-up goes on without the row: the font keeps the spacing it has.
        try {
            const auto* row = TableManager::Instance().GetTable<ExcelToProtobuf::Table_Language>().Find(key);
            if (row == nullptr) {
                engine::Debug::LogWarning(std::string("Table_Language has no row ") + key + "; font spacing unchanged");
                engine::Misses::Record(engine::MissKind::TableRow, std::string("Table_Language ") + key);
                return;
            }
            charSpace = row->char_space();
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("font spacing unchanged: ") + e.what());
            return;
        }
    }
    // Checked after the table, so a missing row is reported even when the font is absent as well.
    if (!font) {
        engine::Debug::LogWarning(std::string("font spacing not set: the font ") + kFontName + " is not loaded");
        return;
    }
    PlatformTool::SetNormalFontSpaceOffset(font, charSpace);
}

void GameBoot::ApplyStoredChoices() {
    const std::int32_t language = StoredLanguage();
    // The language is switched first and the labels are redone last, so that they are relabelled
    // under the new language.
    TableManager::LanguageChange(language);
    SetNormalFontSpaceOffset(language);
    engine::AudioListener::SetVolume(engine::PlayerPrefs::GetFloat("Sound", 1.0f));
    LocalLabels::Relabel();
}

std::string GameBoot::GameClientVersion() { return engine::Application::version(); }

void GameBoot::Awake() {
    // The handlers are static functions and hold no pointer to this component. The returned ids
    // are kept because OnDestroy needs them to take the handlers off again.
    pauseHandler_ = engine::Application::AddPauseHandler(&GameBoot::OnPause);
    quitHandler_ = engine::Application::AddQuitting(&GameBoot::OnQuit);
}

void GameBoot::Start() { RunStartUp(); }

void GameBoot::RunStartUp() {
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps capture these locals by reference, which is sound because they all run before this
    // function returns. A callback that outlives it, like the login timer's, must not capture
    // them.
    const auto self = gameObject();
    // Carries the choice from the language step to the font-spacing step, so the stored value is
    // read and checked once.
    std::int32_t language = 1;
    // The order matters where a step uses an earlier one: the assets before the font, the screen
    // manager and the boot object before anything can open a screen, the language before the font
    // spacing, and the travel to the login scene only once everything it needs is in place. The
    // crowd tables come last so that nothing before them has to release them.
    const Step steps[] = {
        {"world-map target parameter", [] { player_collect_target_param = 100.0f; }},
        {"world-map target priorities",
         [] { targetPriorityDic = std::make_shared<std::unordered_map<std::int32_t, std::int32_t>>(); }},
        // The login screen starts the SDK with this record.
        {"account SDK app info",
         [] {
             const auto& account = AccountServiceSettings::Instance();
             auto info = std::make_shared<SDKAppInfo>();
             info->GameId = account.gameId;
             info->ClientKey = account.clientKey;
             info->Env = SdkEnv::gold;
             info->GameVersion = GameClientVersion();
             info->NameAddress = account.NameServiceUrl();
             sdkAPPInfo = std::move(info);
         }},
        // The boot object, its interface roots and every open screen survive scene loads.
        {"persistent boot object", [&self] { engine::GameObject::DontDestroyOnLoad(self); }},
        {"asset manager",
         [&self] {
             self->AddComponent<ResourceManager>();
             ResourceManager::Instance().Init();
             // Runs inside the step, so whatever it throws is reported as a failure of the asset
             // manager.
             CheckRequiredAssets(Hooks().requiredAssets);
         }},
        // No connection yet: the login screen opens it.
        {"network thread", [] { NetworkManager::Instance().StartNetWorkThreading(); }},
        {"opening-video flag",
         [] {
             showOpeningAnimation =
                 engine::PlayerPrefs::GetInt(SHOW_Opening_Animation, DEFAULT_ShowOpeningAnimation);
         }},
        {"text font",
         [] {
             // A font that comes back null does not stop the boot: the spacing step later finds it
             // null, warns and returns.
             font = ResourceManager::Instance().LoadAsset<engine::Font>(kFontName);
             if (!font) engine::Debug::LogWarning(std::string("GameBoot: the font ") + kFontName + " is not in the pack");
         }},
        {"screen manager", [&self] { InitScreens(self); }},
        {"boot object", [&self] { GameBootObject = self; }},
        {"screen class registry", [] { UIPanelBinding::SetGameExecuteAssembly(&UIClassRegistry::Instance()); }},
        {"language",
         [&language] {
             language = StoredLanguage();
             TableManager::LanguageChange(language);
         }},
        {"music source",
         [&self] { AudioManager::Instance().SetBGAudioSource(self->AddComponent<engine::AudioSource>()); }},
        {"background running", [] { engine::Application::SetRunInBackground(true); }},
        {"frame rate", [] { engine::Application::SetTargetFrameRate(60); }},
        {"master volume", [] { engine::AudioListener::SetVolume(engine::PlayerPrefs::GetFloat("Sound", 1.0f)); }},
        {"touch display",
         [] {
             if (auto& hide = Hooks().hideGestureTouches) hide();
         }},
        {"font spacing", [&language] { SetNormalFontSpaceOffset(language); }},
        // The UDID is composed from the ids read before it.
        {"device identifiers",
         [] {
             VarifyGoogleAID();
             VarifyAndroidID();
             CreatNewUDID(kUdidSuffix);
             // Only this query may fail without consequence. An exception from the three calls
             // above it fails the whole step.
             try {
                 GetAnalyticsInstanceID();
             } catch (const std::exception& e) {
                 // A failed instance-id query leaves the id empty.
                 engine::Debug::Log(std::string("GameBoot: analytics instance id unavailable: ") + e.what());
             }
         }},
        {"quit query", [this] { quitQuery_ = engine::Application::AddWantsToQuit(&GameBoot::WantsToQuit); }},
        {"login scene timer",
         [] {
             // Only queues the travel. Update here drives the timers and does nothing once a step
             // has failed, so a failure in the crowd-table step after this one keeps the login
             // scene from being opened that way.
             TimeInstance::Instance().AddTimerCallback(
                 0.1f, [] { MapManager::Instance().TravelToScene("LoginScene", true); }, false);
         }},
        {"soldier-crowd tables",
         [] {
             if (auto& init = Hooks().crowdTablesInit) init();
         }},
    };

    constexpr int count = static_cast<int>(std::size(steps));
    for (int i = 0; i < count; ++i) {
        const Step& step = steps[i];
        std::string reason;
        try {
            step.run();
            // Called inside the same try, so an exception from the hook counts as a failure of the
            // step that has just completed. Index 4 is reported as step 5.
            if (auto& done = Hooks().startUpStepDone) done(i + 1, step.name);
            continue;
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
            reason = "unknown failure";
        }
        // Set before the throw because the component can outlive the exception; Update checks this
        // flag to stay idle.
        startUpFailed_ = true;
        auto& failure = Seams().startUpFailure;
        failure = GameBootStartUpFailure{i + 1, count, step.name, std::move(reason)};
        // The text is built from the stored record, since the local reason has been moved into it.
        throw platform::InvalidOperationException("start-up failed at " + failure->Describe());
    }
}

void GameBoot::Update() {
    if (startUpFailed_) return;
    // A failure ends this frame's remaining calls (the engine logs it); the next frame runs all four.
    NetworkManager::Instance().Update();
    TimeInstance::Instance().Update();
    // Hooks are looked up every frame, so one installed after the start-up takes effect from the
    // next frame.
    if (auto& items = Hooks().itemStoreUpdate) items();
    if (auto& troops = Hooks().troopStoreUpdate) troops();
}

// Passes the flag on unchanged, so listeners of this one event have to tell pausing from resuming
// by its value.
void GameBoot::OnPause(bool paused) {
    core::EventManager::Instance().Publish(core::ApplicationPauseCallBack, paused);
}

void GameBoot::OnQuit() {
    // Asks for existence first, as a quit can arrive when there is no scene switcher. The network
    // is shut down below either way.
    if (MapManager::Exists()) {
        auto& switcher = MapManager::Instance();
        const auto& current = switcher.CurrMapModule();
        // Each map module is cleaned up only while it is the current one; on any other module
        // neither branch does anything.
        if (const auto& world = switcher.WorldMapModule(); world && current == world) world->ClearBatchGroups();
        if (const auto& arena = switcher.ArenaModule(); arena && current == arena) arena->ReleaseMapRender();
    }
    NetworkManager::Instance().Destroy();
}

void GameBoot::OnDestroy() {
    engine::Application::RemoveHandler(pauseHandler_);
    engine::Application::RemoveHandler(quitHandler_);
    engine::Application::RemoveHandler(quitQuery_);
    // The static pointer is emptied before the manager's own OnDestroy runs, so code reached from
    // there no longer finds it. The local keeps the manager alive until that call returns.
    if (auto manager = std::move(troopManager)) {
        troopManager = nullptr;
        manager->OnDestroy();
    }
    // Comes after the troop manager's teardown. It also runs when the start-up failed before its
    // last step, so the hook must cope with tables that were never allocated.
    if (auto& finish = Hooks().crowdTablesFinish) finish();
}

}  // namespace app
