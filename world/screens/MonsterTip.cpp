#include "world/screens/MonsterTip.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "app/state/GameInstance.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIClassRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/ExactCast.h"
#include "platform/runtime/Numeric.h"
#include "tables/map/Monster.pb.h"
#include "ui/UIFind.h"
#include "world/objects/MapObject.h"
#include "world/objects/MonsterData.h"

namespace world {

namespace {
using engine::Vector3;
const bool kRegistered = (app::RegisterUIClassAndComponent<MonsterTip>("MonsterTip"), true);

// The tips are placed every frame, mostly where they already are: a transform is written only when
// the value differs (bit for bit), so that an unmoved tip changes nothing below it.
bool Same(const Vector3& a, const Vector3& b) {
    return std::bit_cast<std::array<std::uint32_t, 3>>(a) == std::bit_cast<std::array<std::uint32_t, 3>>(b);
}
void PlaceScale(engine::Transform& t, const Vector3& v) {
    if (!Same(t.localScale(), v)) t.SetLocalScale(v);
}
void PlacePosition(engine::Transform& t, const Vector3& v) {
    if (!Same(t.localPosition(), v)) t.SetLocalPosition(v);
}
bool Same(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::bit_cast<std::array<std::uint32_t, 4>>(a) == std::bit_cast<std::array<std::uint32_t, 4>>(b);
}
}  // namespace

void MonsterTip::OnStart() { Bind(); }

void MonsterTip::Bind() {
    auto root = transform();
    mMonsterLevel = ui::UIFind::Get<engine::Text>(root, "mMonsterLevel");
    mMonsterDis = ui::UIFind::Get<engine::Text>(root, "mMonsterDis");
    mMonsterIcon = ui::UIFind::Get<engine::Image>(root, "mMonsterIcon");
    mMonsterArrow = ui::UIFind::Get<engine::Image>(root, "mMonsterArrow");
}

MonsterTip::Frame MonsterTip::Frame::Now() {
    Frame f;
    // The main camera is looked up again only once the one found last stops being it (the lookup
    // copies the camera list, which the per-frame walk must not do).
    static std::weak_ptr<engine::Camera> last;
    auto camera = last.lock();
    if (!engine::Alive(camera) || !camera->isMain() || !camera->isActiveAndEnabled()) {
        camera = engine::Camera::main();
        last = camera;
    }
    f.camera = std::move(camera);
    f.width = static_cast<float>(engine::Screen::width());
    f.height = static_cast<float>(engine::Screen::height());
    const auto& own = app::GameInstance::Instance().OwnPlayerTroopData();
    const auto* ownMap = own ? MapSide(own.get()) : nullptr;
    auto ownTran = ownMap ? ownMap->tran() : nullptr;
    if (engine::Alive(ownTran)) {
        const Vector3 p = ownTran->position();
        f.hasOwn = true;
        f.own = engine::Vector2(p.x, p.z);
    }
    return f;
}

void MonsterTip::OnShow(const core::BoxedValue& data) {
    auto obj = std::dynamic_pointer_cast<app::WorldObject>(data.ToObject());
    if (obj) Show(*obj, Frame::Now());
}

void MonsterTip::Show(const app::WorldObject& m, const Frame& frame) {
    auto self = transform();
    auto go = gameObject();
    if (!engine::Alive(go)) return;
    // The children are bound again only when one has gone (the per-frame walk must stay cheap).
    if (!engine::Alive(mMonsterLevel) || !engine::Alive(mMonsterDis) || !engine::Alive(mMonsterArrow)) Bind();
    go->SetActive(true);
    const auto* map = MapSide(const_cast<app::WorldObject*>(&m));
    auto tran = map ? map->tran() : nullptr;
    if (!engine::Alive(tran)) {
        go->SetActive(false);
        return;
    }
    if (const auto& camera = frame.camera) {
        const float w = frame.width, h = frame.height;
        const Vector3 screen = camera->WorldToScreenPoint(tran->position());
        const float dx = screen.x - w * 0.5f, dy = screen.y - h * 0.5f;
        if (dx >= -w * 0.5f && dx <= w * 0.5f && dy >= -h * 0.5f && dy <= h * 0.5f) {
            PlaceScale(*self, Vector3(0, 0, 0));
        } else {
            PlacePosition(*self, Vector3(std::clamp(dx, -0.95f * w * 0.5f, 0.95f * w * 0.5f),
                                         std::clamp(dy, -0.9f * h * 0.5f, 0.9f * h * 0.5f), 0));
            PlaceScale(*self, Vector3(0.55f, 0.55f, 0.55f));
        }
    }

    const auto* monster = platform::ExactFirstCast<const MonsterData>(&m);
    const std::int32_t cfgId = monster ? monster->cfgId : 0;
    if (!levelKnown_ || cfgId != levelCfgId_) {
        levelKnown_ = true;
        levelCfgId_ = cfgId;
        // A missing row shows "Lv" alone (the lookup logs it once).
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Monster>(cfgId);
        levelText_ = row ? "Lv" + std::to_string(row->level()) : "Lv";
    }
    if (mMonsterLevel && mMonsterLevel->text() != levelText_) mMonsterLevel->SetText(levelText_);

    Pos1 = engine::Vector2(map->pos.x, map->pos.z);
    if (mMonsterDis) {
        if (frame.hasOwn) {
            Pos2 = frame.own;
            const double ddx = static_cast<double>(Pos1.x) - Pos2.x, ddz = static_cast<double>(Pos1.y) - Pos2.y;
            const float d = static_cast<float>(std::sqrt(ddx * ddx + ddz * ddz));
            const std::int32_t shown = platform::Numeric::TruncateToInt32(d);
            if (!distanceKnown_ || shown != distance_) {
                distanceKnown_ = true;
                distance_ = shown;
                mMonsterDis->SetText(std::to_string(shown) + "KM");
            }
        } else {
            // Without the own troop on the map there is nothing to measure from.
            distanceKnown_ = false;
            if (!mMonsterDis->text().empty()) mMonsterDis->SetText(std::string());
        }
    }

    auto arrow = mMonsterArrow ? mMonsterArrow->transform() : nullptr;
    if (arrow) {
        const Vector3 local = self->localPosition();
        // The arrow's turn follows from the tip's place alone: worked out again only when that
        // moved or the arrow's turn is no longer the one it was given.
        if (arrowKnown_ && Same(local, arrowFrom_) && Same(arrow->localRotation(), arrowTurn_)) return;
        float x = -local.x, y = -local.y;
        const float len = std::sqrt(x * x + y * y);
        if (len > 0.00001f) {
            x /= len;
            y /= len;
        } else {
            x = y = 0;
        }
        const float angle = std::atan2(y, x) * 57.29578f - 90.0f;
        arrow->SetLocalEulerAngles(Vector3(0, 0, angle));
        arrowKnown_ = true;
        arrowFrom_ = local;
        arrowTurn_ = arrow->localRotation();
    }
}

}  // namespace world
