#include "features/kingdom/KingdomInstance.h"

#include <string>

#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace features {
namespace {

using engine::TweenEngine;

constexpr const char* kArrows[] = {"Root/BG/Arrow1", "Root/BG/Arrow2", "Root/BG/Arrow3", "Root/BG/Arrow4"};

template <class T>
std::shared_ptr<T> Need(const std::shared_ptr<engine::Transform>& screen, const char* path) {
    if (!engine::Alive(screen)) throw platform::NullReferenceException("framed pop-up animation without a screen");
    auto c = ui::UIFind::Get<T>(screen, path);
    if (!c) throw platform::NullReferenceException(std::string("framed pop-up without ") + path);
    return c;
}

}  // namespace

KingdomInstance& KingdomInstance::Instance() {
    static KingdomInstance* instance = [] {
        auto* k = new KingdomInstance();
        platform::StateRegistry::Register("features.KingdomInstance", [] { Instance().PlayerKingdomId = 0; });
        return k;
    }();
    return *instance;
}

void KingdomInstance::OpenUI_Start(const std::shared_ptr<engine::Transform>& screen) {
    Need<engine::CanvasGroup>(screen, "Root")->SetAlpha(0.0f);
    for (const char* arrow : kArrows) Need<engine::CanvasGroup>(screen, arrow)->SetAlpha(0.0f);
}

void KingdomInstance::OpenUI_Show(const std::shared_ptr<engine::Transform>& screen) {
    auto root = Need<engine::CanvasGroup>(screen, "Root");
    root->SetAlpha(0.0f);
    TweenEngine::Fade(root, 1.0f, 0.25f)->SetDelay(0.25f);
    auto bg = Need<engine::RectTransform>(screen, "Root/BG");
    const engine::Vector2 size = bg->sizeDelta();
    bg->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
    TweenEngine::SizeDelta(bg, size, 0.35f)->SetEase(engine::Ease::OutSine);
    for (const char* arrow : kArrows) TweenEngine::Fade(Need<engine::CanvasGroup>(screen, arrow), 1.0f, 0.35f);
}

void KingdomInstance::OpenUI_Next(const std::shared_ptr<engine::Transform>& screen, std::function<void()> action) {
    for (const char* arrow : kArrows) TweenEngine::Fade(Need<engine::CanvasGroup>(screen, arrow), 0.0f, 0.3f);
    TweenEngine::Fade(Need<engine::CanvasGroup>(screen, "Root"), 0.0f, 0.2f);
    auto resize = TweenEngine::SizeDelta(Need<engine::RectTransform>(screen, "Root/BG"), engine::Vector2(1.0f, 1.0f), 0.3f);
    if (action) resize->OnComplete(std::move(action));
}

void KingdomInstance::InstallHooks() {
    auto& hooks = ui::UIKitHooks::Current();
    hooks.playerKingdomId = [] { return Instance().PlayerKingdomId; };
    hooks.openUIStart = &KingdomInstance::OpenUI_Start;
    hooks.openUIShow = &KingdomInstance::OpenUI_Show;
}

}  // namespace features
