#include "app/boot/GameStart.h"

#include "app/boot/GameBoot.h"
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

}  // namespace

ENGINE_REGISTER_COMPONENT(GameStart);

std::shared_ptr<GameStart> GameStart::inst() {
    auto s = Current().lock();
    return s && s->IsAlive() ? s : nullptr;
}

void GameStart::Initialize() {
    auto active = engine::SceneManager::Instance().GetActiveScene();
    if (!active || active->name() != kStartScene) engine::SceneManager::Instance().LoadScene(kStartScene);
}

void GameStart::LoadFields(const nlohmann::json& fields) {
    if (auto it = fields.find("AutoLogin"); it != fields.end() && it->is_boolean()) AutoLogin = it->get<bool>();
}

void GameStart::Awake() { Current() = std::static_pointer_cast<GameStart>(shared_from_this()); }

void GameStart::Start() { GameBoot::StartGameBoot(transform()); }

}  // namespace app
