#pragma once

#include "features/heroes/TroopInstance.h"
#include "platform/runtime/Object.h"

namespace features::troops {

// A soldier record as a screen's show data (a received record shared, not copied).
class SoldierRecord : public platform::Object {
public:
    explicit SoldierRecord(heroes::TroopInstance::SoldierPtr record) : soldier(std::move(record)) {}
    heroes::TroopInstance::SoldierPtr soldier;
};

}  // namespace features::troops
