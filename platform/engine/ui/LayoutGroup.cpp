/*
 * Places a group's children and decides each frame whether that must be done again. SetLayout
 * anchors the children, runs the fitter, calls the subclass's Arrange and then records the outcome
 * as numbers and element identities. LateUpdate compares with that record, by change counts first
 * and by a full reading only when those moved. The reading buffers are members, so they are reused
 * from frame to frame.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include <cmath>

#include "platform/engine/LayoutChanges.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/runtime/Exceptions.h"

namespace engine {
namespace {

std::int32_t Whole(float v) {
    // Written as a negated <= so that NaN fails too; the bound also keeps the cast within int32
    // range. 12 passes, 2.5 throws.
    if (!(std::fabs(v) <= 1.0e6f) || v != std::floor(v)) throw platform::FormatException("padding is not whole numbers");
    return static_cast<std::int32_t>(v);
}

}  // namespace

LayoutGroup::OwnParts LayoutGroup::Own(const GameObject& go) const {
    const auto& components = go.components();
    bool same = components.size() == ownSeen_.size();
    // The remembered pointers are only compared, never followed, so entries for destroyed
    // components do no harm here.
    for (std::size_t i = 0; same && i < components.size(); ++i) same = components[i].get() == ownSeen_[i];
    if (same) {
        OwnParts parts{ownRect_.lock(), ownFitter_.lock()};
        // A component can still be listed when it is no longer alive, so a matching list does not
        // suffice.
        if (parts.rect && !parts.rect->IsAlive()) parts.rect.reset();
        if (parts.fitter && !parts.fitter->IsAlive()) parts.fitter.reset();
        return parts;
    }
    ownSeen_.clear();
    for (const auto& c : components) ownSeen_.push_back(c.get());
    OwnParts parts{go.GetComponent<RectTransform>(), go.GetComponent<ContentSizeFitter>()};
    ownRect_ = parts.rect;
    ownFitter_ = parts.fitter;
    return parts;
}

void LayoutGroup::SetLayout() {
    auto go = gameObject();
    if (!go) return;
    const auto parts = Own(*go);
    if (!parts.rect) return;
    // Every child ends anchored at the corner; anchored so before anything is measured, the
    // first layout measures what the next one will, and a second layout moves nothing.
    ForEachChild([](RectTransform& c) { AnchorAtCorner(c); });
    // The fitter must run before Arrange, because it resizes the rectangle that Arrange places the
    // children in.
    if (parts.fitter && parts.fitter->enabled()) parts.fitter->SetLayout();
    Arrange(*parts.rect);
    ++layouts_;
    // What this layout left is the mark the next frames compare with.
    ReadKey(lastValues_, lastWho_);
    // ReadKey has just filled settings_ as a side result.
    lastSettings_ = settings_;
    // The counts are taken last, so that changes made by this layout itself do not look new on the
    // next frame.
    NoteSeen(*go);
    laidOut_ = true;
}

void LayoutGroup::NoteSeen(const GameObject& go) {
    seenChanges_ = LayoutChanges::count();
    seenPlacements_ = go.transform()->childPlacementCount();
}

void LayoutGroup::LateUpdate() {
    if (laidOut_) {
        auto go = gameObject();
        if (!go) return SetLayout();
        // Nothing else that the key reads changed since it was read: its own settings decide.
        const bool quiet = seenChanges_ == LayoutChanges::count() &&
                           seenPlacements_ == go->transform()->childPlacementCount();
        if (quiet) {
            ReadSettings(Own(*go), settings_);
            if (settings_ == lastSettings_) return;
        }
        ReadKey(values_, who_);
        // The count can move for a change that left this group's key alone; noting the new counts
        // lets the next frame take the short path again.
        if (values_ == lastValues_ && who_ == lastWho_ && settings_ == lastSettings_) {
            NoteSeen(*go);
            return;
        }
    }
    SetLayout();
}

// Overwrites the scratch settings_ but leaves lastSettings_ alone, so asking does not alter what
// the next LateUpdate decides.
bool LayoutGroup::SettingsAsLaidOut() {
    auto go = gameObject();
    if (!laidOut_ || !go) return false;
    ReadSettings(Own(*go), settings_);
    return settings_ == lastSettings_;
}

void LayoutGroup::ReadSettings(const OwnParts& parts, std::vector<float>& settings) const {
    settings.clear();
    settings.push_back(static_cast<float>(padding.left));
    settings.push_back(static_cast<float>(padding.right));
    settings.push_back(static_cast<float>(padding.top));
    settings.push_back(static_cast<float>(padding.bottom));
    settings.push_back(static_cast<float>(childAlignment));
    AppendFields(settings);
    // A disabled fitter counts as none, and -1 fills both places so the later comparison sees
    // vectors of equal layout.
    const bool fits = parts.fitter && parts.fitter->enabled();
    settings.push_back(fits ? static_cast<float>(parts.fitter->horizontalFit) : -1.0f);
    settings.push_back(fits ? static_cast<float>(parts.fitter->verticalFit) : -1.0f);
}

RectTransform* LayoutGroup::RectOf(std::size_t at, const std::shared_ptr<GameObject>& child) const {
    if (rects_.size() <= at) rects_.resize(at + 1);
    auto& known = rects_[at];
    // The slot belongs to a child index, so after a reorder the pointer differs and the search
    // below refreshes it. The address alone is not proof: the weak reference must still lock and
    // its rectangle be alive.
    if (known.child == child.get()) {
        // Held by the child object, which the transform holds.
        if (auto r = known.rect.lock(); r && r->IsAlive()) return r.get();
    }
    auto r = child->GetComponent<RectTransform>();
    known.child = child.get();
    known.rect = r;
    return r.get();
}

void LayoutGroup::ReadKey(std::vector<float>& values, std::vector<const void*>& who) {
    values.clear();
    who.clear();
    settings_.clear();
    auto go = gameObject();
    if (!go) return;
    const auto parts = Own(*go);
    ReadSettings(parts, settings_);
    const auto& own = parts.rect;
    // Without a rectangle the key stays empty apart from the settings.
    if (!own) return;
    const auto put = [&values](const Vector2& v) {
        values.push_back(v.x);
        values.push_back(v.y);
    };
    put(own->sizeDelta());
    put(own->size());  // the parent's part of it too
    put(own->pivot());
    put(own->anchorMin());
    put(own->anchorMax());
    who.push_back(own.get());
    ForEachChild([&](RectTransform& c, Transform& placed) {
        placed.MarkPlacedByParent();
        who.push_back(&c);
        put(c.sizeDelta());
        put(c.pivot());
        put(c.anchorMin());
        put(c.anchorMax());
        const Vector3 p = placed.localPosition();
        values.push_back(p.x);
        values.push_back(p.y);
    });
}

void LayoutGroup::AnchorAtCorner(RectTransform& child) {
    child.SetAnchorMin(Vector2(0.0f, 1.0f));
    child.SetAnchorMax(Vector2(0.0f, 1.0f));
}

void LayoutGroup::Place(const RectTransform& own, RectTransform& child, float x, float y) {
    const Rect pr = own.rect();
    AnchorAtCorner(child);
    // Read only after anchoring, since the size depends on the anchors.
    const Vector2 cs = child.size();
    auto t = child.transform();
    if (!t) return;
    // Converts from y down at the upper left corner to the pivot's place in the group's space.
    // With pr = (-50, -100, 100, 200), x = 10, y = 20 and a 40 x 30 child with pivot (0.5, 0.5),
    // lx = -50 + 10 + 20 = -20 and ly = -100 + 200 - 20 - 15 = 65.
    const float lx = pr.x + x + child.pivot().x * cs.x;
    const float ly = pr.y + pr.height - y - (1.0f - child.pivot().y) * cs.y;
    t->SetLocalPosition(Vector3(lx, ly, t->localPosition().z));
}

void LayoutGroup::LoadFields(const nlohmann::json& fields) {
    Vector4 pad(static_cast<float>(padding.left), static_cast<float>(padding.right), static_cast<float>(padding.top),
                static_cast<float>(padding.bottom));
    UIFields::Read(fields, "padding", pad);
    // All four values are checked before the assignment, so a throw leaves the old padding whole.
    padding = RectOffset{Whole(pad.x), Whole(pad.y), Whole(pad.z), Whole(pad.w)};
    UIFields::Read(fields, "childAlignment", childAlignment, 0, 8);
}

}  // namespace engine
