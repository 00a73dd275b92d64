#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Vector2.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class RectTransform;
class Transform;

// A scroll area: a content element moved inside a viewport. The value listeners get the normalised
// position whenever the content has moved: at once through SetContentPosition and
// SetNormalizedPosition, and at the next LateUpdate when anything else moved it.
//
// Content and viewport are given in code or, in templates, as paths below the scroll area's own
// object ("content": "Viewport/Content"); without a viewport the scroll area's own element is the
// viewport. Content is scrolled down by raising its local y (0 at the top) and right by lowering x.
// Normalised y is 1 at the top and 0 at the bottom; normalised x is 0 at the left.
//
// Dragging: BeginDrag, Drag (any number), EndDrag; the content follows each drag and the scroll
// speed is the last drag's distance over the frame time. Released with a speed and inertia on, the
// content glides on, slowing by decelerationRate per second, until the speed falls below 1 unit
// per second. Clamped movement keeps the content within its range; elastic movement lets a drag
// pull it beyond, and springs it back after release; unrestricted movement never holds it. The
// listeners also hear of a change of the content's size.
class ScrollRect : public Selectable {
public:
    ScrollRect();
    ScrollRect(const ScrollRect& other);

    UIEvent<Vector2> onValueChanged;

    std::shared_ptr<Transform> content() const;
    void SetContent(const std::shared_ptr<Transform>& content);
    std::shared_ptr<Transform> viewport() const;
    void SetViewport(const std::shared_ptr<Transform>& viewport);

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }

    // The content's local x and y.
    Vector2 contentPosition() const;
    void SetContentPosition(const Vector2& p);
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& n);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    enum class MovementType : std::int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r);
    float elasticity() const { return elasticity_; }

    // The scroll speed in units per second; it glides the content while no drag holds it.
    const Vector2& velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v);
    void StopMovement() { velocity_ = Vector2(); }
    bool dragging() const { return dragging_; }

    // A drag by the player that moves the content by `delta` on the scrolling axes, when the area
    // takes touches; true when it did. A drag outside BeginDrag/EndDrag is a whole gesture of one
    // step, released at once.
    bool Drag(const Vector2& delta);
    bool BeginDrag();
    void EndDrag();

    // Selectable's fields and "content", "viewport" (paths), "horizontal", "vertical",
    // "movementType" (0..2), "inertia", "decelerationRate" (0..1).
    void LoadFields(const nlohmann::json& fields) override;
    void OnCloned(const CloneContext& context) override;

protected:
    void LateUpdate() override;

private:
    // How far the content can move: its size minus the viewport's, per axis (0 when it fits).
    Vector2 Range() const;
    // The referenced transform, else the one found by path below this object, which is kept in
    // `found` so that it is looked for only once while it lives.
    std::shared_ptr<Transform> Resolve(const std::weak_ptr<Transform>& ref, const std::string& path,
                                       std::weak_ptr<Transform>& found) const;
    void Moved();
    // The size of the rectangle on `t`'s object, kept in `kept` until something that layouts see
    // changes (LayoutChanges covers the rectangle coming or going too).
    struct KeptSize {
        const Transform* of = nullptr;
        std::uint64_t at = 0;
        bool known = false;
        Vector2 size;
    };
    Vector2 SizeOf(const std::shared_ptr<Transform>& t, KeptSize& kept) const;
    Vector2 ContentSize() const { return SizeOf(content(), contentSize_); }
    // Keeps the position inside the range (per the movement type) and glides.
    void Glide(float dt);
    Vector2 ClampToRange(const Vector2& p) const;
    // Where a drag or a glide may take the content: within the range when clamped, at most one
    // viewport beyond it when elastic, and finite when unrestricted.
    Vector2 Reachable(const Vector2& p) const;

    std::weak_ptr<Transform> content_;
    std::weak_ptr<Transform> viewport_;
    std::string contentPath_;
    std::string viewportPath_;
    mutable std::weak_ptr<Transform> contentFound_;
    mutable std::weak_ptr<Transform> viewportFound_;
    mutable KeptSize contentSize_;
    mutable KeptSize viewportSize_;
    bool horizontal_ = true;
    bool vertical_ = true;
    Vector2 velocity_;
    Vector2 lastPosition_;
    Vector2 lastSize_;
    bool lastKnown_ = false;
    bool dragging_ = false;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float elasticity_ = 0.1f;
    MovementType movementType_ = MovementType::Elastic;
};

}  // namespace engine
