#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace client {

// The tour's census of the game server's traffic: which request kinds the run sent (and saw
// answered and handled), and which notice kinds it received while a handler was there to take
// them. Each kind is printed once, the first time it is met: "tour: sent ShopBuyReq, answered" once
// its answer came back and its handler took it ("tour: sent GmReq" for a request with no answer of
// its own), "tour: notice CityOwnerNtf handled"; an answer that came with no handler, or whose
// handler failed, prints "tour: sent X, answered (no handler)" or "... (its handler failed)", a
// notice so received "tour: notice X received, no handler" or "... its handler failed", none of
// them met. Main thread only; plain values, no engine or protocol state.
class MessageCensus {
public:
    enum class Role { Request, Notice };
    struct Kind {
        std::int32_t code = 0;
        std::string name;
        Role role = Role::Notice;
        std::int32_t answer = 0;  // Request: the code that answers it; 0: it has no answer of its own
    };
    using Print = std::function<void(const std::string& line)>;

    // The kinds of a protocol given as its messages (code and name): a request is a message named
    // ...Req, a notice one named ...Ntf, leaving out the servers' own S2S... messages. A request is
    // answered by its ...Ack where the protocol has one, or by the notice the game's handlers wait
    // for instead (a hero's requests by the pushed HeroNtf); otherwise it has no answer.
    static std::vector<Kind> FromMessages(const std::vector<std::pair<std::int32_t, std::string>>& messages);

    MessageCensus(std::vector<Kind> kinds, Print print);

    // A receive callback was registered under the code (kept to tell the notices no handler waited for).
    void Registered(std::int32_t code);
    // How a received message's delivery went: no callback under its code, each callback served, or
    // one failed (a notice or an answer so delivered is not met).
    enum class Delivery { NoHandler, Handled, Failed };
    // A request was queued on the connection. `key` is what it names that its answer carries back
    // (MessageCensusKey.h: the hero, the chat line); empty when the answer carries nothing of it.
    void Sent(std::int32_t code, std::string key = {});
    // A received message was dispatched; `keys`, every request key it answers. An answer that
    // carries keys answers the oldest request waiting for it whose key is among them; one that
    // carries none answers a request only while that request alone waits for it (with several
    // waiting it cannot tell which, and answers none, taking the place of the oldest).
    void Dispatched(std::int32_t code, Delivery delivery, const std::vector<std::string>& keys = {});
    // Requests sent and waiting for an answer, kept at most; past that the oldest is forgotten.
    static constexpr std::size_t kMaxWaiting = 4096;

    // The answers to requests of the kind handled so far (a run waits on the one its press brings).
    std::size_t HandledAnswers(std::string_view name) const;

    // What a run waits on before its next press: the requests still waiting for their answers.
    // `now` stamps the requests sent from then on (the run's frame); a mark names the requests sent
    // so far, those sent later lying above it.
    void SetNow(long long now) { now_ = now; }
    std::uint64_t Mark() const { return sent_; }
    // Whether a request sent above mark `after` and at or below mark `upTo` still waits, leaving
    // out those given up.
    bool Awaits(std::uint64_t after, std::uint64_t upTo) const;
    // Gives up on the requests still waiting that were sent before `sentBefore`: they hold nothing
    // up any more, though an answer that still comes answers them. The kinds newly given up, by name.
    std::vector<std::string> GiveUp(long long sentBefore);

    struct Summary {
        std::size_t requests = 0, requestsMet = 0;
        std::size_t notices = 0, noticesMet = 0;
        std::vector<std::string> unsent;        // request kinds never sent
        std::vector<std::string> unanswered;    // sent, and the answer never came
        std::vector<std::string> unhandled;     // sent and answered, but no answer was handled without failure
        std::vector<std::string> unmetNotices;  // never received while a handler was registered
        std::size_t unmetWithoutCallback = 0;   // of those, how many had no callback registered in the run
    };
    // Kinds in code order.
    Summary Summarise() const;

private:
    struct State {
        Kind kind;
        bool sent = false;
        bool answered = false;    // Request: an answer came, handled or not
        bool met = false;         // Request: an answer was handled; Notice: received while handled
        bool unhandled = false;   // received (or answered) without a handler or with a failure (printed once)
        bool registered = false;
        std::size_t handledAnswers = 0;
    };
    struct Waiting {
        std::int32_t code;
        std::string key;
        std::uint64_t serial = 0;  // its mark
        long long sentAt = 0;
        bool givenUp = false;
    };
    std::map<std::int32_t, State> kinds_;
    // Answer code -> the requests sent and waiting for it, oldest first.
    std::map<std::int32_t, std::deque<Waiting>> waiting_;
    std::size_t waitingCount_ = 0;
    std::size_t awaited_ = 0;  // of those, the ones not given up
    std::uint64_t sent_ = 0;   // requests sent that wait for an answer, so far
    long long now_ = 0;
    Print print_;
    // Takes a waiting request out of its queue.
    void Forget(std::deque<Waiting>& queue, std::deque<Waiting>::iterator it);
    void Answered(State& state, Delivery delivery);
};

}  // namespace client
