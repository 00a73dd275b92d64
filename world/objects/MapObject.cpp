/*
 * Finds the map side of a world record, runs delayed actions for it, and applies power and troop
 * changes to it and its widget. Timers and widget loads finish later, when the object or the whole
 * session may be gone, so both callbacks check for that before they do their work.
 */
#include "world/objects/MapObject.h"

#include <algorithm>
#include <cmath>

#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "platform/runtime/ExactCast.h"
#include "platform/runtime/Numeric.h"
#include "world/objects/CityData.h"
#include "world/objects/MapWidget.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldMapSeams.h"
#include "world/objects/WorldObjects.h"

namespace world {

namespace {

template <class Kind>
MapObject* ExactOr(app::WorldObject* object) {
    // The exact class is the common case; anything derived from it takes the slow path.
    if (Kind* exact = platform::ExactCast<Kind>(object)) return exact;
    return dynamic_cast<MapObject*>(object);
}

}  // namespace

// The type only picks which class to try first; a record of another class still resolves through
// the dynamic cast, and one with no map side gives null.
MapObject* MapSide(app::WorldObject* object) {
    if (object == nullptr) return nullptr;
    switch (object->type) {
        case msg::enums::playerTroop: return ExactOr<PlayerTroopData>(object);
        case msg::enums::pickup: return ExactOr<PickUpItem>(object);
        case msg::enums::monster: return ExactOr<MonsterData>(object);
        case msg::enums::citySprite: return ExactOr<CityData>(object);
        default: return dynamic_cast<MapObject*>(object);
    }
}

std::shared_ptr<engine::Transform> MapObject::tran() const {
    const auto& go = Record().gameObject;
    return engine::Alive(go) ? go->transform() : nullptr;
}

void MapObject::Defer(float seconds, std::function<void()> action) {
    // Captured now and compared when the timer fires, so an action set in one session does not run
    // in a later one.
    const std::uint64_t session = WorldObjects::Session();
    app::TimeInstance::Instance().AddTimerCallback(
        seconds,
        [this, session, action = std::move(action)] {
            // The timer is tied to this object's life token, so `this` is still there.
            if (!WorldObjects::SessionOpen() || WorldObjects::Session() != session) return;
            // A record that WorldObjects no longer holds loses its action, even if something else
            // keeps the object alive.
            if (!WorldObjects::Holds(Record())) return;
            action();
        },
        false, LifeToken());
}

std::int64_t MapObject::ChangeProperty(std::int64_t nowHP, std::int32_t count, bool createUi, float shownLoss) {
    app::WorldObject& self = Record();
    // In double: the difference of two int64 values may not fit one.
    const float powerLoss =
        platform::Numeric::ToSingle(static_cast<double>(self.nowPower) - static_cast<double>(nowHP));
    // Overwritten only after the loss above is taken, which needs the old power.
    self.nowPower = nowHP;
    self.troopCount = count;
    // The larger value wins: power going from 1000 to 900 with a shown loss of 40 gives 100, while
    // a rise to 1100 gives 40.
    const float larger = std::max(shownLoss, powerLoss);
    const std::int64_t loss = std::isnan(larger) ? 0 : platform::Numeric::TruncateToInt64(larger);

    if (createUi && !uiMapWidget) {
        auto& seams = WorldMapSeams::Current();
        auto camera = seams.mainCamera ? seams.mainCamera() : nullptr;
        // The widget turns toward the camera: without one (or without a scene object) there is none.
        if (auto parent = tran(); parent && camera) {
            const std::int64_t id = self.id;
            const engine::LifeToken life = LifeToken();
            app::UIManager::Instance().Show3DUIAsyn(
                "UIMapWidgets", parent, id, camera,
                [this, life, id](const std::shared_ptr<engine::GameObject>& go) {
                    // The life token is tested first, since `this` may not be used once the object
                    // has gone.
                    if (!life || !engine::Alive(go)) return;
                    uiMapWidget = go->GetComponent<MapWidget>();
                    if (uiMapWidget) uiMapWidget->ShowForObject(id);
                });
        }
    }
    // A widget still loading misses this call; it is given the object's id when it arrives
    // instead.
    if (uiMapWidget) uiMapWidget->PropertyChange(self.nowPower, self.troopCount, createUi);
    return loss;
}

}  // namespace world
