/*
 * Places a tutorial arrow at the screen's edge. Update projects the target into coordinates
 * centred on the screen, hides the arrow if that point counts as on screen, and otherwise clamps
 * the point and turns the arrow outwards.
 */
#include "arena/screens/SoldierTip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Image.h"
#include "ui/UIFind.h"

namespace arena::screens {

using engine::Vector3;

// On a 1000 by 2000 screen x stays within 475 and y within 900 either side of the centre, so a
// target at (1500, 200) is pinned at (475, 200).
Vector3 MarkerRect::Pinned(float x, float y, float w, float h) {
    return Vector3(std::clamp(x, -0.475f * w, 0.475f * w), std::clamp(y, -0.45f * h, 0.45f * h), 0);
}

bool MarkerRect::Project(const Vector3& world, float& x, float& y, float& w, float& h) {
    auto camera = engine::Camera::main();
    // Without a camera the four outputs are left unwritten, so they may be used only after a true
    // result.
    if (!engine::Alive(camera)) return false;
    w = static_cast<float>(engine::Screen::width());
    h = static_cast<float>(engine::Screen::height());
    const Vector3 p = camera->WorldToScreenPoint(world);
    x = p.x - w * 0.5f;
    y = p.y - h * 0.5f;
    return true;
}

void SoldierTip::OnStart() {
    mArrow = ui::UIFind::Get<engine::Image>(transform(), "mArrow");
    if (!engine::Alive(mArrow)) return;
    auto t = mArrow->transform();
    engine::TweenEngine::Instance().Kill(*t);
    t->SetLocalScale(Vector3(1, 1, 1));
    engine::TweenEngine::Scale(t, 1.1f, 0.25f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
}

void SoldierTip::Update() {
    // Looks for the arrow again while it is missing, and restarts its pulse once found.
    if (!engine::Alive(mArrow)) OnStart();
    auto self = transform();
    auto target = GaArrow.lock();
    if (!engine::Alive(target)) {
        self->SetLocalScale(Vector3(0, 0, 0));
        return;
    }
    self->SetLocalScale(Vector3(1, 1, 1));
    float x = 0, y = 0, w = 0, h = 0;
    if (!MarkerRect::Project(target->transform()->position(), x, y, w, h) || MarkerRect::OnScreen(x, y, w, h)) {
        self->SetLocalScale(Vector3(0, 0, 0));
        return;
    }
    const Vector3 pinned = MarkerRect::Pinned(x, y, w, h);
    self->SetLocalPosition(pinned);
    // Pointing out from the centre; kept in (-180, 180] so that straight right reads 0.
    double angle = std::atan2(-static_cast<double>(pinned.y), -static_cast<double>(pinned.x)) * 180.0 / M_PI - 180.0;
    angle = std::fmod(angle, 360.0);
    if (angle <= -180.0) angle += 360.0;
    if (angle > 180.0) angle -= 360.0;
    if (engine::Alive(mArrow)) mArrow->transform()->SetLocalEulerAngles(Vector3(0, 0, static_cast<float>(angle)));
}

}  // namespace arena::screens
