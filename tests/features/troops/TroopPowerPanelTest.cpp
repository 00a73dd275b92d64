/*
 * Fills the shared troop store with powers, has ShowTroopPowers write two sets of five labels,
 * titles and numbers, and compares each label with a fixed list. The fixture owns the labels'
 * objects, so they outlast the call under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/heroes/TroopInstance.h"
#include "features/troops/TroopPowerPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/AppFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::troops::PowerTexts;

class TroopPowerPanelTest : public testsupport::AppFixture {
protected:
    PowerTexts Texts() {
        PowerTexts out;
        for (auto& t : out) {
            objects.push_back(engine::GameObject::Create("label"));
            t = objects.back()->AddComponent<engine::Text>();
        }
        return out;
    }
    // Holds the labels' game objects for the whole test; PowerTexts lists just their text
    // components.
    std::vector<std::shared_ptr<engine::GameObject>> objects;
};

// Titles in panel order; the heroes' power, each stored kind's power and 0 for a kind not stored;
// a missing text is skipped without touching the others.
TEST_F(TroopPowerPanelTest, WritesTitlesAndPowersInKindOrder) {
    const char* keys[] = {"ui_troop_info_02", "ui_troop_info_03", "ui_troop_info_04", "ui_troop_info_05", "ui_troop_info_06"};
    const char* shown[] = {"Heroes", "Infantry", "Cavalry", "Archers", "Casters"};
    for (int i = 0; i < 5; ++i) AddText(keys[i], shown[i]);
    auto& store = TroopInstance::Instance();
    store.troopHeroPower = 70;
    // Kind 3 is absent, so the fourth number must read 0; kind 9 has no label, so its 99 must not
    // turn up in the list.
    store.soldierPower = {{1, 11}, {2, 22}, {4, 44}, {9, 99}};
    PowerTexts titles = Texts();
    PowerTexts numbers = Texts();
    auto skipped = numbers[1];
    skipped->SetText("untouched");
    // The gap goes into a copy, so numbers[1] still reaches the label left out and can show that
    // it kept its text.
    PowerTexts withGap = numbers;
    withGap[1] = nullptr;

    features::troops::ShowTroopPowers(titles, withGap);

    const char* expected[] = {"70", "untouched", "22", "0", "44"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(titles[static_cast<std::size_t>(i)]->text(), shown[i]) << i;
        EXPECT_EQ(numbers[static_cast<std::size_t>(i)]->text(), expected[i]) << i;
    }
}

}  // namespace
