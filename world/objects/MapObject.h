#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/state/WorldObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LifeToken.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

namespace world {

class CharacterMovement;
class CityLifeView;
class MapWidget;

// What the four kinds of world object (troop, pick-up, monster, city) add to the app's record, as
// a second base beside it. Reach it from an app::WorldObject through MapSide (one type compare,
// no cross-cast on the hot paths). Main thread only.
class MapObject {
public:
    virtual ~MapObject() = default;

    // The app record this state belongs to (the object itself).
    virtual app::WorldObject& Record() = 0;
    const app::WorldObject& Record() const { return const_cast<MapObject*>(this)->Record(); }

    // Releases what the object shows on the map (scene object, crowd, widget, effects), per kind.
    virtual void DestroyObject() = 0;
    // The own troop's captive models follow the list; any other object ignores it.
    virtual void RefreshCaptive(const std::vector<std::int64_t>& ids) { (void)ids; }
    // A city loses `damage` durability and shows it; any other object ignores it.
    virtual void CityLifeChange(std::int64_t damage) { (void)damage; }

    engine::Vector3 pos;       // as last announced (cities: from Table_City with the ground height)
    bool isShowing = false;    // only a shown troop can become the context target
    std::int32_t rallyMembers = 0;
    bool inBattleing = false;
    std::shared_ptr<MapWidget> uiMapWidget;      // the widget above the object, once it has opened
    std::shared_ptr<CityLifeView> uiCityLife;    // the city's name plate, set by the plate
    std::string assetName;                       // pool key of the scene object
    std::shared_ptr<CharacterMovement> ControlCharacterMovement;  // troops and moving monsters

    // The scene object's transform when the object exists; none before it is made or once destroyed.
    std::shared_ptr<engine::Transform> tran() const;

    // Alive while the object exists; deferred calls are tied to it.
    engine::LifeToken LifeToken() const { return engine::LifeToken(life_); }
    // Runs `action` after `seconds` on the timer service, only while the object is still
    // registered and the map session in which it was asked for is still open.
    void Defer(float seconds, std::function<void()> action);

protected:
    // The shared body of PropertyChange for every kind; `shownLoss` starts the loss shown (a
    // city's damage). Returns the loss shown.
    std::int64_t ChangeProperty(std::int64_t nowHP, std::int32_t count, bool createUi, float shownLoss);

private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

// The map state of a world object; null for a record of another class.
MapObject* MapSide(app::WorldObject* object);
inline MapObject* MapSide(const std::shared_ptr<app::WorldObject>& object) { return MapSide(object.get()); }

}  // namespace world
