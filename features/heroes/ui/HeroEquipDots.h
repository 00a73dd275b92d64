#pragma once

namespace msg::structs {
class HeroInfo;
}

namespace features::heroes::ui {

// Whether better equipment waits for a hero (the store's IsHeroEquipBetterAll), answered for many
// heroes from one walk of the bag: per slot, the highest power among the pieces a hero may put on
// (level within the player's limit, worn by nobody). A red-dot pass asks it for every visible hero;
// the store's query walks the bag once per slot and hero.
//
// The table is rebuilt whenever the bag's or the heroes' records or the level limit differ from
// those it was built from: the stores replace a changed record instead of editing it, so comparing
// the handles finds every change. Main thread only.
class HeroEquipDots {
public:
    static bool Better(const msg::structs::HeroInfo& hero);
};

}  // namespace features::heroes::ui
