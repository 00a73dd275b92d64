/*
 * Runs a binding once, whichever trigger comes first, with children before their parents. Bind and
 * BindTree both descend through BindBelow, which recurses into a child before calling BindOwn on
 * it; BindSelf does the work and sets the flag that turns later triggers into no-ops.
 */
#include "app/ui/UIBindingBase.h"

#include <exception>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/EndOfFrameQueue.h"
#include "platform/engine/Transform.h"

namespace app {

// A copy of an unbound binding is unbound again: the copy has its own object to bind.
UIBindingBase::UIBindingBase(const UIBindingBase& other) : engine::Component(other) {}

void UIBindingBase::Awake() {
    woke_ = true;
    // Weak, so the queued call does not keep the binding alive until the frame ends.
    std::weak_ptr<UIBindingBase> self = std::static_pointer_cast<UIBindingBase>(shared_from_this());
    engine::EndOfFrameQueue::Instance().Post(
        [self] {
            if (auto b = self.lock()) b->Bind();
        },
        GetLifeToken());
}

void UIBindingBase::Start() { Bind(); }

void UIBindingBase::Bind() {
    if (bound_ || !IsAlive()) return;
    auto go = gameObject();
    if (!go) return;
    BindBelow(*go);
    BindSelf();
}

void UIBindingBase::BindSelf() {
    // Tested again because binding the children may have bound or destroyed this one since Bind
    // looked.
    if (bound_ || !IsAlive()) return;
    auto go = gameObject();
    if (!go) return;
    // Set before RunBinding, so a trigger that arrives while the class is starting, or after it
    // threw, does not run the binding a second time.
    bound_ = true;
    auto self = shared_from_this();
    if (SwallowsErrors()) {
        try {
            RunBinding(*go);
        } catch (...) {
            // A copy whose class cannot be found or started stays a plain object.
        }
        engine::EngineObject::Destroy(self);
        return;
    }
    RunBinding(*go);
    engine::EngineObject::Destroy(self);
}

void UIBindingBase::BindOwn(engine::GameObject& go) {
    for (const auto& b : go.GetComponents<UIBindingBase>()) {
        if (b->bound_ || !b->woke_) continue;
        // Caught per binding, so one failure does not stop the others on this object or the rest
        // of the walk.
        try {
            b->BindSelf();
        } catch (const std::exception& e) {
            engine::Debug::LogException("binding of " + go.GetName() + ": " + e.what());
        } catch (...) {
            engine::Debug::LogException("binding of " + go.GetName() + ": unknown failure");
        }
    }
}

void UIBindingBase::BindBelow(engine::GameObject& go) {
    auto t = go.transform();
    // Bindings may add or remove children; walk a copy.
    std::vector<std::shared_ptr<engine::GameObject>> children;
    children.reserve(static_cast<std::size_t>(t->childCount()));
    for (int i = 0; i < t->childCount(); ++i) children.push_back(t->GetChild(i)->gameObject());
    for (const auto& child : children) {
        if (!child || !child->IsAlive()) continue;
        BindBelow(*child);
        BindOwn(*child);
    }
}

void UIBindingBase::BindTree(engine::GameObject& root) {
    if (!root.IsAlive()) return;
    BindBelow(root);
    BindOwn(root);
}

}  // namespace app
