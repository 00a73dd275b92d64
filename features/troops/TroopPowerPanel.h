#pragma once

#include <array>
#include <memory>

namespace engine {
class Text;
}

namespace features::troops {

// The troop pages' power panel: one title and one number for the heroes, then infantry, cavalry,
// archers and casters (soldier kinds 1 to 4), in that order.
using PowerTexts = std::array<std::shared_ptr<engine::Text>, 5>;

// Writes the panel's titles and the troop store's powers into it; a kind the store has no power
// for reads 0. Missing texts are skipped.
void ShowTroopPowers(const PowerTexts& titles, const PowerTexts& numbers);

}  // namespace features::troops
