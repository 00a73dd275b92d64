#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/runs/support/MessageCensus.h"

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

// Requests that share an answer: each answer answers the oldest request still waiting, so a request
// the server never answers stays unanswered however many answers its sharers get; an answer with no
// request waiting answers none.
TEST(MessageCensusTest, OneAnswerAnswersOneWaitingRequest) {
    std::vector<std::string> lines;
    MessageCensus census(MessageCensus::FromMessages(kMessages), [&lines](const std::string& line) { lines.push_back(line); });
    census.Dispatched(1302, Delivery::Handled);  // pushed unasked: answers nothing later sent
    census.Sent(1303);
    census.Sent(1303);
    census.Sent(1301);
    census.Dispatched(1302, Delivery::Handled);
    census.Dispatched(1302, Delivery::Handled);
    EXPECT_EQ(lines, (std::vector<std::string>{"tour: notice HeroNtf handled", "tour: sent HeroStarLevelUpReq, answered"}));
    EXPECT_EQ(census.Summarise().unanswered, std::vector<std::string>{"HeroLevelUpReq"});
    census.Dispatched(1302, Delivery::Handled);
    EXPECT_EQ(lines.back(), "tour: sent HeroLevelUpReq, answered");
    EXPECT_TRUE(census.Summarise().unanswered.empty());

    // Of two requests of one kind, the second waits for an answer of its own.
    census.Sent(1738);
    census.Sent(1738);
    census.Dispatched(1739, Delivery::Handled);
    census.Dispatched(1739, Delivery::Handled);
    census.Dispatched(1739, Delivery::Handled);  // a third answer with none waiting
    EXPECT_EQ(lines.back(), "tour: sent ShopBuyReq, answered");
}

// A notice whose handler failed was received but not met; its answer still answers a request.
TEST(MessageCensusTest, ANoticeWhoseHandlerFailedIsNotMet) {
    std::vector<std::string> lines;
    MessageCensus census(MessageCensus::FromMessages(kMessages), [&lines](const std::string& line) { lines.push_back(line); });
    census.Sent(1303);
    census.Dispatched(1302, Delivery::Failed);
    census.Dispatched(1302, Delivery::Failed);
    census.Dispatched(5040, Delivery::Failed);
    EXPECT_EQ(lines, (std::vector<std::string>{"tour: sent HeroStarLevelUpReq, answered (its handler failed)",
                                               "tour: notice HeroNtf received, its handler failed",
                                               "tour: notice CityOwnerNtf received, its handler failed"}));
    const auto summary = census.Summarise();
    EXPECT_EQ(summary.noticesMet, 0u);
    EXPECT_EQ(summary.unmetNotices, (std::vector<std::string>{"HeroNtf", "CityOwnerNtf"}));
    EXPECT_EQ(summary.unmetWithoutCallback, 0u);
    census.Dispatched(1302, Delivery::Handled);
    EXPECT_EQ(lines.back(), "tour: notice HeroNtf handled");
}

}  // namespace
