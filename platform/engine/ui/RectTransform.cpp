/*
 * Works out an interface element's size, rectangle and anchored position from its anchors, its
 * pivot and its parent. A size climbs the parents through SizeOf and ParentSize, which call each
 * other, and size() keeps the result until the LayoutChanges count moves. Positions are not stored
 * here: they are converted to and from the transform's local position through AnchorReference.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {
namespace {

// Parents nest only so deep; a deeper chain reads the rest as unstretched.
constexpr int kMaxDepth = 64;

Vector2 SizeOf(const RectTransform& r, int depth);

Vector2 ParentSize(const RectTransform& r, int depth) {
    if (depth >= kMaxDepth) return Vector2();
    auto p = r.parentRect();
    return p ? SizeOf(*p, depth + 1) : Vector2();
}

Vector2 SizeOf(const RectTransform& r, int depth) {
    Vector2 s = r.sizeDelta();
    const Vector2 span(r.anchorMax().x - r.anchorMin().x, r.anchorMax().y - r.anchorMin().y);
    // Equal anchors take nothing from the parent, so the climb ends here.
    if (span.x == 0.0f && span.y == 0.0f) return s;
    const Vector2 parent = ParentSize(r, depth);
    return Vector2(s.x + span.x * parent.x, s.y + span.y * parent.y);
}

}  // namespace

std::shared_ptr<RectTransform> RectTransform::parentRect() const {
    auto t = transform();
    if (!t) return nullptr;
    auto p = t->parent();
    if (!p) return nullptr;
    auto go = p->gameObject();
    return go ? go->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
    const std::uint64_t now = LayoutChanges::count();
    if (!sizeKept_ || keptAt_ != now) {
        keptSize_ = SizeOf(*this, 0);
        keptAt_ = now;
        sizeKept_ = true;
    }
    return keptSize_;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    // A 100 by 100 element with its pivot at 0.5 on both axes gives (-50, -50, 100, 100).
    return Rect(-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y);
}

Vector2 RectTransform::AnchorReference() const {
    auto p = parentRect();
    if (!p) return Vector2();
    const Rect pr = p->rect();
    // Anchors 0 and 1 with pivot 0.25 give 0.25; under a centred parent 200 wide, whose x is -100,
    // the reference is -100 + 0.25 * 200 = -50.
    const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return Vector2(pr.x + ax * pr.width, pr.y + ay * pr.height);
}

Vector2 RectTransform::anchoredPosition() const {
    auto t = transform();
    if (!t) return Vector2();
    auto p = t->localPosition();
    const Vector2 ref = AnchorReference();
    return Vector2(p.x - ref.x, p.y - ref.y);
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    auto t = transform();
    if (!t) return;
    auto old = t->localPosition();
    const Vector2 ref = AnchorReference();
    t->SetLocalPosition(Vector3(p.x + ref.x, p.y + ref.y, old.z));
}

void RectTransform::LoadFields(const nlohmann::json& fields) {
    UIFields::Read(fields, "size", size_);
    UIFields::Read(fields, "pivot", pivot_);
    UIFields::Read(fields, "anchorMin", anchorMin_);
    UIFields::Read(fields, "anchorMax", anchorMax_);
    // The fields were written directly, not through Set, so the change has to be noted here or
    // kept sizes would stay in use.
    LayoutChanges::Note();
}

}  // namespace engine
