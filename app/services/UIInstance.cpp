/*
 * Builds a moving mask effect around an existing panel. The panel is placed under a new wrapper
 * that carries a soft mask, and a second masked object inside the wrapper is slid sideways by an
 * endless tween. Both draw the same mask texture through AddMaskImage. The inner mask starts
 * hidden and independent of its parent, and a short second tween switches it over.
 */
#include "app/services/UIInstance.h"

#include <exception>

#include "app/resources/ResourceManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasRenderer.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SoftMask.h"

namespace app {
namespace {

constexpr const char* kMaskTexture = "MaskLine";

// The mask's drawing: a renderer that skips transparent meshes and a screen-sized raw image of
// the mask texture that takes no touches.
void AddMaskImage(engine::GameObject& go) {
    go.AddComponent<engine::CanvasRenderer>()->cullTransparentMesh = true;
    auto image = go.AddComponent<engine::RawImage>();
    image->SetRaycastTarget(false);
    image->SetTexture(kMaskTexture);
    auto rect = go.GetComponent<engine::RectTransform>();
    // Added only when the components above have not already brought a RectTransform with them.
    if (!rect) rect = go.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(engine::Vector2(static_cast<float>(engine::Screen::width()),
                                       static_cast<float>(engine::Screen::height())));
}

}  // namespace

UIInstance& UIInstance::Instance() {
    static UIInstance* instance = new UIInstance();
    return *instance;
}

void UIInstance::UIPanelFadeIn(const std::shared_ptr<engine::GameObject>& panel) {
    if (!engine::Alive(panel)) return;
    // A texture that cannot be loaded is only logged; the wrapper and both masks are still built.
    try {
        // Takes a reference to the texture for the pack's bookkeeping; the image names it.
        ResourceManager::Instance().LoadAssetObject(kMaskTexture);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("UIPanelFadeIn: ") + e.what());
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());

    auto wrapper = engine::GameObject::Create("UIPanelFadeIn");
    // The wrapper must take over the panel's parent before the panel is moved. In the opposite
    // order the panel's parent would be the wrapper itself.
    wrapper->transform()->SetParent(panel->transform()->parent(), false);
    wrapper->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    panel->transform()->SetParent(wrapper->transform(), true);
    if (auto rect = panel->GetComponent<engine::RectTransform>()) {
        // On a 1920 by 1080 screen this is (960, 540). It replaces whatever position the change of
        // parent left.
        rect->SetAnchoredPosition(engine::Vector2(w * 0.5f, h * 0.5f));
    }
    AddMaskImage(*wrapper);
    auto outer = wrapper->AddComponent<engine::SoftMask>();
    outer->showMaskGraphic = true;
    outer->downSampling = 1;  // half resolution

    auto sweep = engine::GameObject::Create("UIPanelFadeIn1");
    sweep->transform()->SetParent(wrapper->transform(), false);
    // Puts the sweep ahead of the panel in the wrapper's list of children.
    sweep->transform()->SetAsFirstSibling();
    AddMaskImage(*sweep);
    auto inner = sweep->AddComponent<engine::SoftMask>();
    inner->showMaskGraphic = true;
    inner->downSampling = 1;
    inner->partOfParent = true;

    auto t = sweep->transform();
    // With a width of 1920 the sweep starts at x = -960, reaches 960 after 5 s and then returns.
    t->SetLocalPosition(engine::Vector3(-0.5f * w, 0.0f, 0.0f));
    engine::TweenEngine::LocalMoveX(t, 0.5f * w, 5.0f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    inner->ignoreParent = true;
    inner->showMaskGraphic = false;
    // Held weakly, so the pending callback does not keep the mask alive once its object is gone.
    std::weak_ptr<engine::SoftMask> mask = inner;
    // The sweep's y is already 0, so this tween serves as a 0.1 s delay before the inner mask is
    // tied to its parent and shown.
    engine::TweenEngine::LocalMoveY(t, 0.0f, 0.1f)->OnComplete([mask] {
        if (auto m = mask.lock()) {
            m->ignoreParent = false;
            m->showMaskGraphic = true;
        }
    });
}

}  // namespace app
