#pragma once

#include <memory>
#include <unordered_map>

#include "platform/engine/EngineObject.h"

namespace engine {

// What a deep copy made of what: original object or component -> its copy. Components use it in
// OnCloned to point references into the copied tree at the copies.
class CloneContext {
public:
    void Add(const EngineObject* original, std::shared_ptr<EngineObject> copy) { map_[original] = std::move(copy); }

    // The copy of `original` when it was part of the copied tree; otherwise `original` itself.
    template <class T>
    std::shared_ptr<T> Map(const std::shared_ptr<T>& original) const {
        if (!original) return original;
        auto it = map_.find(static_cast<const EngineObject*>(original.get()));
        if (it == map_.end()) return original;
        auto mapped = std::dynamic_pointer_cast<T>(it->second);
        return mapped ? mapped : original;
    }
    template <class T>
    std::weak_ptr<T> Map(const std::weak_ptr<T>& original) const {
        return Map(original.lock());
    }
    template <class T>
    void Remap(std::shared_ptr<T>& ref) const { ref = Map(ref); }
    template <class T>
    void Remap(std::weak_ptr<T>& ref) const { ref = Map(ref.lock()); }

private:
    std::unordered_map<const EngineObject*, std::shared_ptr<EngineObject>> map_;
};

}  // namespace engine
