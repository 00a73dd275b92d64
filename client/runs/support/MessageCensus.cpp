/*
 * Matches the requests a run sends with the answers that come back, and records for each message
 * kind how far it got. Sent puts a request into the queue of the answer code it waits for, and
 * Dispatched takes one out again through Forget and passes the outcome to Answered. A dispatched
 * code can be an answer and a notice at once, so Dispatched handles both roles in turn. The
 * counters must follow the queues exactly: waitingCount_ covers every queued request, awaited_
 * leaves out those given up.
 */
#include "client/runs/support/MessageCensus.h"

#include <algorithm>
#include <string_view>

namespace client {
namespace {

// The size test has to come first: with a tail longer than s the subtraction would wrap around and
// substr would throw.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Requests with no acknowledgement of their own that a pushed notice answers, as the game's
// handlers wait for it: a hero's level, stars and equipment come back in its HeroNtf, a troop's
// detail in TroopDetailInfoNtf, a chat line as the server's echo, a new name in PlayerBasicNtf.
constexpr std::pair<std::string_view, std::string_view> kAnsweredByNotice[] = {
    {"HeroLevelUpReq", "HeroNtf"},         {"HeroStarLevelUpReq", "HeroNtf"},
    {"WearEquipReq", "HeroNtf"},           {"StripEquipReq", "HeroNtf"},
    {"TroopDetailInfoReq", "TroopDetailInfoNtf"}, {"ChatReq", "ChatNtf"},
    {"ChangePlayerNameReq", "PlayerBasicNtf"},
};

}  // namespace

// Codes are looked up by name, and where a name occurs twice the first code is kept. "ShopBuyReq"
// loses its last three letters and is looked up as "ShopBuyAck"; a name the protocol lacks gives
// 0, which Sent reads as a request with no answer. An entry in kAnsweredByNotice replaces whatever
// the Ack lookup found, even with 0 when the notice is absent.
std::vector<MessageCensus::Kind> MessageCensus::FromMessages(const std::vector<std::pair<std::int32_t, std::string>>& messages) {
    std::map<std::string, std::int32_t, std::less<>> byName;
    for (const auto& [code, name] : messages) byName.emplace(name, code);
    const auto codeOf = [&byName](std::string_view name) {
        const auto it = byName.find(name);
        return it == byName.end() ? 0 : it->second;
    };
    std::vector<Kind> kinds;
    for (const auto& [code, name] : messages) {
        if (name.rfind("S2S", 0) == 0) continue;
        Kind kind;
        kind.code = code;
        kind.name = name;
        if (EndsWith(name, "Req")) {
            kind.role = Role::Request;
            kind.answer = codeOf(name.substr(0, name.size() - 3) + "Ack");
            for (const auto& [request, notice] : kAnsweredByNotice) {
                if (request == name) kind.answer = codeOf(notice);
            }
        } else if (EndsWith(name, "Ntf")) {
            kind.role = Role::Notice;
        } else {
            continue;
        }
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

MessageCensus::MessageCensus(std::vector<Kind> kinds, Print print) : print_(std::move(print)) {
    for (auto& kind : kinds) {
        // Each kind is filed under its own code, so a later kind with the same code replaces the
        // earlier one.
        const std::int32_t code = kind.code;
        kinds_[code].kind = std::move(kind);
    }
}

void MessageCensus::Registered(std::int32_t code) {
    if (auto it = kinds_.find(code); it != kinds_.end()) it->second.registered = true;
}

void MessageCensus::Sent(std::int32_t code, std::string key) {
    auto it = kinds_.find(code);
    if (it == kinds_.end() || it->second.kind.role != Role::Request) return;
    auto& state = it->second;
    if (state.kind.answer != 0) {
        // At the limit the queues hold kMaxWaiting entries between them, so waiting_ is not empty
        // and the longest queue has a front to forget. On a tie the lowest answer code gives way.
        if (waitingCount_ >= kMaxWaiting) {
            // The oldest of the longest queue: a request the server never answers is the likely one.
            auto longest = waiting_.begin();
            for (auto w = waiting_.begin(); w != waiting_.end(); ++w) {
                if (w->second.size() > longest->second.size()) longest = w;
            }
            Forget(longest->second, longest->second.begin());
        }
        // Serials start at 1, so a mark of 0 lies below every request. Each send is queued, not
        // just the first of its kind; only the printing further down happens once.
        waiting_[state.kind.answer].push_back({code, std::move(key), ++sent_, now_, false});
        ++waitingCount_;
        ++awaited_;
    }
    if (state.sent) return;
    state.sent = true;
    // A request with no answer of its own is met once sent; the others once answered and handled.
    if (state.kind.answer == 0) {
        state.met = true;
        print_("tour: sent " + state.kind.name);
    }
}

void MessageCensus::Answered(State& state, Delivery delivery) {
    state.answered = true;
    // Counted before the early return, because HandledAnswers needs every handled answer,
    // including those after the kind is met.
    if (delivery == Delivery::Handled) ++state.handledAnswers;
    if (state.met) return;
    if (delivery == Delivery::Handled) {
        state.met = true;
        print_("tour: sent " + state.kind.name + ", answered");
    } else if (!state.unhandled) {
        state.unhandled = true;
        print_("tour: sent " + state.kind.name +
               (delivery == Delivery::NoHandler ? ", answered (no handler)" : ", answered (its handler failed)"));
    }
}

// Keys are compared from the front of the queue, so the oldest matching request wins, and keys
// that match nothing leave the queue alone. Without keys, two waiting requests and two answers go
// like this: the first answer drops the older request without credit, the second finds one request
// alone and answers it.
void MessageCensus::Dispatched(std::int32_t code, Delivery delivery, const std::vector<std::string>& keys) {
    const bool handled = delivery == Delivery::Handled;
    if (auto waiting = waiting_.find(code); waiting != waiting_.end() && !waiting->second.empty()) {
        auto& queue = waiting->second;
        auto match = queue.end();
        if (!keys.empty()) {
            match = std::find_if(queue.begin(), queue.end(), [&keys](const Waiting& w) {
                return std::find(keys.begin(), keys.end(), w.key) != keys.end();
            });
        } else if (queue.size() == 1) {
            match = queue.begin();
        } else {
            // Several wait and the answer names none of them: which one it answers cannot be told.
            Forget(queue, queue.begin());
        }
        // Still equal to end() after the Forget above: erasing the first of several deque elements
        // leaves the end iterator valid.
        if (match != queue.end()) {
            // The code is copied first because Forget erases the element match points to. The
            // lookup in kinds_ finds an existing state, since Sent queues known codes only and
            // kinds are not removed.
            const std::int32_t request = match->code;
            Forget(queue, match);
            Answered(kinds_[request], delivery);
        }
    }
    auto it = kinds_.find(code);
    if (it == kinds_.end() || it->second.kind.role != Role::Notice) return;
    auto& state = it->second;
    // Any delivery other than NoHandler shows that a callback existed, even if Registered was not
    // called for it.
    state.registered = state.registered || delivery != Delivery::NoHandler;
    if (handled && !state.met) {
        state.met = true;
        print_("tour: notice " + state.kind.name + " handled");
    } else if (!handled && !state.met && !state.unhandled) {
        state.unhandled = true;
        print_("tour: notice " + state.kind.name +
               (delivery == Delivery::NoHandler ? " received, no handler" : " received, its handler failed"));
    }
}

void MessageCensus::Forget(std::deque<Waiting>& queue, std::deque<Waiting>::iterator it) {
    // A request given up has already left awaited_ in GiveUp; subtracting it again would make the
    // count wrap.
    if (!it->givenUp) --awaited_;
    queue.erase(it);
    --waitingCount_;
}

// The range excludes `after` and includes `upTo`: marks 3 and 5 ask about serials 4 and 5.
bool MessageCensus::Awaits(std::uint64_t after, std::uint64_t upTo) const {
    if (awaited_ == 0 || after >= upTo) return false;
    for (const auto& [answer, queue] : waiting_) {
        for (const auto& w : queue) {
            if (!w.givenUp && w.serial > after && w.serial <= upTo) return true;
        }
    }
    return false;
}

std::vector<std::string> MessageCensus::GiveUp(long long sentBefore) {
    std::vector<std::string> names;
    if (awaited_ == 0) return names;
    for (auto& [answer, queue] : waiting_) {
        for (auto& w : queue) {
            if (w.givenUp || w.sentAt >= sentBefore) continue;
            // The entry stays in its queue so that a late answer can still find it; only awaited_
            // drops. With sentBefore 100, a request stamped 99 is given up and one stamped 100 is
            // kept.
            w.givenUp = true;
            --awaited_;
            const auto kind = kinds_.find(w.code);
            if (kind == kinds_.end()) continue;
            const auto& name = kind->second.kind.name;
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    return names;
}

std::size_t MessageCensus::HandledAnswers(std::string_view name) const {
    for (const auto& [code, state] : kinds_) {
        if (state.kind.name == name) return state.handledAnswers;
    }
    return 0;
}

// Each request kind lands in exactly one place, so requestsMet and the sizes of the three request
// lists add up to requests. A kind without an answer is met as soon as it is sent and so cannot
// appear as unanswered.
MessageCensus::Summary MessageCensus::Summarise() const {
    Summary summary;
    for (const auto& [code, state] : kinds_) {
        if (state.kind.role == Role::Request) {
            ++summary.requests;
            if (!state.sent) {
                summary.unsent.push_back(state.kind.name);
            } else if (state.met) {
                ++summary.requestsMet;
            } else if (!state.answered) {
                summary.unanswered.push_back(state.kind.name);
            } else {
                summary.unhandled.push_back(state.kind.name);
            }
            continue;
        }
        ++summary.notices;
        if (state.met) {
            ++summary.noticesMet;
            continue;
        }
        summary.unmetNotices.push_back(state.kind.name);
        if (!state.registered) ++summary.unmetWithoutCallback;
    }
    return summary;
}

}  // namespace client
