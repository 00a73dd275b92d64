#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/Graphics.h"

namespace engine {

class Material;

// Draws its object's MeshFilter mesh with its materials (one per sub-mesh) for every camera whose
// culling mask holds the object's layer, each frame it is enabled on an active object. `material`
// gives the renderer a copy of its own; `sharedMaterial` is shared with other renderers.
class MeshRenderer : public Component {
public:
    MeshRenderer() { ExcludeFromFramePasses(); }
    MeshRenderer(const MeshRenderer& other);

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    // The renderer's own copy of its first material, made on first use.
    std::shared_ptr<Material> material();

    ShadowCastingMode shadowCastingMode() const { return castShadows_; }
    void SetShadowCastingMode(ShadowCastingMode mode) { castShadows_ = mode; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool value) { receiveShadows_ = value; }

    // The material assets a template named, one per sub-mesh; resolved by whoever loads the
    // template through the asset store.
    const std::vector<std::string>& materialNames() const { return materialNames_; }

    // "castShadows", "receiveShadows", "materials" (names).
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::string> materialNames_;
    bool ownsFirst_ = false;
    ShadowCastingMode castShadows_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
};

}  // namespace engine
