#include "app/boot/GameStart.h"

#include "app/boot/GameBoot.h"
#include "app/resources/ResourceManager.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIPanelBinding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Wait.h"
#include "nlohmann/json.hpp"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/StateRegistry.h"

namespace app {
namespace {

std::weak_ptr<GameStart>& Current() {
    static std::weak_ptr<GameStart>* current = [] {
        auto* w = new std::weak_ptr<GameStart>();
        platform::StateRegistry::Register("app.GameStart", [] { Current().reset(); });
        return w;
    }();
    return *current;
}

// The routine is a member of an empty helper rather than a free function: clang 14 cannot emit
// a free coroutine when -fsanitize=function meets coverage instrumentation (the fuzz build).
// The helper holds nothing and the routine never touches it.
struct BuiltInScreenLoader {
    engine::Routine Load(std::string uiAsset, std::string className, UIManager::Callback callBack) const;
};

engine::Routine BuiltInScreenLoader::Load(std::string uiAsset, std::string className,
                                          UIManager::Callback callBack) const {
    auto prefab = ResourceManager::Instance().LoadAsset<engine::GameObject>(uiAsset, true);
    if (!prefab) {
        engine::Debug::LogError("GameStart: no built-in screen " + uiAsset);
        co_return;
    }
    auto go = engine::GameObject::Instantiate(prefab);
    const auto* entry = UIClassRegistry::Instance().Find(className);
    if (entry == nullptr) {
        engine::Debug::LogError("GameStart: no screen class " + className);
        co_return;
    }
    if (auto screen = std::dynamic_pointer_cast<UIComponent>(entry->attach(*go))) screen->OnStart();
    if (auto binding = go->GetComponent<UIPanelBinding>()) engine::EngineObject::Destroy(binding);
    co_await engine::Wait::EndOfFrame();
    if (callBack) callBack(go);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(GameStart);

engine::Routine GameStart::WaitLoadUIResource(std::string uiAsset, UIManager::Callback callBack) {
    return BuiltInScreenLoader{}.Load(std::move(uiAsset), "UIDownload", std::move(callBack));
}

engine::Routine GameStart::WaitLoadUIResource_CC(std::string uiAsset, UIManager::Callback callBack) {
    return BuiltInScreenLoader{}.Load(std::move(uiAsset), "UICompositeContainer", std::move(callBack));
}

// The engine names a component in the lines it logs for it.
GameStart::GameStart() { SetName("GameStart"); }

std::shared_ptr<GameStart> GameStart::inst() {
    auto s = Current().lock();
    return s && s->IsAlive() ? s : nullptr;
}

void GameStart::Initialize() {
    auto active = engine::SceneManager::Instance().GetActiveScene();
    if (active && active->name() == kStartScene) return;
    // Without the first scene there is no boot object: nothing else would ever end the start-up.
    std::string why;
    auto& scenes = engine::SceneManager::Instance();
    if (!scenes.CanLoad(kStartScene, &why) || !scenes.LoadScene(kStartScene)) {
        if (why.empty()) why = "cannot be loaded";
        GameBoot::ReportStartUpFailure("first scene", std::string("the scene ") + kStartScene + " " + why);
    }
}

void GameStart::LoadFields(const nlohmann::json& fields) {
    if (auto it = fields.find("AutoLogin"); it != fields.end() && it->is_boolean()) AutoLogin = it->get<bool>();
}

void GameStart::Awake() { Current() = std::static_pointer_cast<GameStart>(shared_from_this()); }

void GameStart::Start() { GameBoot::StartGameBoot(transform()); }

}  // namespace app
