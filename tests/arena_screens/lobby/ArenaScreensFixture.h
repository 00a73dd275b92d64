/*
 * Prepares the shared arena store, the screen registration and the guide hooks before each test,
 * then offers helpers that turn short row descriptions into table entries. A test normally adds
 * rows with AddArena, picks the player's place with StandAt and shows a screen through OpenWith.
 * While the screen runs, its calls to the guide go through lambdas that read the answers from
 * RecordingGuide and log the actions there, so a test can change an answer between two steps.
 */
#pragma once

// The arena screens over the templates the pack ships: the arena table written by each test, a
// recording guide and helpers that open the lobby and the result screen as their openers do.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arena/screens/ArenaLobbyRegistration.h"
#include "arena/screens/ArenaScreenGuide.h"
#include "features/arena/ArenaInstance.h"
#include "tables/combat/Arena.pb.h"
#include "tests/ui/UIKitFixture.h"

namespace arenascreenstest {

// What the screens asked of the guide, in order, with the answers it gives.
struct RecordingGuide {
    bool step = false;
    std::int32_t talkGroup = 0;
    std::int32_t dialogueGroup = 0;
    bool opens = true;
    bool handMove = false;
    std::int32_t newPlayerId = 0;
    std::vector<std::string> calls;
    std::function<void()> dialogueDone;

    // The hooks capture this, so the object must stay alive and in place for as long as a screen
    // may call them. Questions such as hasStep leave no trace; calls lists actions only. With step
    // false, doNewPlayerGuide still logs "open" but returns false.
    void Install() {
        auto& g = arena::screens::ArenaScreenGuide::Current();
        g.hasStep = [this] { return step; };
        g.talkGroup = [this] { return step ? talkGroup : 0; };
        g.stepDialogue = [this](std::int32_t& group) {
            group = dialogueGroup;
            return step;
        };
        g.doNewPlayerGuide = [this] {
            calls.push_back("open");
            return step && opens;
        };
        g.isHandMove = [this] { return step && handMove; };
        g.handMove = [this] { calls.push_back("hand"); };
        g.showDialogue = [this](std::int32_t group, std::function<void()> done) {
            calls.push_back("dialogue " + std::to_string(group));
            // Kept rather than run, so a test decides when the dialogue ends by calling it.
            dialogueDone = std::move(done);
        };
        g.setTalkTip = [this](bool on) { calls.push_back(on ? "talk tip on" : "talk tip off"); };
        g.newPlayerNowGuideId = [this] { return newPlayerId; };
    }
};

// Tests fill this by position, so changing the order of the fields silently changes the meaning of
// their rows.
struct ArenaRow {
    std::int32_t id;
    std::int32_t order;
    std::int32_t level;
    std::int32_t stage;
    std::int32_t rank = 1;
    std::int32_t grade = 1;
    std::int32_t star = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> rewards = {};
    std::int64_t recomPower = 0;
};

class ArenaScreensFixture : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        arena::screens::ArenaLobbyRegistration::RegisterAll();
        features::ArenaInstance::InstallHooks();
        // The store is a singleton shared by the tests, so it is initialised again for each one.
        store().Init();
        store().hooks().showReward = [](const std::map<std::int32_t, std::int32_t>&) {};
        guide.Install();
        SetRows({{"UIArenaMain", 0, false}, {"UIDuelSettlement", 1, false}});
    }

    static features::ArenaInstance& store() { return features::ArenaInstance::Instance(); }

    void AddArena(const ArenaRow& r) {
        ExcelToProtobuf::Arena row;
        row.set_id(r.id);
        row.set_order(r.order);
        row.set_level(r.level);
        row.set_stage(r.stage);
        row.set_rank(r.rank);
        row.set_grade(r.grade);
        row.set_star(r.star);
        row.set_recom_power(r.recomPower);
        // The icon name carries the id, which lets a test tell from a medal's sprite which row is
        // displayed: id 104 gives "medal_104".
        row.set_level_icon("medal_" + std::to_string(r.id));
        for (auto [item, count] : r.rewards) {
            auto* reward = row.add_rankstar_reward();
            reward->set_id(item);
            reward->set_count(count);
        }
        AddRow("Table_Arena", tables_test::Entry(r.id, row));
    }
    // Sets the next duel, not the rank already held. The held rank is the row one order lower, and
    // at the first order there is none.
    static void StandAt(std::int32_t level, std::int32_t stage) {
        store().SetArenaLevel(level);
        store().SetArenaStage(stage);
    }

    // Opens the screen by name and shows it with the data, as the openers do.
    template <class T>
    std::shared_ptr<T> OpenWith(const std::string& name, const core::BoxedValue& data) {
        auto go = Open(name);
        // These are EXPECT checks because gtest's ASSERT macros cannot be used in a function that
        // returns a value. On failure the result is null and OnShow is skipped.
        EXPECT_TRUE(go) << name;
        auto screen = go ? go->GetComponent<T>() : nullptr;
        EXPECT_TRUE(screen) << name;
        if (screen) screen->OnShow(data);
        return screen;
    }

    // A missing node counts as hidden, and an inactive parent goes unnoticed because activeSelf
    // covers the object alone.
    static bool Shown(const std::shared_ptr<engine::Transform>& t) { return t && t->gameObject()->activeSelf(); }
    // Returns -1 for a missing node, so it matches neither the hidden scale 0 nor the full scale
    // 1.
    static float ScaleOf(const std::shared_ptr<engine::Transform>& t) { return t ? t->localScale().x : -1.0f; }

    RecordingGuide guide;
};

}  // namespace arenascreenstest
