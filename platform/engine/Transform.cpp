/*
 * Works out where scene objects stand in the world from their local placement and chain of
 * parents, and edits that tree. The world setters convert to local values and call Changed(),
 * which marks the transform and its subtree stale. The next read goes through world(), which
 * recomputes what is stale, parent before child, and keeps the result. Quaternion and vector
 * arithmetic runs on private double-precision structs and is rounded to float when handed back. A
 * child holds a weak link to its parent while the parent's list holds the child, so SetParent has
 * to change both sides together; a top-level object sits in its scene's list instead.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/runtime/Exceptions.h"

namespace engine {
namespace {

// Rotation arithmetic on the components only, so that placement does not depend on how the
// value types spell their operators.
struct Q {
    // w is the real part, so {0, 0, 0, 1} means no rotation.
    double x, y, z, w;
};
struct V {
    double x, y, z;
};

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

V ToV(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromV(const V& v) { return Vector3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)); }
Q ToQ(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromQ(const Q& q) {
    return Quaternion(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w));
}

// The product applies b first, then a, so a parent's rotation goes on the left and the child's on
// the right.
Q Mul(const Q& a, const Q& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Dividing by the squared length makes this a true inverse for non-unit input too. An all-zero
// quaternion has none and yields no rotation.
Q Inverse(const Q& q) {
    double n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n <= 0.0) return {0, 0, 0, 1};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// The expansion assumes a unit quaternion; another length would distort the vector as well as turn
// it.
V Rotate(const Q& q, const V& v) {
    // v' = q v q*, expanded.
    double x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    double xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    double xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    double wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

V Scale(const V& a, const V& s) { return {a.x * s.x, a.y * s.y, a.z * s.z}; }
V Plus(const V& a, const V& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V Minus(const V& a, const V& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// A zero divisor gives 0, so undoing a scale that is flat on one axis yields a finite number.
double SafeDiv(double a, double b) { return b == 0.0 ? 0.0 : a / b; }
V Cross(const V& a, const V& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(const V& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// Vectors of length 1e-12 or less become exactly zero, which LookRotation tests for to detect a
// missing or parallel direction.
V Normalize(const V& a) {
    double l = Length(a);
    return l > 1e-12 ? V{a.x / l, a.y / l, a.z / l} : V{0, 0, 0};
}

// Euler angles in degrees, applied z, then x, then y.
Q FromEuler(const V& deg) {
    // Half angles, because q v q* applies the turn twice: 90 degrees about x gives (0.7071, 0, 0,
    // 0.7071).
    double hx = deg.x * kDegToRad * 0.5, hy = deg.y * kDegToRad * 0.5, hz = deg.z * kDegToRad * 0.5;
    Q qx{std::sin(hx), 0, 0, std::cos(hx)};
    Q qy{0, std::sin(hy), 0, std::cos(hy)};
    Q qz{0, 0, std::sin(hz), std::cos(hz)};
    return Mul(Mul(qy, qx), qz);
}

// Brings an angle into 0..360: -90 becomes 270. Values within 1e-4 below 360 snap to 0, so that
// rounding noise around zero doesn't read as a full turn.
double Wrap360(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0 - 1e-4) a = 0.0;
    return a;
}

// Inverts FromEuler by reading the angles out of the rotation matrix that the quaternion stands
// for. The input is brought to unit length first, since the formulas rely on it.
V ToEuler(const Q& qin) {
    double n = std::sqrt(qin.x * qin.x + qin.y * qin.y + qin.z * qin.z + qin.w * qin.w);
    if (n <= 0.0) return {0, 0, 0};
    Q q{qin.x / n, qin.y / n, qin.z / n, qin.w / n};
    double sinx = 2.0 * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinx = std::clamp(sinx, -1.0, 1.0);
    double x = std::asin(sinx);
    double y, z;
    if (std::abs(sinx) < 0.9999999) {
        y = std::atan2(2.0 * (q.w * q.y + q.x * q.z), 1.0 - 2.0 * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.0 * (q.w * q.z + q.x * q.y), 1.0 - 2.0 * (q.x * q.x + q.z * q.z));
    } else {
        // With x at plus or minus 90 degrees, y and z turn about the same line and can't be told
        // apart. The whole turn is given to y and z is set to 0.
        y = std::atan2(-2.0 * (q.x * q.z - q.w * q.y), 1.0 - 2.0 * (q.y * q.y + q.z * q.z));
        z = 0.0;
    }
    return {Wrap360(x / kDegToRad), Wrap360(y / kDegToRad), Wrap360(z / kDegToRad)};
}

// Builds right, up and forward axes as the columns of a matrix, then converts it to a quaternion.
// The up axis is recomputed from the other two, so upIn need not be perpendicular to the
// direction. A zero direction gives no rotation.
Q LookRotation(const V& forwardIn, const V& upIn) {
    V f = Normalize(forwardIn);
    if (Length(f) == 0.0) return {0, 0, 0, 1};
    V r = Normalize(Cross(upIn, f));
    if (Length(r) == 0.0) {
        // Up parallel to forward: any perpendicular will do.
        r = Normalize(Cross(V{0, 0, 1}, f));
        if (Length(r) == 0.0) r = Normalize(Cross(V{1, 0, 0}, f));
    }
    V u = Cross(f, r);
    double m00 = r.x, m01 = u.x, m02 = f.x;
    double m10 = r.y, m11 = u.y, m12 = f.y;
    double m20 = r.z, m21 = u.z, m22 = f.z;
    double trace = m00 + m11 + m22;
    Q q;
    // Each branch divides by a component that is large for its case, which keeps s away from zero.
    // Facing (0, 0, -1) with up (0, 1, 0) has trace -1 and m11 as the largest diagonal entry: s is
    // 4 and the result is (0, 1, 0, 0), a half turn about y.
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return q;
}

}  // namespace

Transform::Transform()
    : localPosition_(0.0f, 0.0f, 0.0f), localRotation_(0.0f, 0.0f, 0.0f, 1.0f), localScale_(1.0f, 1.0f, 1.0f) {
    SetName("Transform");
    ExcludeFromFramePasses();
}

// Copies the placement only; children and parent belong to the tree being copied.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {
    ExcludeFromFramePasses();
}

Vector3 Transform::Add(const Vector3& a, const Vector3& b) { return FromV(Plus(ToV(a), ToV(b))); }

// Derived from the quaternion, so the angles read may differ from those set while meaning the same
// rotation: (120, 0, 0) reads back as (60, 180, 180).
Vector3 Transform::localEulerAngles() const { return FromV(ToEuler(ToQ(localRotation_))); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = FromQ(FromEuler(ToV(degrees)));
    Changed();
}

// Recurses up the chain until it meets a transform whose kept values are current, then combines on
// the way back. The returned reference points into this transform's own cache, so a later
// recomputation changes what it shows.
const Transform::World& Transform::world() const {
    if (!worldStale_) return world_;
    const Transform* p = nullptr;
    // A destroyed parent counts as none, as in parent(), so local values then serve as world
    // values.
    if (auto pgo = parent_.lock(); pgo && pgo->IsAlive()) p = pgo->transform_.get();
    if (!p) {
        world_ = World{localPosition_, localRotation_, localScale_};
    } else {
        const World& up = p->world();
        const Q pr = ToQ(up.rotation);
        const V ps = ToV(up.scale);
        // The parent's TransformPoint of the local position, with its kept values.
        world_.position = FromV(Plus(Rotate(pr, Scale(ToV(localPosition_), ps)), ToV(up.position)));
        world_.rotation = FromQ(Mul(pr, ToQ(localRotation_)));
        world_.scale = FromV(Scale(ps, ToV(localScale_)));
    }
    worldStale_ = false;
    return world_;
}

// Has to run after each change of a local value or parent link, or world() would go on returning
// the old placement.
void Transform::MarkWorldStale() {
    if (worldStale_) return;
    worldStale_ = true;
    for (const auto& child : children_.Raw()) {
        if (child && child->transform_) child->transform_->MarkWorldStale();
    }
}

Vector3 Transform::position() const { return world().position; }

// Stores the local value that world() will map back to the requested point. If the parent's scale
// is zero on an axis, that local component becomes 0.
void Transform::SetPosition(const Vector3& world) {
    auto p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Changed();
}

Quaternion Transform::rotation() const { return world().rotation; }

// Solves parent * local = world for local, the reverse of the product in world().
void Transform::SetRotation(const Quaternion& world) {
    auto p = parent();
    localRotation_ = p ? FromQ(Mul(Inverse(ToQ(p->rotation())), ToQ(world))) : world;
    Changed();
}

Vector3 Transform::eulerAngles() const { return FromV(ToEuler(ToQ(rotation()))); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(FromQ(FromEuler(ToV(degrees)))); }

Vector3 Transform::lossyScale() const { return world().scale; }

Vector3 Transform::forward() const { return FromV(Rotate(ToQ(rotation()), V{0, 0, 1})); }
Vector3 Transform::up() const { return FromV(Rotate(ToQ(rotation()), V{0, 1, 0})); }
Vector3 Transform::right() const { return FromV(Rotate(ToQ(rotation()), V{1, 0, 0})); }

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    V dir = Minus(ToV(target), ToV(position()));
    // A target at this very position gives no direction, so the rotation is left alone.
    if (Length(dir) == 0.0) return;
    SetRotation(FromQ(LookRotation(dir, ToV(worldUp))));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

// Scale, then rotate, then move. With scale 2, a 90 degree turn about y and position (0, 0, 5),
// the point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (0, 0, 3).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    const World& w = world();
    V v = Rotate(ToQ(w.rotation), Scale(ToV(local), ToV(w.scale)));
    return FromV(Plus(v, ToV(w.position)));
}

// Undoes the steps of TransformPoint in reverse order: (0, 0, 3) in the example there leads back
// to (1, 0, 0). An axis with zero scale yields 0.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const World& w = world();
    V v = Rotate(Inverse(ToQ(w.rotation)), Minus(ToV(point), ToV(w.position)));
    V s = ToV(w.scale);
    return FromV(V{SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)});
}

// Uses neither position nor scale, so a direction keeps its length.
Vector3 Transform::TransformDirection(const Vector3& local) const { return FromV(Rotate(ToQ(rotation()), ToV(local))); }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return FromV(Rotate(Inverse(ToQ(rotation())), ToV(world)));
}

std::shared_ptr<Transform> Transform::parent() const {
    auto p = parent_.lock();
    return (p && p->IsAlive()) ? p->transform() : nullptr;
}

// For a top-level transform this is the transform itself, fetched through its game object to get a
// shared pointer; without a game object the result is null.
std::shared_ptr<Transform> Transform::root() const {
    auto p = parent();
    if (!p) {
        auto go = gameObject();
        return go ? go->transform() : nullptr;
    }
    while (auto pp = p->parent()) p = pp;
    return p;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    const Transform* cur = this;
    // Keeps the current ancestor alive while the raw pointer is in use.
    std::shared_ptr<Transform> hold;
    while (cur) {
        if (cur == &ancestor) return true;
        hold = cur->parent();
        cur = hold.get();
    }
    return false;
}

// Reached from Changed() when a layout on the parent has asked for it; raises the parent's
// counter, not this transform's.
void Transform::NoteParentPlacement() {
    if (auto p = parent_.lock()) ++p->transform_->childPlacements_;
}

// Hands out a writable reference, so that SlotList can record an object's place on the object
// itself.
std::size_t& Transform::SlotOf(const GameObject& go) { return go.transform_->slot_; }

void Transform::RemoveChild(const GameObject* child) { children_.Remove(child); }

void Transform::AddChild(const std::shared_ptr<GameObject>& child) { children_.Add(child); }

void Transform::SetParent(const std::shared_ptr<Transform>& newParent, bool worldPositionStays) {
    auto self = gameObject();
    if (!self) return;
    if (newParent && !newParent->IsAlive()) {
        Debug::LogError("SetParent: the new parent of " + self->GetName() + " is destroyed");
        return;
    }
    // IsChildOf is true for the transform itself, so this one test refuses both self-parenting and
    // a cycle, on which the upward walks would not end.
    if (newParent && newParent->IsChildOf(*this)) {
        Debug::LogError("SetParent: " + self->GetName() + " cannot be placed under itself or its own child");
        return;
    }
    auto oldParentGo = parent_.lock();
    // Already under that parent: it just goes to the end of the list, and its local values stay as
    // they are whatever worldPositionStays says.
    if (newParent && oldParentGo && oldParentGo->transform() == newParent) {
        SetAsLastSibling();
        return;
    }
    NoteHierarchyChange();
    // The world values must be read before the links change; afterwards they would be worked out
    // under the new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    // Taken before scene_ is reset below, since a move to the top level still needs to know which
    // scene to join.
    auto oldScene = self->scene_.lock();
    if (!oldScene) {
        // A child moving to the top level stays in its tree's scene.
        if (auto s = self->scene()) oldScene = s;
    }
    if (oldParentGo) {
        oldParentGo->transform_->RemoveChild(self.get());
        parent_.reset();
    } else if (auto s = self->scene_.lock()) {
        s->RemoveRoot(self.get());
        self->scene_.reset();
    }
    if (newParent) {
        auto pgo = newParent->gameObject();
        parent_ = pgo;
        newParent->AddChild(self);
    } else if (oldScene) {
        oldScene->AddRoot(self);
    }
    // New ancestors: everything below works its world values out again.
    MarkWorldStale();
    if (worldPositionStays) {
        // The setters now see the new parent, so they turn the saved world values into local ones
        // relative to it.
        SetPosition(worldPos);
        SetRotation(worldRot);
        auto p = parent();
        if (p) {
            V ps = ToV(p->lossyScale());
            V ws = ToV(worldScale);
            // Divides per axis: world scale 6 under a parent of scale 2 gives local scale 3. The
            // field is written directly rather than through SetLocalScale, hence the
            // MarkWorldStale() that follows.
            localScale_ = FromV(V{SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z)});
        } else {
            localScale_ = worldScale;
        }
        MarkWorldStale();
    }
    // A mirror of the placements re-places what hangs from this transform, and only that.
    NoteParentChanged();
    // Comes last, when the parent link, lists and placement are settled.
    self->RefreshActive();
}

std::shared_ptr<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw platform::ArgumentOutOfRangeException("Transform child out of bounds");
    }
    return children_.At(static_cast<std::size_t>(index))->transform();
}

// Descends one name per step. Among live children with equal names the first in order wins, and an
// empty path returns this transform.
std::shared_ptr<Transform> Transform::Find(const std::string& path) const {
    auto go = gameObject();
    if (!go) return nullptr;
    std::shared_ptr<Transform> cur = go->transform();
    std::size_t start = 0;
    if (path.empty()) return cur;
    // For "A/B" the parts are "A" (start 0) and "B" (start 2); start then becomes 4, past the size
    // 3, and the loop ends. The <= means that a trailing slash asks for a child with an empty
    // name.
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string_view part(path.data() + start, slash - start);
        std::shared_ptr<Transform> next;
        for (const auto& child : cur->Children()) {
            if (child->IsAlive() && child->GetName() == part) {
                next = child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        cur = std::move(next);
        start = slash + 1;
    }
    return cur;
}

std::string Transform::GetPath() const {
    auto go = gameObject();
    if (!go) return std::string();
    std::string path = go->GetName();
    for (auto p = parent(); p; p = p->parent()) {
        auto pgo = p->gameObject();
        path = (pgo ? pgo->GetName() : std::string()) + "/" + path;
    }
    return path;
}

// Looks in the parent's list, or in the scene's for a top-level object. An object in neither gets
// 0, the same answer as a first child.
int Transform::GetSiblingIndex() const {
    auto go = gameObject();
    if (!go) return 0;
    const SlotList* list = nullptr;
    if (auto p = parent()) {
        list = &p->children_;
    } else if (auto s = go->scene_.lock()) {
        list = &s->roots_;
    }
    if (!list) return 0;
    const std::size_t at = list->IndexOf(go.get());
    return at < list->Count() ? static_cast<int>(at) : 0;
}

void Transform::SetSiblingIndex(int index) {
    auto go = gameObject();
    if (!go) return;
    SlotList* list = nullptr;
    if (auto p = parent()) {
        list = &p->children_;
    } else if (auto s = go->scene_.lock()) {
        list = &s->roots_;
    }
    if (!list) return;
    const std::size_t from = list->IndexOf(go.get());
    // Also guarantees a non-empty list, so the upper bound of the clamp below can't fall under 0.
    if (from >= list->Count()) return;
    const auto pos = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->Count()) - 1));
    if (pos == from) return;
    // Only the elements between the two places move, by one.
    list->Move(from, pos);
    LayoutChanges::Note();
}

// Passes an index far beyond a real list and relies on the clamp to make it the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    const auto items = Children();
    // Works on a copy, because each SetParent call removes an entry from the list that Children()
    // views. The copy's shared pointers also keep the children alive meanwhile.
    const std::vector<std::shared_ptr<GameObject>> children(items.begin(), items.end());
    for (auto& c : children) c->transform()->SetParent(nullptr, true);
}

}  // namespace engine
