#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "client/runs/support/MessageCensus.h"
#include "client/runs/support/MessageCensusKey.h"
#include "protocol/chat.pb.h"
#include "protocol/player.pb.h"
#include "protocol/troop.pb.h"

namespace {

using client::MessageCensus;
using Role = MessageCensus::Role;
using Delivery = MessageCensus::Delivery;

// A protocol in small: an acknowledged request, a request answered by a pushed notice, one with no
// answer of its own, a server's own request, an answer and two notices.
const std::vector<std::pair<std::int32_t, std::string>> kMessages = {
    {1301, "HeroLevelUpReq"}, {1302, "HeroNtf"}, {1303, "HeroStarLevelUpReq"}, {1738, "ShopBuyReq"}, {1739, "ShopBuyAck"},
    {1740, "SellItemReq"},  {1741, "SellItemAck"},        {3002, "GmReq"},       {4503, "S2SForwardGmReq"},
    {5040, "CityOwnerNtf"},
};

TEST(MessageCensusTest, KindsComeFromTheNamesAndRequestsPairWithTheirAnswers) {
    const auto kinds = MessageCensus::FromMessages(kMessages);
    std::vector<std::string> names;
    for (const auto& kind : kinds) names.push_back(kind.name + (kind.role == Role::Request ? "?" : "!") + std::to_string(kind.answer));
    // Acks are answers, not kinds of their own; the servers' own S2S messages are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"HeroLevelUpReq?1302", "HeroNtf!0", "HeroStarLevelUpReq?1302", "ShopBuyReq?1739", "SellItemReq?1741",
                                               "GmReq?0", "CityOwnerNtf!0"}));
}

TEST(MessageCensusTest, CountsWhatWasSentAndAnsweredAndTheNoticesHandledPrintingEachKindOnce) {
    std::vector<std::string> lines;
    MessageCensus census(MessageCensus::FromMessages(kMessages), [&lines](const std::string& line) { lines.push_back(line); });
    // An answer before any request, and a code outside the protocol, count for nothing.
    census.Dispatched(1739, Delivery::Handled);
    census.Dispatched(9999, Delivery::Handled);
    census.Sent(9999);
    census.Sent(1738);
    census.Sent(1738);
    census.Dispatched(1739, Delivery::Handled);
    census.Dispatched(1739, Delivery::Handled);
    census.Sent(1740);        // never answered
    census.Sent(3002);        // met once sent
    census.Sent(3002);
    census.Sent(1303);        // answered by the pushed hero, which is a notice handled too
    census.Dispatched(1302, Delivery::Handled);
    census.Dispatched(5040, Delivery::NoHandler);  // received while nothing was registered: not met
    census.Dispatched(5040, Delivery::NoHandler);
    EXPECT_EQ(lines, (std::vector<std::string>{"tour: sent ShopBuyReq, answered", "tour: sent GmReq",
                                               "tour: sent HeroStarLevelUpReq, answered", "tour: notice HeroNtf handled",
                                               "tour: notice CityOwnerNtf received, no handler"}));
    auto summary = census.Summarise();
    EXPECT_EQ(summary.requests, 5u);
    EXPECT_EQ(summary.requestsMet, 3u);
    EXPECT_EQ(summary.unsent, std::vector<std::string>{"HeroLevelUpReq"});
    EXPECT_EQ(summary.unanswered, std::vector<std::string>{"SellItemReq"});
    EXPECT_EQ(summary.notices, 2u);
    EXPECT_EQ(summary.noticesMet, 1u);
    EXPECT_EQ(summary.unmetNotices, std::vector<std::string>{"CityOwnerNtf"});
    EXPECT_EQ(summary.unmetWithoutCallback, 1u);

    // Once its handler is registered the notice is met, and printed then.
    lines.clear();
    census.Registered(5040);
    census.Dispatched(5040, Delivery::Handled);
    EXPECT_EQ(lines, std::vector<std::string>{"tour: notice CityOwnerNtf handled"});
    summary = census.Summarise();
    EXPECT_EQ(summary.noticesMet, 2u);
    EXPECT_TRUE(summary.unmetNotices.empty());
}

TEST(MessageCensusTest, KindsNeverMetAreListedAndACallbackRegisteredIsNoted) {
    MessageCensus census(MessageCensus::FromMessages(kMessages), [](const std::string&) {});
    census.Registered(1302);
    const auto summary = census.Summarise();
    EXPECT_EQ(summary.requestsMet, 0u);
    EXPECT_EQ(summary.unsent, (std::vector<std::string>{"HeroLevelUpReq", "HeroStarLevelUpReq", "ShopBuyReq", "SellItemReq", "GmReq"}));
    EXPECT_EQ(summary.unmetNotices, (std::vector<std::string>{"HeroNtf", "CityOwnerNtf"}));
    EXPECT_EQ(summary.unmetWithoutCallback, 1u);  // CityOwnerNtf; HeroNtf's handler was there
}

// Requests that share an answer: each answer answers the oldest request still waiting that named
// the same, so a request the server never answers stays unanswered however many answers its
// sharers get; an answer with no request waiting answers none.
TEST(MessageCensusTest, OneAnswerAnswersOneWaitingRequest) {
    std::vector<std::string> lines;
    MessageCensus census(MessageCensus::FromMessages(kMessages), [&lines](const std::string& line) { lines.push_back(line); });
    census.Dispatched(1302, Delivery::Handled, {"hero 1"});  // pushed unasked: answers nothing later sent
    census.Sent(1303, "hero 1");
    census.Sent(1303, "hero 1");
    census.Sent(1301, "hero 1");
    census.Dispatched(1302, Delivery::Handled, {"hero 1"});
    census.Dispatched(1302, Delivery::Handled, {"hero 1"});
    EXPECT_EQ(lines, (std::vector<std::string>{"tour: notice HeroNtf handled", "tour: sent HeroStarLevelUpReq, answered"}));
    EXPECT_EQ(census.Summarise().unanswered, std::vector<std::string>{"HeroLevelUpReq"});
    census.Dispatched(1302, Delivery::Handled, {"hero 1"});
    EXPECT_EQ(lines.back(), "tour: sent HeroLevelUpReq, answered");
    EXPECT_TRUE(census.Summarise().unanswered.empty());
}

// A notice whose handler failed was received but not met; so is a request whose answer came with
// no handler, or with one that failed, until an answer is handled.
TEST(MessageCensusTest, ANoticeOrAnAnswerNotHandledIsNotMet) {
    std::vector<std::string> lines;
    MessageCensus census(MessageCensus::FromMessages(kMessages), [&lines](const std::string& line) { lines.push_back(line); });
    census.Sent(1303);
    census.Dispatched(1302, Delivery::Failed);
    census.Dispatched(1302, Delivery::Failed);
    census.Dispatched(5040, Delivery::Failed);
    census.Sent(1738);
    census.Dispatched(1739, Delivery::NoHandler);
    census.Sent(1740);
    census.Dispatched(1741, Delivery::Failed);
    census.Sent(1740);
    census.Dispatched(1741, Delivery::NoHandler);  // printed once
    EXPECT_EQ(lines, (std::vector<std::string>{"tour: sent HeroStarLevelUpReq, answered (its handler failed)",
                                               "tour: notice HeroNtf received, its handler failed",
                                               "tour: notice CityOwnerNtf received, its handler failed",
                                               "tour: sent ShopBuyReq, answered (no handler)",
                                               "tour: sent SellItemReq, answered (its handler failed)"}));
    auto summary = census.Summarise();
    EXPECT_EQ(summary.requestsMet, 0u);
    EXPECT_TRUE(summary.unanswered.empty());
    EXPECT_EQ(summary.unhandled, (std::vector<std::string>{"HeroStarLevelUpReq", "ShopBuyReq", "SellItemReq"}));
    EXPECT_EQ(census.HandledAnswers("ShopBuyReq"), 0u);
    EXPECT_EQ(summary.noticesMet, 0u);
    EXPECT_EQ(summary.unmetNotices, (std::vector<std::string>{"HeroNtf", "CityOwnerNtf"}));
    EXPECT_EQ(summary.unmetWithoutCallback, 0u);
    // A later answer that is handled meets the kind.
    lines.clear();
    census.Sent(1738);
    census.Dispatched(1739, Delivery::Handled);
    census.Sent(1303);
    census.Dispatched(1302, Delivery::Handled);
    EXPECT_EQ(lines, (std::vector<std::string>{"tour: sent ShopBuyReq, answered", "tour: sent HeroStarLevelUpReq, answered",
                                               "tour: notice HeroNtf handled"}));
    summary = census.Summarise();
    EXPECT_EQ(summary.requestsMet, 2u);
    EXPECT_EQ(summary.unhandled, std::vector<std::string>{"SellItemReq"});
    EXPECT_EQ(census.HandledAnswers("ShopBuyReq"), 1u);
}

// An answer that carries what its request named answers only a request that named the same: a
// hero pushed for another hero, another player's chat line, answers nothing. One that carries
// nothing answers a request only while that request alone waits for it.
TEST(MessageCensusTest, AnAnswerAnswersTheRequestItNames) {
    std::vector<std::string> lines;
    MessageCensus census(MessageCensus::FromMessages(kMessages), [&lines](const std::string& line) { lines.push_back(line); });
    census.Sent(1303, "hero 10103");
    census.Dispatched(1302, Delivery::Handled, {"hero 10101"});  // a troop edit's push of another hero
    census.Dispatched(1302, Delivery::Handled, {"hero 10102"});
    EXPECT_EQ(lines, std::vector<std::string>{"tour: notice HeroNtf handled"});
    EXPECT_EQ(census.Summarise().unanswered, std::vector<std::string>{"HeroStarLevelUpReq"});
    // Of two waiting, the answer goes to the one it names, whichever was sent first.
    census.Sent(1301, "hero 10101");
    census.Dispatched(1302, Delivery::Handled, {"hero 10101"});
    EXPECT_EQ(lines.back(), "tour: sent HeroLevelUpReq, answered");
    EXPECT_EQ(census.Summarise().unanswered, std::vector<std::string>{"HeroStarLevelUpReq"});
    census.Dispatched(1302, Delivery::Handled, {"hero 10103"});
    EXPECT_EQ(lines.back(), "tour: sent HeroStarLevelUpReq, answered");

    // Two requests of one kind that carry nothing back: the first answer cannot tell which it is,
    // the second answers the one left.
    lines.clear();
    census.Sent(1738);
    census.Sent(1738);
    census.Dispatched(1739, Delivery::Handled);
    EXPECT_TRUE(lines.empty());
    census.Dispatched(1739, Delivery::Handled);
    EXPECT_EQ(lines, std::vector<std::string>{"tour: sent ShopBuyReq, answered"});
    census.Dispatched(1739, Delivery::Handled);  // none waits
    EXPECT_EQ(census.Summarise().requestsMet, 3u);
}

// The keys pair a request with the answer that carries what it named: a hero's strip with the
// hero's push that shows the slot bare, not with another hero's, nor with one that still shows the
// slot worn (a later wear's answer); the player's own chat line with its echo, not another
// player's line of the same text; a message that carries nothing has no key.
TEST(MessageCensusTest, KeysPairARequestWithTheAnswerThatNamesWhatItNamed) {
    using client::MessageCensusAnswerKeys;
    using client::MessageCensusRequestKey;
    constexpr std::int64_t kOwn = 10002;
    const auto answers = [](const google::protobuf::Message& request, const google::protobuf::Message& answer) {
        const auto keys = MessageCensusAnswerKeys(answer);
        return std::find(keys.begin(), keys.end(), MessageCensusRequestKey(request, kOwn)) != keys.end();
    };
    msg::troop::StripEquipReq strip;
    strip.set_heroid(10103);
    strip.set_position(22);
    msg::troop::WearEquipReq wear;
    wear.set_heroid(10103);
    wear.set_position(23);
    wear.set_itemuid(7);
    msg::troop::HeroLevelUpReq level;
    level.set_heroid(10103);
    msg::troop::HeroNtf stripped, stillWorn, other;
    stripped.mutable_hero()->set_cfgid(10103);
    auto* shoes = stripped.mutable_hero()->add_equips();
    shoes->set_uid(7);
    shoes->mutable_equipinfo()->set_position(23);
    stillWorn = stripped;
    auto* kept = stillWorn.mutable_hero()->add_equips();
    kept->set_uid(5);
    kept->mutable_equipinfo()->set_position(22);
    other.mutable_hero()->set_cfgid(10101);
    EXPECT_TRUE(answers(strip, stripped));
    EXPECT_FALSE(answers(strip, stillWorn));
    EXPECT_FALSE(answers(strip, other));
    EXPECT_TRUE(answers(wear, stripped));
    EXPECT_TRUE(answers(wear, stillWorn));
    EXPECT_FALSE(answers(wear, other));
    EXPECT_TRUE(answers(level, stillWorn));
    EXPECT_FALSE(answers(level, other));

    msg::chat::ChatReq said;
    said.set_channel(1);
    said.set_msg("hello");
    msg::chat::ChatNtf echo, foreign, elsewhere;
    for (auto* line : {&echo, &foreign, &elsewhere}) {
        line->mutable_chatinfo()->set_channel(1);
        line->mutable_chatinfo()->set_msg("hello");
        line->mutable_chatinfo()->set_senderrid(kOwn);
    }
    foreign.mutable_chatinfo()->set_senderrid(10003);
    elsewhere.mutable_chatinfo()->set_channel(0);
    EXPECT_TRUE(answers(said, echo));
    EXPECT_FALSE(answers(said, foreign));
    EXPECT_FALSE(answers(said, elsewhere));

    msg::player::ChangePlayerNameReq rename;
    rename.set_name("New name");
    msg::player::PlayerBasicNtf basic;
    basic.set_playername("New name");
    EXPECT_TRUE(answers(rename, basic));
    EXPECT_EQ(MessageCensusRequestKey(msg::player::FamilyInfoReq{}, kOwn), "");
    EXPECT_TRUE(MessageCensusAnswerKeys(msg::chat::ChatListNtf{}).empty());

    // Through the census: a wear's answer that still shows the slot worn leaves the strip waiting,
    // another player's line answers nothing, the echo answers the request.
    std::vector<std::string> lines;
    MessageCensus census(MessageCensus::FromMessages({{1302, "HeroNtf"}, {1305, "WearEquipReq"}, {1306, "StripEquipReq"},
                                                      {2401, "ChatReq"}, {2403, "ChatNtf"}}),
                         [&lines](const std::string& line) { lines.push_back(line); });
    census.Sent(1306, MessageCensusRequestKey(strip, kOwn));
    census.Sent(1305, MessageCensusRequestKey(wear, kOwn));
    census.Dispatched(1302, Delivery::Handled, MessageCensusAnswerKeys(stillWorn));
    EXPECT_EQ(census.HandledAnswers("WearEquipReq"), 1u);
    EXPECT_EQ(census.Summarise().unanswered, std::vector<std::string>{"StripEquipReq"});
    census.Sent(2401, MessageCensusRequestKey(said, kOwn));
    census.Dispatched(2403, Delivery::Handled, MessageCensusAnswerKeys(foreign));
    EXPECT_EQ(census.Summarise().unanswered, (std::vector<std::string>{"StripEquipReq", "ChatReq"}));
    census.Dispatched(2403, Delivery::Handled, MessageCensusAnswerKeys(echo));
    EXPECT_EQ(census.HandledAnswers("ChatReq"), 1u);
}

// What a press waits on: the requests sent up to its mark that still wait for an answer. A later
// request does not hold it up, an answer (or, for a keyed one, the answer naming it) lets it go,
// a request that is given up holds nothing up though its late answer still answers it, and a
// request with no answer of its own never waits.
TEST(MessageCensusTest, APressWaitsForTheRequestsSentBeforeItUntilAnsweredOrGivenUp) {
    std::vector<std::string> lines;
    MessageCensus census(MessageCensus::FromMessages(kMessages), [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(census.Awaits(0, census.Mark()));
    census.SetNow(10);
    census.Sent(3002);  // no answer of its own
    EXPECT_FALSE(census.Awaits(0, census.Mark()));
    census.Sent(1303, "hero 1");
    const auto press = census.Mark();
    census.SetNow(11);
    census.Sent(1738);  // after the press's mark
    EXPECT_TRUE(census.Awaits(0, press));
    EXPECT_TRUE(census.Awaits(press, census.Mark()));
    EXPECT_FALSE(census.Awaits(press, press));
    census.Dispatched(1302, Delivery::Handled, {"hero 2"});  // another hero's push
    EXPECT_TRUE(census.Awaits(0, press));
    census.Dispatched(1302, Delivery::Handled, {"hero 1"});
    EXPECT_FALSE(census.Awaits(0, press));
    EXPECT_TRUE(census.Awaits(0, census.Mark()));  // the later one still waits

    // Given up: by the frame it was sent in, each kind named once.
    census.SetNow(12);
    census.Sent(1738);
    census.Sent(1740);
    EXPECT_TRUE(census.GiveUp(11).empty());  // none was sent before frame 11 that still waits
    EXPECT_EQ(census.GiveUp(12), std::vector<std::string>{"ShopBuyReq"});
    EXPECT_TRUE(census.Awaits(0, census.Mark()));  // those sent in frame 12
    EXPECT_EQ(census.GiveUp(13), (std::vector<std::string>{"ShopBuyReq", "SellItemReq"}));
    EXPECT_FALSE(census.Awaits(0, census.Mark()));
    EXPECT_TRUE(census.GiveUp(100).empty());
    // A late answer still answers what was given up.
    census.Dispatched(1741, Delivery::Handled);
    EXPECT_EQ(lines.back(), "tour: sent SellItemReq, answered");
    EXPECT_EQ(census.Summarise().unanswered, std::vector<std::string>{"ShopBuyReq"});
    census.Sent(1740);
    EXPECT_TRUE(census.Awaits(0, census.Mark()));
}

}  // namespace
