#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/SlotList.h"
#include "platform/engine/Component.h"
#include "platform/engine/LayoutChanges.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace engine {

// Placement of a scene object and its place in the hierarchy: local position, rotation and scale
// relative to the parent, and the ordered children. World values are derived from the parent chain
// and kept until a change of this transform or of one above it (main thread only, like every
// placement): an idle frame reads the world places it needs without walking the chains again.
class Transform : public Component {
public:
    Transform();
    Transform(const Transform& other);

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& v) {
        localPosition_ = v;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& v) {
        localScale_ = v;
        Changed();
    }
    // Euler angles in degrees, applied z, then x, then y.
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    // The world scale, ignoring rotation between levels.
    Vector3 lossyScale() const;

    Vector3 forward() const;  // local +z in world space
    Vector3 up() const;       // local +y
    Vector3 right() const;    // local +x

    // Turns the object so that its forward axis points at `target` (world) with `worldUp` as up.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0.0f, 1.0f, 0.0f));
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0.0f, 1.0f, 0.0f));
    void Translate(const Vector3& worldOffset) { SetPosition(Add(position(), worldOffset)); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    std::shared_ptr<Transform> parent() const;
    // Moves the object under `parent` (none: the top level of its scene), last among the children.
    // With worldPositionStays the world placement is kept; otherwise the local values are.
    // Parenting under itself or one of its own descendants is refused with a log line.
    void SetParent(const std::shared_ptr<Transform>& parent, bool worldPositionStays = true);
    std::shared_ptr<Transform> root() const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    int childCount() const { return static_cast<int>(children_.Count()); }
    // The child at `index`; ArgumentOutOfRangeException outside 0..childCount-1.
    std::shared_ptr<Transform> GetChild(int index) const;
    // Child by relative path "Title/mTitle" (inactive children included); none when a step is missing.
    std::shared_ptr<Transform> Find(const std::string& path) const;
    // Names from the top-level object down to this one, joined by "/".
    std::string GetPath() const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Detaches every child; used when a tree is torn down.
    void DetachChildren();

    static Vector3 Add(const Vector3& a, const Vector3& b);

    // Counts every change of a placement or a parent anywhere (main thread only), so that a mirror
    // of the transforms (the physics world) tells with one comparison that nothing has moved.
    // A copy's placement written while it is being made is not counted: it is new to every mirror.
    static std::uint64_t changeCount() { return changeCount_; }
    // Elements moved within child lists so far, by removals and reordering (tests and benchmarks).
    static std::uint64_t childMoves() { return SlotList::moves(); }
    // Counts the changes of parent or scene alone.
    static std::uint64_t hierarchyChangeCount() { return hierarchyChangeCount_; }
    static void NoteHierarchyChange() {
        ++changeCount_;
        ++hierarchyChangeCount_;
        LayoutChanges::Note();
    }

    // A layout on the parent reads this transform's placement: each change of it is counted on
    // the parent, so that the layout tells with one comparison that none of its children moved.
    // A copy starts unread.
    void MarkPlacedByParent() { placedByParent_ = true; }
    // Placement changes of the children that a layout reads (see MarkPlacedByParent).
    std::uint64_t childPlacementCount() const { return childPlacements_; }

    // A mirror of the placements (the physics world) watches the transforms its shapes hang from
    // (and so every one above them): a change of a watched transform's placement, or of its parent
    // or scene, is passed to the hook at once, so that the mirror re-places only what hangs from
    // it. A watched transform stays watched; a copy starts unwatched.
    enum class WatchedChange { Placement, Parent };
    void Watch() { watched_ = true; }
    bool watched() const { return watched_; }
    static void SetWatchHook(void (*hook)(Transform&, WatchedChange)) { watchHook_ = hook; }
    // The object went to another parent or scene (SetParent, DontDestroyOnLoad).
    void NoteParentChanged() {
        if (watched_ && watchHook_) watchHook_(*this, WatchedChange::Parent);
    }

private:
    friend class GameObject;
    friend class SlotList;

    // The place of a top-level object or a child in the list that holds it.
    static std::size_t& SlotOf(const GameObject& go);

    void Changed() {
        ++changeCount_;
        if (placedByParent_) NoteParentPlacement();
        MarkWorldStale();
        if (watched_ && watchHook_) watchHook_(*this, WatchedChange::Placement);
    }

    // The world values, worked out from the parent's when stale. They are the very numbers the
    // chain gives: each level combines the parent's (kept) values as it did when walked each time.
    struct World {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const World& world() const;
    // This transform's world values and those of everything below it are to be worked out again.
    // A stale transform's whole subtree is stale (a transform is worked out after its parent), so
    // the walk stops at one found stale already.
    void MarkWorldStale();

    // Takes the child out of the list (see SlotList: no search, no shifting of the rest).
    void RemoveChild(const GameObject* child);
    // The children in order, without holes.
    std::span<const std::shared_ptr<GameObject>> Children() const { return children_.Items(); }
    void AddChild(const std::shared_ptr<GameObject>& child);
    void NoteParentPlacement();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_;
    std::weak_ptr<GameObject> parent_;
    // In order; each child's place in it is its slot_.
    SlotList children_;
    // This transform's place in its parent's list, or in its scene's top-level list for a
    // top-level object, kept by every change of the list (see SlotList).
    mutable std::size_t slot_ = 0;
    bool watched_ = false;
    bool placedByParent_ = false;
    std::uint64_t childPlacements_ = 0;
    mutable bool worldStale_ = true;
    mutable World world_;

    static inline void (*watchHook_)(Transform&, WatchedChange) = nullptr;
    static inline std::uint64_t changeCount_ = 0;
    static inline std::uint64_t hierarchyChangeCount_ = 0;
};

}  // namespace engine
