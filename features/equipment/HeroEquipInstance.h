#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace msg::structs {
class HeroInfo;
class ItemInfo;
}  // namespace msg::structs

namespace engine {
class GameObject;
}

namespace features::equipment {

// The equipment questions many screens and stores ask: who wears a piece (by the piece or by its
// uid) and what a hero wears in a slot, plus the player's current equipment choice. It holds no
// equipment of its own: heroes and their worn pieces are the hero store's records.
//
// Main thread only. Made on first use, dropped whole by StateRegistry::ResetAll. Positions are
// compared exactly (21..26); the short form 1..6 belongs to the hero and item stores.
class HeroEquipInstance {
public:
    using HeroPtr = std::shared_ptr<const msg::structs::HeroInfo>;

    static HeroEquipInstance& Instance();

    std::int32_t ChooseEquipPosition = 0;
    std::int64_t ChooseHeroEquipUid = 0;

    // The first held hero (in the hero store's order) wearing a piece of the item's uid; otherwise a
    // new placeholder hero whose cfgId is 0, never null. Only the uid counts.
    HeroPtr GetEquipHero(const msg::structs::ItemInfo& item) const;
    HeroPtr GetEquipHeroByUid(std::int64_t uid) const;
    // The uid of every piece a held hero wears, in one walk: GetEquipHero finds a wearer exactly
    // for these. For callers that ask about many pieces at once.
    std::unordered_set<std::int64_t> WornUids() const;
    // The first piece, in the hero's order, whose equipInfo.position is `position`; null when none.
    // The pointer lives as long as the hero record.
    static const msg::structs::ItemInfo* GetHeroEquipByPosition(const msg::structs::HeroInfo& hero,
                                                                std::int32_t position);
    // Draws one equipment slot: the filled look "mNormal" (icon, stars, frame, level) for a piece,
    // the empty look "mAdd" with the position's caption for a placeholder (cfgId 0), and the
    // wearer's badge "mNormal/mHeroItem". `refresh` updates a slot on screen (0.25 s cross-fade);
    // otherwise the slot pops in after (position − 20) × 0.085 s. Missing parts are skipped; a piece
    // without an item row is drawn without icon.
    void ShowItem(const msg::structs::ItemInfo& item, const std::shared_ptr<engine::GameObject>& slot, bool refresh) const;
    // The empty-slot caption of a position (21..26) in the current language; the empty text for any other.
    static std::string EmptyCaption(std::int32_t position);
};

}  // namespace features::equipment
