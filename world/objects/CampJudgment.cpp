/*
 * Looks up the mesh renderer's material on the component's own object and sets its colour; if the
 * object, renderer or material is missing, the call ends quietly with nothing changed.
 */
#include "world/objects/CampJudgment.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"

namespace world {

CampJudgment::CampJudgment() { ExcludeFromFramePasses(); }

void CampJudgment::JudgmentColor(std::int32_t type) {
    (void)type;  // every camp shows the same colour
    auto go = gameObject();
    if (!go) return;
    auto renderer = go->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    if (auto material = renderer->material()) material->SetColor("_Color", engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

}  // namespace world
