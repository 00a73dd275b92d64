#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/input/Gesture.h"

namespace engine {

// The gestures that receive touches, and which interface widget kinds stop a touch from reaching
// them. Each frame, after the input pass, a touch that began is offered to every registered
// gesture in registration order (a gesture with a mask takes it inside its mask, one without takes
// it unless a blocking widget is under it); then every gesture updates with its touches.
//
// A gesture callback may add and remove gestures and destroy objects: a gesture removed during the
// frame's update gets nothing more in it, and the service keeps each gesture alive for its own
// update. Main thread only.
class GestureService {
public:
    static GestureService& Instance();

    // Registers a gesture (once; a second add does nothing) and starts the input pass.
    void Add(const std::shared_ptr<Gesture>& gesture);
    // Takes a gesture out: a running one is cancelled, its touches let go.
    void Remove(const std::shared_ptr<Gesture>& gesture);
    bool Contains(const std::shared_ptr<Gesture>& gesture) const;
    std::size_t count() const { return gestures_.size(); }

    // The widget kinds (component types, and types derived from them) that stop a touch when they
    // are on the topmost interface element under it.
    template <class T>
    void AddBlockingKind() {
        static_assert(std::is_base_of_v<Component, T>, "a widget kind is a component type");
        AddBlockingKind(std::type_index(typeid(T)), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    template <class T>
    void RemoveBlockingKind() {
        RemoveBlockingKind(std::type_index(typeid(T)));
    }
    void ClearBlockingKinds() { kinds_.clear(); }
    std::size_t blockingKindCount() const { return kinds_.size(); }
    // True when the topmost interface element under the point carries a blocking kind.
    bool IsBlocked(const Vector2& screenPoint) const;

    // The gesture pass of one frame, run by the input pass.
    void ProcessFrame();
    void Reset();

private:
    GestureService() = default;
    struct Kind {
        std::type_index type;
        std::function<bool(const Component&)> is;
    };
    void AddBlockingKind(std::type_index type, std::function<bool(const Component&)> is);
    void RemoveBlockingKind(std::type_index type);

    std::vector<std::shared_ptr<Gesture>> gestures_;
    std::vector<Kind> kinds_;
};

}  // namespace engine
