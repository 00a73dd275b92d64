/*
 * Has Rendering hold the renderer while it is enabled, and manages its materials. The first call
 * of material() replaces slot 0 with a private copy and sets ownsFirst_; SetSharedMaterial clears
 * that flag, so the next call copies again.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/render/RenderLog.h"
#include "platform/engine/render/Rendering.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

// ownsFirst_ is left false on purpose of sharing: both renderers now point at the same materials,
// so the new one must copy before it changes its first.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      materials_(other.materials_),
      materialNames_(other.materialNames_),
      castShadows_(other.castShadows_),
      receiveShadows_(other.receiveShadows_) {
    ExcludeFromFramePasses();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_[0] = std::move(material);
    }
    ownsFirst_ = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!ownsFirst_) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        ownsFirst_ = true;
    }
    return materials_[0];
}

void MeshRenderer::LoadFields(const nlohmann::json& fields) {
    // The field is a plain bool, so the mode always ends up as On or Off after loading.
    bool cast = castShadows_ != ShadowCastingMode::Off;
    UIFields::Read(fields, "castShadows", cast);
    castShadows_ = cast ? ShadowCastingMode::On : ShadowCastingMode::Off;
    UIFields::Read(fields, "receiveShadows", receiveShadows_);
    UIFields::Read(fields, "materials", materialNames_);
}

void MeshRenderer::OnEnable() {
    Rendering::AddRenderer(std::static_pointer_cast<MeshRenderer>(shared_from_this()));
    RenderLog::Instance().EnsureHook();
}

void MeshRenderer::OnDisable() { Rendering::RemoveRenderer(this); }

}  // namespace engine
