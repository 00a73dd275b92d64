#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>

#include "app/state/PlayerInfoInstance.h"
#include "features/heroes/ui/HeroEquipDots.h"
#include "tests/features/heroes_ui/HeroUiFixture.h"

namespace {

// Hands out one buffer whenever it is free, so that a record made after another was freed takes its
// address, as an allocator often does.
template <class T>
struct OneSlot {
    using value_type = T;
    alignas(std::max_align_t) static inline unsigned char slot[512];
    static inline bool taken = false;
    OneSlot() = default;
    template <class U>
    OneSlot(const OneSlot<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (taken || n * sizeof(T) > sizeof(slot)) return static_cast<T*>(::operator new(n * sizeof(T)));
        taken = true;
        return reinterpret_cast<T*>(slot);
    }
    void deallocate(T* p, std::size_t) {
        if (reinterpret_cast<unsigned char*>(p) == slot) {
            taken = false;
        } else {
            ::operator delete(p);
        }
    }
    template <class U>
    bool operator==(const OneSlot<U>&) const { return true; }
};

using features::heroes::ui::HeroEquipDots;
using heroesuitest::HeroUiFixture;
using heroesuitest::TroopInstance;

// Equipment up to level 10. Hero 1 wears a 500 piece in slot 21 (uid 1), hero 2 a 900 piece there
// (uid 2); both pieces also lie in the bag, as worn pieces do.
class HeroEquipDotsTest : public HeroUiFixture {
protected:
    void SetUp() override {
        HeroUiFixture::SetUp();
        features::ItemInstance::InstallHooks();
        AddPlayerLevel(1, 1, 1, 30, 10);
        app::PlayerInfoInstance::Instance().FamilyLevel = 1;
        auto h1 = Hero(1, 1, true);
        Equip(h1, 1, 21, 500);
        auto h2 = Hero(2, 0);
        Equip(h2, 2, 21, 900);
        Own(h1, true);
        Own(h2);
        Bag(Item(1, 21, 500));
        Bag(Item(2, 21, 900));
    }
    static void Bag(const msg::structs::ItemInfo& item) {
        features::ItemInstance::Instance().PlayerItems.insert_or_assign(item.uid(), std::make_shared<msg::structs::ItemInfo>(item));
    }
    // Both answers for both heroes, which must agree.
    static std::pair<bool, bool> Dots() {
        auto& store = TroopInstance::Instance();
        std::pair<bool, bool> out;
        for (std::int32_t id : {1, 2}) {
            const auto& h = *store.DicHeroAll.at(id);
            EXPECT_EQ(HeroEquipDots::Better(h), store.IsHeroEquipBetterAll(h)) << "hero " << id;
            (id == 1 ? out.first : out.second) = HeroEquipDots::Better(h);
        }
        return out;
    }
};

TEST_F(HeroEquipDotsTest, AgreesWithTheStoreQueryAsTheBagAndTheHeroesChange) {
    EXPECT_EQ(Dots(), std::make_pair(false, false));  // the worn 900 piece is nobody's to take
    Bag(Item(3, 21, 700, 11));  // above the level limit
    EXPECT_EQ(Dots(), std::make_pair(false, false));
    Bag(Item(4, 22, 1));  // an empty slot of both
    EXPECT_EQ(Dots(), std::make_pair(true, true));
    features::ItemInstance::Instance().PlayerItems.erase(4);
    Bag(Item(5, 21, 700));  // better than hero 1's, weaker than hero 2's
    EXPECT_EQ(Dots(), std::make_pair(true, false));
    // Hero 1 puts it on: the record is replaced, the table follows.
    auto h1 = Hero(1, 1, true);
    Equip(h1, 5, 21, 700);
    Own(h1, true);
    EXPECT_EQ(Dots(), std::make_pair(false, false));  // the 500 piece it took off is weaker
    Bag(Item(6, 23, 50));  // a new record in the bag
    EXPECT_EQ(Dots(), std::make_pair(true, true));
    app::PlayerInfoInstance::Instance().FamilyLevel = 0;  // no level row: a limit of 0
    EXPECT_EQ(Dots(), std::make_pair(false, false));
}

TEST_F(HeroEquipDotsTest, ARecordThatTakesAFreedRecordsAddressIsSeenAsNew) {
    auto& bag = features::ItemInstance::Instance().PlayerItems;
    auto put = [&](const msg::structs::ItemInfo& item) {
        bag.insert_or_assign(item.uid(), std::allocate_shared<msg::structs::ItemInfo>(OneSlot<msg::structs::ItemInfo>{}, item));
    };
    put(Item(4, 22, 1));  // an empty slot of both
    EXPECT_EQ(Dots(), std::make_pair(true, true));
    bag.erase(4);
    // The same count of records, the new one where the old one lay unless something still knows it.
    put(Item(5, 21, 700));
    EXPECT_EQ(Dots(), std::make_pair(true, false));
    bag.clear();
}

}  // namespace
