#pragma once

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

    // The scroll speed (state only: the stand-in does not glide).
    const Vector2& velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(); }

    // A drag by the player that moves the content by `delta` on the scrolling axes, when the area
    // takes touches; true when it did.
    bool Drag(const Vector2& delta);

    // Selectable's fields and "content", "viewport" (paths), "horizontal", "vertical".
    void LoadFields(const nlohmann::json& fields) override;
    void OnCloned(const CloneContext& context) override;

protected:
    void LateUpdate() override;

private:
    // How far the content can move: its size minus the viewport's, per axis (0 when it fits).
    Vector2 Range() const;
    std::shared_ptr<Transform> Resolve(const std::weak_ptr<Transform>& ref, const std::string& path) const;
    void Moved();

    std::weak_ptr<Transform> content_;
    std::weak_ptr<Transform> viewport_;
    std::string contentPath_;
    std::string viewportPath_;
    bool horizontal_ = true;
    bool vertical_ = true;
    Vector2 velocity_;
    Vector2 lastPosition_;
    bool lastKnown_ = false;
};

}  // namespace engine
