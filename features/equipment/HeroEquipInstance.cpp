#include "features/equipment/HeroEquipInstance.h"

#include "features/heroes/TroopInstance.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/public_structs.pb.h"

namespace features::equipment {

HeroEquipInstance& HeroEquipInstance::Instance() {
    return platform::DroppedOnReset<HeroEquipInstance>::Instance("features.HeroEquipInstance");
}

HeroEquipInstance::HeroPtr HeroEquipInstance::GetEquipHero(const msg::structs::ItemInfo& item) const {
    return GetEquipHeroByUid(item.uid());
}

HeroEquipInstance::HeroPtr HeroEquipInstance::GetEquipHeroByUid(std::int64_t uid) const {
    const auto& troop = heroes::TroopInstance::Instance();
    const msg::structs::HeroInfo* wearer = troop.WearerOf(uid);
    if (wearer != nullptr) {
        auto held = troop.DicHeroAll.find(wearer->cfgid());
        if (held != troop.DicHeroAll.end() && held->second.get() == wearer) return held->second;
        for (const auto& [cfgId, hero] : troop.DicHeroAll) {
            if (hero.get() == wearer) return hero;  // held under another key
        }
    }
    // A fresh record each time: callers may keep it, and it must never read as a real hero.
    return std::make_shared<const msg::structs::HeroInfo>();
}

const msg::structs::ItemInfo* HeroEquipInstance::GetHeroEquipByPosition(const msg::structs::HeroInfo& hero,
                                                                        std::int32_t position) {
    return heroes::TroopInstance::EquipAt(hero, position);
}

}  // namespace features::equipment
