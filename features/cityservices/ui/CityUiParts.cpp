/*
 * Wraps the element calls the city service screens share, so that they need no null checks of
 * their own. Text goes through the localisation table, clicks through Rebind, which keeps one
 * action per button, and endless rotation through the tween engine.
 */
#include "features/cityservices/ui/CityUiParts.h"

#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace features::cityservices {

void CityUiParts::SetText(const std::shared_ptr<engine::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void CityUiParts::SetActive(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (engine::Alive(go)) go->SetActive(on);
}

void CityUiParts::SetActive(const std::shared_ptr<engine::Transform>& node, bool on) {
    if (engine::Alive(node)) node->gameObject()->SetActive(on);
}

// A missing or destroyed object counts as inactive.
bool CityUiParts::IsActive(const std::shared_ptr<engine::GameObject>& go) { return engine::Alive(go) && go->activeSelf(); }

std::string CityUiParts::Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

std::string CityUiParts::LocalFormat(std::string_view key, std::initializer_list<std::string_view> args) {
    return app::CompositeFormat::Format(Local(key), args);
}

void CityUiParts::Rebind(const std::shared_ptr<engine::Button>& button, std::function<void()> action,
                         const engine::LifeToken& owner) {
    if (!button) return;
    // Removing first lets a screen call this on every show: after five shows a touch still runs
    // the action once. It also drops listeners that other code added to the button.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action), owner);
}

void CityUiParts::Unbind(const std::shared_ptr<engine::Button>& button) {
    if (button) button->onClick.RemoveAllListeners();
}

// From z = 30 with seconds = 2 the node turns to 390 in 2 s; with -2 it turns to -330 in 2 s. Both
// ends look the same as the start, so the restart of each loop shows no jump.
void CityUiParts::SpinForever(const std::shared_ptr<engine::Transform>& node, float seconds) {
    if (!engine::Alive(node)) return;
    const engine::Vector3 from = node->localEulerAngles();
    const float turn = seconds < 0.0f ? -360.0f : 360.0f;
    const float duration = seconds < 0.0f ? -seconds : seconds;
    // A full turn ends at the angle it began with, so a shortest-path rotation would not move;
    // this mode goes the whole way round.
    engine::TweenEngine::LocalRotate(node, engine::Vector3(0.0f, 0.0f, from.z + turn), duration,
                                     engine::TweenEngine::RotateMode::FastBeyond360)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1, engine::Tween::LoopType::Restart);
}

}  // namespace features::cityservices
