#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "features/arena/ArenaInstance.h"
#include "features/cityservices/BtnUnlockInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "tables/combat/Arena.pb.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::cityservices::BtnUnlockInstance;
using State = BtnUnlockInstance::BtnState;
using Scale = BtnUnlockInstance::Scale;

// The HUD's side of a pass, kept as plain records: each button's active flag and scale, applied
// from the rule's answers as the button list applies them.
class BtnUnlockInstanceTest : public testsupport::AppFixture {
protected:
    struct Button {
        bool active = true;
        float scale = 1.0f;
    };

    void SetUp() override {
        AppFixture::SetUp();
        store().hooks().arenaOrder = [this] { return arenaOrder; };
        store().hooks().chapterTaskFinished = [this](std::int32_t id) { return finished.count(id) != 0; };
    }
    void AddButton(std::int32_t id, std::int32_t type, std::int32_t param, std::int32_t fly) {
        ExcelToProtobuf::Guide_button_path row;
        row.set_id(id);
        row.set_unlock_type(type);
        row.set_unlock_param(param);
        row.set_is_fly(fly);
        AddRow("Table_Guide_button_path", tables_test::Entry(id, row));
    }
    static BtnUnlockInstance& store() { return BtnUnlockInstance::Instance(); }

    // One pass over the nine buttons; the picked id.
    std::int32_t Pass() {
        std::int32_t picked = 0;
        for (std::int32_t id : BtnUnlockInstance::kButtons) {
            Button& b = buttons[id];
            const auto step = store().PassRule(id, b.scale, picked);
            switch (step.scale) {
                case Scale::None: break;
                case Scale::One: b.scale = 1.0f; break;
                case Scale::GrowFromZero: b.scale = 1.0f; grown.push_back(id); break;
                case Scale::Zero: b.scale = 0.0f; break;
            }
            b.active = step.active;
        }
        return picked;
    }
    State StateOf(std::int32_t id) const { return store().DicBtnState.at(id); }

    std::int32_t arenaOrder = 0;
    std::set<std::int32_t> finished;
    std::map<std::int32_t, Button> buttons;
    std::vector<std::int32_t> grown;
};

TEST_F(BtnUnlockInstanceTest, EachRuleAndAnyOtherTypeNeverUnlocks) {
    struct Case {
        std::int32_t type, param;
        bool met;
    };
    arenaOrder = 3;
    app::PlayerInfoInstance::Instance().FamilyLevel = 5;
    finished = {900};
    const Case cases[] = {{1, 3, true}, {1, 4, false}, {2, 5, true}, {2, 6, false},
                          {3, 900, true}, {3, 901, false}, {0, 0, false}, {4, 0, false}};
    for (const Case& c : cases) {
        ExcelToProtobuf::Guide_button_path row;
        row.set_unlock_type(c.type);
        row.set_unlock_param(c.param);
        EXPECT_EQ(store().RuleMet(row), c.met) << c.type << "/" << c.param;
    }
    // The default hooks: arena order 0, no chapter task finished.
    platform::StateRegistry::ResetAll();
    ExcelToProtobuf::Guide_button_path row;
    row.set_unlock_type(1);
    EXPECT_TRUE(store().RuleMet(row));  // order 0 reaches 0
    row.set_unlock_param(1);
    EXPECT_FALSE(store().RuleMet(row));
    row.set_unlock_type(3);
    EXPECT_FALSE(store().RuleMet(row));
}

TEST_F(BtnUnlockInstanceTest, TheFirstPassAnnouncesNothingThenNewButtonsAreAnnouncedOneAtATime) {
    app::PlayerInfoInstance::Instance().FamilyLevel = 1;
    // Clan level 1 opens the fly buttons at once; 2005 and 2004 (fly) and 2009 (no fly) need level 2;
    // 2010 has a type that never unlocks; 2012 has no row (hidden and Locked).
    for (std::int32_t id : BtnUnlockInstance::kButtons) {
        if (id == 2012) continue;
        const std::int32_t later = (id == 2005 || id == 2004 || id == 2009) ? 2 : 1;
        AddButton(id, id == 2010 ? 9 : 2, later, id == 2009 ? 0 : 1);
    }

    EXPECT_EQ(Pass(), 0);  // first pass: the available fly buttons simply show
    for (std::int32_t id : {2002, 2011, 2008, 2013}) EXPECT_EQ(StateOf(id), State::Unlock) << id;
    for (std::int32_t id : {2005, 2004, 2009, 2010, 2012}) {
        EXPECT_EQ(StateOf(id), State::Locked) << id;
        EXPECT_FALSE(buttons[id].active) << id;
    }

    app::PlayerInfoInstance::Instance().FamilyLevel = 2;
    EXPECT_EQ(Pass(), 2005);  // the first of the two in the table's order
    EXPECT_EQ(StateOf(2005), State::Unlocking);
    EXPECT_TRUE(buttons[2005].active);
    EXPECT_EQ(buttons[2005].scale, 0.0f);
    EXPECT_EQ(StateOf(2004), State::Locked);
    EXPECT_FALSE(buttons[2004].active);
    EXPECT_EQ(StateOf(2009), State::Unlock);  // no announcement for it
    EXPECT_TRUE(buttons[2009].active);

    grown.clear();
    EXPECT_EQ(Pass(), 2004);  // after the pop-up: 2005 grows in, 2004 is announced
    EXPECT_EQ(StateOf(2005), State::Unlock);
    EXPECT_EQ(grown, (std::vector<std::int32_t>{2005}));
    EXPECT_EQ(StateOf(2004), State::Unlocking);

    EXPECT_EQ(Pass(), 0);
    EXPECT_EQ(StateOf(2004), State::Unlock);

    // Falling back locks it; meeting the rule again announces it again.
    app::PlayerInfoInstance::Instance().FamilyLevel = 1;
    Pass();
    EXPECT_EQ(StateOf(2005), State::Locked);
    app::PlayerInfoInstance::Instance().FamilyLevel = 2;
    EXPECT_EQ(Pass(), 2005);
    EXPECT_EQ(store().DicBtnState.size(), BtnUnlockInstance::kButtons.size());
    // Entries keep the order in which the first pass added them.
    std::vector<std::int32_t> order;
    for (const auto& [id, state] : store().DicBtnState) order.push_back(id);
    EXPECT_EQ(order, std::vector<std::int32_t>(BtnUnlockInstance::kButtons.begin(), BtnUnlockInstance::kButtons.end()));
}

TEST_F(BtnUnlockInstanceTest, AShownButtonIsSetAtOnceAndAHiddenOneGrowsFromZero) {
    app::PlayerInfoInstance::Instance().FamilyLevel = 1;
    AddButton(2002, 2, 1, 0);
    std::int32_t picked = 0;
    EXPECT_EQ(store().PassRule(2002, 0.4f, picked).scale, Scale::One);
    EXPECT_EQ(store().PassRule(2002, 0.0f, picked).scale, Scale::GrowFromZero);
    EXPECT_EQ(picked, 0);
    // Met but waiting behind another announcement: hidden again, still Locked.
    AddButton(2005, 2, 1, 1);
    store().DicBtnState.insert_or_assign(2005, State::Locked);
    picked = 2002;
    const auto step = store().PassRule(2005, 1.0f, picked);
    EXPECT_EQ(step.state, State::Locked);
    EXPECT_FALSE(step.active);
    EXPECT_EQ(picked, 2002);
}

}  // namespace

// Without replaced hooks the rules read the arena store's current row and the chapter-task store.
TEST_F(BtnUnlockInstanceTest, TheDefaultHooksReadTheArenaAndChapterTaskStores) {
    const BtnUnlockInstance::Hooks hooks;
    EXPECT_EQ(hooks.arenaOrder(), 0);  // no current arena row
    EXPECT_FALSE(hooks.chapterTaskFinished(7));

    auto row = std::make_shared<ExcelToProtobuf::Arena>();
    row->set_order(3);
    features::ArenaInstance::Instance().NowArena = row;
    auto& chapters = features::ChapterTaskInstance::Instance();
    chapters.FinishTasks[7] = true;
    chapters.FinishTasks[8] = false;
    EXPECT_EQ(hooks.arenaOrder(), 3);
    EXPECT_TRUE(hooks.chapterTaskFinished(7));
    EXPECT_FALSE(hooks.chapterTaskFinished(8));  // recorded but not finished
    EXPECT_FALSE(hooks.chapterTaskFinished(9));
}
