/*
 * Follows server tip notices from the injected message to what the player would see. A notice
 * carries a code and string parameters; the code selects a table row, the parameters are
 * translated where the code calls for it, escaped and put into the row's text, and the result goes
 * out as a toast or as a broadcast that is also queued in TipInstance. The recording tip layer
 * keeps tips, broadcasts and two game events in one list, so their order can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/TipInstance.h"
#include "app/state/GameInstance.h"
#include "core/GameEventID.h"
#include "platform/engine/Debug.h"
#include "protocol/MsgCode.h"
#include "protocol/player.pb.h"
#include "tests/support/AppFixture.h"

namespace {

// Expected directly after each "<" that comes from the server, so "<b>" turns into "<", this
// string and "b>", and is no longer read as a tag.
const std::string kZwsp = "\xE2\x80\x8B";

// Wraps a single argument; the fixed words of a broadcast stay uncoloured.
std::string Colored(const std::string& text) { return "<color=#BEBEFFFF>" + text + "</color>"; }

class GameInstanceTipsTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Rows given a third value, 7 or 8, come out as queued broadcasts in the tests below; 42,
        // 43 and 141, without one, come out as toasts.
        AddTip(42, "tip_gain");
        AddText("tip_gain", "Gain {0} and {1}, {2}");
        AddTip(141, "tip_leave");
        AddText("tip_leave", "Left {0}");
        // This row has no text on purpose: the airdrop notice feeds the city list and shows no
        // tip.
        AddTip(178, "tip_airdrop");
        AddTip(181, "bc_hero", 7);
        AddText("bc_hero", "Hero {0} joins {1}");
        AddTip(182, "bc_took", 8);
        AddText("bc_took", "{0} took {1}");
        AddTip(188, "bc_kingdom", 7);
        AddText("bc_kingdom", "{0} of {1} took {2}");
        AddTip(186, "bc_attack", 7);
        AddText("bc_attack", "{0} is attacked");
        AddTip(208, "bc_npc", 8);
        AddText("bc_npc", "{0} recruits {1}");
        AddTip(43, "tip_one");
        AddText("tip_one", "{0}");
        AddTip(190, "bc_rules", 7);
        AddText("bc_rules", "Player {0} rules");
        AddText("item_gold", "Gold");
        AddText("kd_101", "North");
        AddText("city_pine", "Pinefort");
        AddKingdom(101, "kd_101");
        auto& hooks = game().hooks();
        hooks.heroName = [](std::int32_t id) { return id == 7 ? std::string("Ajax") : std::string("?"); };
        hooks.airdropCities = [this](const std::vector<std::int32_t>& ids) { airdrops = ids; };
        // Events are written to the same list as the tips, which lets one comparison check both
        // content and order.
        core::EventManager::Instance().Subscribe(
            core::AirdropTip, core::MyEventAction<>::FromClosure([this] { tipRoot->shown.push_back("event:31073"); }, this));
        core::EventManager::Instance().Subscribe(
            core::HUD_LeaveCity, core::MyEventAction<>::FromClosure([this] { tipRoot->shown.push_back("event:31054"); }, this));
    }

    static app::GameInstance& game() { return app::GameInstance::Instance(); }

    // Inject runs the handler before it returns, so callers can check the outcome on the next
    // line.
    void Notice(std::int32_t code, const std::vector<std::string>& params) {
        msg::player::TipsNtf ntf;
        ntf.set_code(code);
        for (const auto& p : params) ntf.add_param(p);
        server->Inject(msg::MsgCode::Msg_Player_TipsNtf, ntf);
    }

    // Starts as {-1}, a value no notice here sends, so an empty list from the hook can be told
    // apart from the hook not being called.
    std::vector<std::int32_t> airdrops{-1};
};

TEST_F(GameInstanceTipsTest, AirdropNoticeRefillsTheCityListSilently) {
    // Each parameter is a bracketed list of its own, and they are joined in order: "[3,7]" and
    // "[12]" give 3, 7, 12.
    Notice(178, {"[3,7]", "[12]"});
    EXPECT_EQ(airdrops, (std::vector<std::int32_t>{3, 7, 12}));
    EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"event:31073"}));
}

// "[]" is the server's list of no city: the old list goes and the HUD is told, like for any list.
TEST_F(GameInstanceTipsTest, AirdropNoticeSkipsEmptyPiecesAndStillAnnounces) {
    struct Case {
        std::vector<std::string> params;
        std::vector<std::int32_t> expected;
    };
    for (const auto& c : std::vector<Case>{{{"[]"}, {}},
                                           {{}, {}},
                                           {{"[3,]", "[]", "[,12]", ""}, {3, 12}},
                                           {{"[3,,7]"}, {3, 7}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.params));
        // Put back for each case; otherwise the expected empty list could be left over from the
        // case before.
        airdrops = {-1};
        tipRoot->shown.clear();
        Notice(178, c.params);
        EXPECT_EQ(airdrops, c.expected);
        EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"event:31073"}));
    }
}

TEST_F(GameInstanceTipsTest, AirdropPieceThatIsNoNumberEndsTheHandlerWithTheListReadSoFar) {
    // 3 is read, "x" stops the parsing, and "[12]" is never reached. The hook still receives {3},
    // but the announcing event is not raised.
    Notice(178, {"[3,x]", "[12]"});
    EXPECT_EQ(airdrops, (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(tipRoot->shown.empty());
}

TEST_F(GameInstanceTipsTest, PlainTipFillsItsNumberedPlaceholdersAndKeepsTheRest) {
    // Two values for three placeholders: {2} stays in the text as written.
    Notice(42, {"5", "9"});
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Code:42 - Gain 5 and 9, {2}"}));
    // A toast is shown at once and does not enter the waiting queue.
    EXPECT_TRUE(app::TipInstance::Instance().listTip.empty());
}

TEST_F(GameInstanceTipsTest, LeaveCityTipIsShownAndThenAnnounced) {
    Notice(141, {"Rome"});
    EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"tip:Code:141 - Left Rome", "event:31054"}));
}

TEST_F(GameInstanceTipsTest, CodeWithoutRowShowsNothingAndLogsOneLine) {
    engine::LogCapture log;
    Notice(999, {"1"});
    EXPECT_TRUE(tipRoot->shown.empty());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("999"));
}

TEST_F(GameInstanceTipsTest, BroadcastsRewriteTheirArgumentsAndColourThem) {
    struct Case {
        std::int32_t code;
        std::vector<std::string> params;
        std::string expected;
    };
    // Rewriting depends on the code and the position. For 181 the "7" is a hero id and becomes
    // Ajax; for 182 "item_gold" is a text key and becomes Gold; for 188 the "101" goes through the
    // kingdom row to kd_101 and becomes North. Names such as Bob and Ann pass through unchanged.
    const std::vector<Case> cases = {
        {181, {"7", "Rome"}, "Hero " + Colored("Ajax") + " joins " + Colored("Rome")},
        {182, {"Bob", "item_gold"}, Colored("Bob") + " took " + Colored("Gold")},
        {188, {"101", "Ann", "city_pine"}, Colored("North") + " of " + Colored("Ann") + " took " + Colored("Pinefort")},
        // Markup in a name from the server stays text.
        {190, {"<b>Eve</b><color=red>"}, "Player " + Colored("<" + kZwsp + "b>Eve<" + kZwsp + "/b><" + kZwsp + "color=red>") + " rules"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        tipRoot->shown.clear();
        // The queue outlives a notice, so it is emptied to compare just this case's text.
        app::TipInstance::Instance().listTip.clear();
        Notice(c.code, c.params);
        EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"broadcast:" + c.expected}));
        EXPECT_EQ(std::vector<std::string>(app::TipInstance::Instance().listTip.begin(),
                                           app::TipInstance::Instance().listTip.end()),
                  (std::vector<std::string>{c.expected}));
    }
}

// Text from the server is put in once and never read again as a format or as markup.
TEST_F(GameInstanceTipsTest, ParametersOfAToastAreFilledInOnceAndShownAsText) {
    // "{1}" is put in the place of {0}. A second pass would replace it with the other parameter,
    // so seeing it unchanged proves that there was only one.
    Notice(42, {"{1}", "<b>x</b>"});
    Notice(43, {"{0}{0}"});
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Code:42 - Gain {1} and <" + kZwsp + "b>x<" + kZwsp + "/b>, {2}",
                                                        "Code:43 - {0}{0}"}));

    // Each parameter naming the next one ten times: substituted again, the text would grow tenfold a step.
    std::vector<std::string> nested;
    // Builds six strings, the first being "{1}" ten times and the sixth "{6}" ten times, with
    // "end" as parameter 6. Full expansion would give 10^6 copies of "end", about 3 MB, while a
    // single pass gives the 30 characters of nested[0].
    for (int i = 1; i <= 6; ++i) {
        std::string p;
        for (int n = 0; n < 10; ++n) p += "{" + std::to_string(i) + "}";
        nested.push_back(p);
    }
    nested.push_back("end");
    tipRoot->shown.clear();
    Notice(43, nested);
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Code:43 - " + nested[0]}));

    tipRoot->shown.clear();
    Notice(43, {std::string(100000, 'a')});
    ASSERT_EQ(tipRoot->Tips().size(), 1u);
    // The prefix "Code:43 - " takes 10 of the 4096 characters, leaving 4086 for the parameter.
    EXPECT_EQ(tipRoot->Tips()[0], "Code:43 - " + std::string(4096 - 10, 'a')) << "cut at 4 KiB";
}

// A parameter taken as a text key that has no text comes back as "ErrorKey:" and the server's text.
TEST_F(GameInstanceTipsTest, BroadcastParametersAreEscapedAfterTheirLookUp) {
    const std::string markup = "<size=99>big";
    // The lookup has to see the raw parameter as its key; the escaping is then applied to the
    // result, fallback prefix included.
    const std::string shown = "ErrorKey:<" + kZwsp + "size=99>big";
    struct Case {
        std::int32_t code;
        std::vector<std::string> params;
        std::string expected;
    };
    // Parameters that are not looked up, such as "{1}" for 208 and "<i>" for 188, get no
    // "ErrorKey:" prefix but are still escaped and never substituted.
    const std::vector<Case> cases = {
        {182, {"Bob", markup}, Colored("Bob") + " took " + Colored(shown)},
        {208, {"{1}", markup}, Colored("{1}") + " recruits " + Colored(shown)},
        {186, {markup}, Colored(shown) + " is attacked"},
        {188, {"101", "<i>", markup}, Colored("North") + " of " + Colored("<" + kZwsp + "i>") + " took " + Colored(shown)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        tipRoot->shown.clear();
        app::TipInstance::Instance().listTip.clear();
        Notice(c.code, c.params);
        EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"broadcast:" + c.expected}));
        ASSERT_EQ(app::TipInstance::Instance().listTip.size(), 1u);
        EXPECT_EQ(app::TipInstance::Instance().listTip.front(), c.expected);
    }
}

// With no tip list open nothing takes the queue: it keeps the newest broadcasts only.
TEST_F(GameInstanceTipsTest, BroadcastsWaitingForTheTipListAreCapped) {
    engine::LogCapture log;
    // 5000 has to stay above kMaxWaiting or nothing would be dropped. With a cap of 100, for
    // example, the queue would run from "4900" to "4999".
    for (int i = 0; i < 5000; ++i) Notice(190, {std::to_string(i)});
    const auto& queue = app::TipInstance::Instance().listTip;
    ASSERT_EQ(queue.size(), app::TipInstance::kMaxWaiting);
    EXPECT_EQ(queue.front(), "Player " + Colored(std::to_string(5000 - app::TipInstance::kMaxWaiting)) + " rules");
    EXPECT_EQ(queue.back(), "Player " + Colored("4999") + " rules");
    EXPECT_EQ(log.Entries().size(), 1u) << "one line for the whole burst";

    app::TipInstance::Instance().listTip.clear();
    // The bound is inclusive, so this sends kMaxWaiting + 1 notices, just enough to overflow once
    // and log a second line.
    for (std::size_t i = 0; i <= app::TipInstance::kMaxWaiting; ++i) Notice(190, {"again"});
    EXPECT_EQ(log.Entries().size(), 2u) << "a burst after the queue has emptied is told again";
}

TEST_F(GameInstanceTipsTest, BroadcastMissingItsRewrittenParameterShowsNothing) {
    // Code 181 needs a hero id to rewrite; with no parameter the whole broadcast is dropped, from
    // the screen and the queue alike.
    Notice(181, {});
    Notice(188, {"999", "Ann", "city_pine"});  // no such kingdom
    EXPECT_TRUE(tipRoot->shown.empty());
    EXPECT_TRUE(app::TipInstance::Instance().listTip.empty());
}

TEST_F(GameInstanceTipsTest, ResultCodeTipsGoThroughTheTipsTable) {
    AddTip(7, "err_seven");
    AddText("err_seven", "Not enough gold");
    AddText("tips_recruit_card_not_enough", "You need more {0}");
    game().hooks().itemName = [](std::int32_t id) { return "card " + std::to_string(id); };
    // Tips shown through these calls carry no "Code:" prefix, unlike those that arrive as a
    // notice.
    game().ShowTipError(7);
    {
        // Takes in the log output while a code without a row is tried; the list below confirms
        // that it added no tip.
        engine::LogCapture log;
        game().ShowTipError(8);  // no row: no tip
    }
    // A key without text is still shown, as "ErrorKey:" followed by the key.
    game().ShowTipByLocal("missing_key");
    // The id goes through the itemName hook to "card 55", which fills {0} of the text added above.
    game().ShowTip_ItemNotEnough(55);
    EXPECT_EQ(tipRoot->Tips(),
              (std::vector<std::string>{"Not enough gold", "ErrorKey:missing_key", "You need more card 55"}));
}

}  // namespace
