#pragma once

#include <cstdint>

namespace app {

// What a dialogue's arguments read of the player troop the dialogue concerns. The world map's player
// troop implements it; GetDialogueParam finds it among its context objects by this interface.
class DialogueTroop {
public:
    virtual ~DialogueTroop() = default;
    // The troop's kingdom id, 0 for none.
    virtual std::int32_t DialogueKingdomId() const = 0;
};

}  // namespace app
