#include "platform/engine/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/CloneContext.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {
namespace {

std::shared_ptr<RectTransform> RectOf(const std::shared_ptr<Transform>& t) {
    if (!Alive(t)) return nullptr;
    auto go = t->gameObject();
    return go ? go->GetComponent<RectTransform>() : nullptr;
}

Vector2 SizeOf(const std::shared_ptr<Transform>& t) {
    auto r = RectOf(t);
    return r ? r->sizeDelta() : Vector2();
}

}  // namespace

// Unlike the other widgets it takes part in LateUpdate, to notice moves made elsewhere.
ScrollRect::ScrollRect() : Selectable(InFramePasses{}) {}

// The copy resolves its references in its own tree (OnCloned maps given ones).
ScrollRect::ScrollRect(const ScrollRect& other)
    : Selectable(other),
      content_(other.content_),
      viewport_(other.viewport_),
      contentPath_(other.contentPath_),
      viewportPath_(other.viewportPath_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      velocity_(other.velocity_) {}

std::shared_ptr<Transform> ScrollRect::Resolve(const std::weak_ptr<Transform>& ref, const std::string& path) const {
    auto t = ref.lock();
    if (Alive(t)) return t;
    if (path.empty()) return nullptr;
    auto own = transform();
    return own ? own->Find(path) : nullptr;
}

std::shared_ptr<Transform> ScrollRect::content() const { return Resolve(content_, contentPath_); }

void ScrollRect::SetContent(const std::shared_ptr<Transform>& content) {
    content_ = content;
    contentPath_.clear();
    lastKnown_ = false;
}

std::shared_ptr<Transform> ScrollRect::viewport() const {
    auto v = Resolve(viewport_, viewportPath_);
    return v ? v : transform();
}

void ScrollRect::SetViewport(const std::shared_ptr<Transform>& viewport) {
    viewport_ = viewport;
    viewportPath_.clear();
}

Vector2 ScrollRect::contentPosition() const {
    auto c = content();
    if (!c) return Vector2();
    auto p = c->localPosition();
    return Vector2(p.x, p.y);
}

Vector2 ScrollRect::Range() const {
    Vector2 c = SizeOf(content());
    Vector2 v = SizeOf(viewport());
    return Vector2(c.x > v.x ? c.x - v.x : 0.0f, c.y > v.y ? c.y - v.y : 0.0f);
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 p = contentPosition();
    Vector2 r = Range();
    float nx = r.x > 0.0f ? -p.x / r.x : (p.x < 0.0f ? 1.0f : 0.0f);
    float ny = r.y > 0.0f ? 1.0f - p.y / r.y : (p.y > 0.0f ? 0.0f : 1.0f);
    return Vector2(nx, ny);
}

void ScrollRect::SetContentPosition(const Vector2& p) {
    auto c = content();
    if (!c || std::isnan(p.x) || std::isnan(p.y)) return;
    auto old = c->localPosition();
    c->SetLocalPosition(Vector3(horizontal_ ? p.x : old.x, vertical_ ? p.y : old.y, old.z));
    Moved();
}

void ScrollRect::SetNormalizedPosition(const Vector2& n) {
    Vector2 r = Range();
    SetContentPosition(Vector2(-n.x * r.x, (1.0f - n.y) * r.y));
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition(Vector2(normalizedPosition().x, y));
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition(Vector2(x, normalizedPosition().y));
}

bool ScrollRect::Drag(const Vector2& delta) {
    if (!IsInteractable()) return false;
    AsTouch("drag", [&] {
        Vector2 p = contentPosition();
        SetContentPosition(Vector2(p.x + delta.x, p.y + delta.y));
    });
    return true;
}

void ScrollRect::Moved() {
    Vector2 now = contentPosition();
    lastPosition_ = now;
    lastKnown_ = true;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::LateUpdate() {
    if (!content()) return;
    Vector2 now = contentPosition();
    if (!lastKnown_) {
        lastPosition_ = now;
        lastKnown_ = true;
        return;
    }
    if (now.x != lastPosition_.x || now.y != lastPosition_.y) Moved();
}

void ScrollRect::LoadFields(const nlohmann::json& fields) {
    Selectable::LoadFields(fields);
    UIFields::Read(fields, "content", contentPath_);
    UIFields::Read(fields, "viewport", viewportPath_);
    UIFields::Read(fields, "horizontal", horizontal_);
    UIFields::Read(fields, "vertical", vertical_);
}

void ScrollRect::OnCloned(const CloneContext& context) {
    context.Remap(content_);
    context.Remap(viewport_);
}

}  // namespace engine
