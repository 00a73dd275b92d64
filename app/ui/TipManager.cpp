/*
 * Keeps a weak pointer to the component that woke last and copies the tip template under that
 * component's object. The pointer owns nothing, so inst() can return null and callers must check.
 */
#include "app/ui/TipManager.h"

#include "app/resources/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Exceptions.h"

namespace app {
namespace {

std::weak_ptr<TipManager>& Inst() {
    static auto* inst = new std::weak_ptr<TipManager>();
    return *inst;
}

}  // namespace

std::shared_ptr<TipManager> TipManager::inst() {
    auto t = Inst().lock();
    // A destroyed component may still be held somewhere, so a successful lock alone is not enough.
    return engine::Alive(t) ? t : nullptr;
}

void TipManager::Awake() { Inst() = std::static_pointer_cast<TipManager>(shared_from_this()); }

std::shared_ptr<engine::GameObject> TipManager::ShowTip(const std::string& /*text*/) {
    auto tmpl = ResourceManager::Instance().LoadAsset<engine::GameObject>("mTip");
    if (!tmpl) throw platform::NullReferenceException("no tip template named mTip");
    auto copy = engine::GameObject::Instantiate(tmpl, transform());
    copy->transform()->SetAsLastSibling();
    return copy;
}

}  // namespace app
