/*
 * Three small scene components and the function that registers them under their class names.
 * CastleTrigger forwards a button press to the UI manager, CheckStop acts once at start, and
 * FlyLine looks up its rect in Start and lays it out again in each Update.
 */
#include "world/scene/SceneScripts.h"

#include "app/ui/UIManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace world {

void RegisterSceneScripts() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<CastleTrigger>("CastleTrigger");
    registry.Register<CheckStop>("CheckStop");
    registry.Register<FlyLine>("FlyLine");
}

void CastleTrigger::DoGoOn() { app::UIManager::Instance().CloseUI(kTriggerScreen); }

void CheckStop::Start() {
    // Only a top-level object can be kept; the engine says so itself otherwise.
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void FlyLine::Start() { rectTransform = gameObject()->GetComponent<engine::RectTransform>(); }

engine::Vector2 FlyLine::OffsetMin(const engine::RectTransform& rt) {
    const auto p = rt.anchoredPosition(), s = rt.sizeDelta(), pv = rt.pivot();
    return {p.x - s.x * pv.x, p.y - s.y * pv.y};
}

engine::Vector2 FlyLine::OffsetMax(const engine::RectTransform& rt) {
    const auto mn = OffsetMin(rt), s = rt.sizeDelta();
    return {mn.x + s.x, mn.y + s.y};
}

// Holds the corner offsets at (2, 2) and (374s - 376, -2), then turns them into size and pivot
// position, the inverse of OffsetMin. Scale 1 gives a right offset of -2, scale 0.5 gives -189.
void FlyLine::Update() {
    if (!rectTransform) return;
    const float s = gameObject()->transform()->localScale().z;
    const engine::Vector2 mn{2.0f, 2.0f};
    const engine::Vector2 mx{-(376.0f - 374.0f * s), -2.0f};
    const engine::Vector2 size{mx.x - mn.x, mx.y - mn.y};
    const auto pv = rectTransform->pivot();
    rectTransform->SetSizeDelta(size);
    rectTransform->SetAnchoredPosition({mn.x + size.x * pv.x, mn.y + size.y * pv.y});
}

}  // namespace world
