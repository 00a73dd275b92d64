/*
 * Turns requests and answers into plain strings that are equal when the answer belongs to the
 * request. Both functions build their keys with the same small helpers, so a change to a helper's
 * format reaches both sides together. A request gives at most one key, while a HeroNtf gives
 * several, because one notice can answer different kinds of hero request.
 */
#include "client/runs/support/MessageCensusKey.h"

#include "protocol/chat.pb.h"
#include "protocol/player.pb.h"
#include "protocol/troop.pb.h"

namespace client {
namespace {

// A hero's equipment slots.
constexpr std::int32_t kFirstSlot = 21, kLastSlot = 26;

// Also the start of the equipment keys, but keys are compared whole: "hero 12" does not match
// "hero 12 wears 900 at 21".
std::string Hero(std::int32_t id) { return "hero " + std::to_string(id); }
std::string Wears(std::int32_t hero, std::int64_t item, std::int32_t slot) {
    return Hero(hero) + " wears " + std::to_string(item) + " at " + std::to_string(slot);
}
std::string Bare(std::int32_t hero, std::int32_t slot) { return Hero(hero) + " bare at " + std::to_string(slot); }
std::string Troop(std::int64_t id) { return "troop " + std::to_string(id); }
// The channel and sender first: the text, the server's, may hold any byte.
std::string Chat(std::int64_t channel, std::int64_t sender, const std::string& text) {
    return "chat " + std::to_string(channel) + " " + std::to_string(sender) + " " + text;
}
std::string Name(const std::string& name) { return "name " + name; }

}  // namespace

std::string MessageCensusRequestKey(const google::protobuf::Message& message, std::int64_t ownId) {
    if (const auto* m = dynamic_cast<const msg::troop::HeroLevelUpReq*>(&message)) return Hero(m->heroid());
    // The same key as a level-up of that hero, so when both wait, one HeroNtf answers whichever
    // was sent first.
    if (const auto* m = dynamic_cast<const msg::troop::HeroStarLevelUpReq*>(&message)) return Hero(m->heroid());
    if (const auto* m = dynamic_cast<const msg::troop::WearEquipReq*>(&message)) {
        return Wears(m->heroid(), m->itemuid(), m->position());
    }
    if (const auto* m = dynamic_cast<const msg::troop::StripEquipReq*>(&message)) return Bare(m->heroid(), m->position());
    if (const auto* m = dynamic_cast<const msg::troop::TroopDetailInfoReq*>(&message)) return Troop(m->troopid());
    // The sender comes from ownId, so that the key equals the one built from the sender in the
    // echoed ChatNtf.
    if (const auto* m = dynamic_cast<const msg::chat::ChatReq*>(&message)) return Chat(m->channel(), ownId, m->msg());
    if (const auto* m = dynamic_cast<const msg::player::ChangePlayerNameReq*>(&message)) return Name(m->name());
    return {};
}

std::vector<std::string> MessageCensusAnswerKeys(const google::protobuf::Message& message) {
    if (const auto* m = dynamic_cast<const msg::troop::HeroNtf*>(&message)) {
        const auto& hero = m->hero();
        std::vector<std::string> keys{Hero(hero.cfgid())};
        bool worn[kLastSlot - kFirstSlot + 1] = {};
        for (const auto& item : hero.equips()) {
            const std::int32_t slot = item.equipinfo().position();
            keys.push_back(Wears(hero.cfgid(), item.uid(), slot));
            // The range test guards the array index: slot 23 marks index 2, while a slot outside
            // 21 to 26 still gets its "wears" key but marks nothing.
            if (slot >= kFirstSlot && slot <= kLastSlot) worn[slot - kFirstSlot] = true;
        }
        // These keys answer StripEquipReq. A hero wearing items in slots 21 and 24 gets bare keys
        // for 22, 23, 25 and 26, which makes seven keys with the hero and the two items.
        for (std::int32_t slot = kFirstSlot; slot <= kLastSlot; ++slot) {
            if (!worn[slot - kFirstSlot]) keys.push_back(Bare(hero.cfgid(), slot));
        }
        return keys;
    }
    if (const auto* m = dynamic_cast<const msg::troop::TroopDetailInfoNtf*>(&message)) return {Troop(m->troopid())};
    if (const auto* m = dynamic_cast<const msg::chat::ChatNtf*>(&message)) {
        return {Chat(m->chatinfo().channel(), m->chatinfo().senderrid(), m->chatinfo().msg())};
    }
    if (const auto* m = dynamic_cast<const msg::player::PlayerBasicNtf*>(&message)) return {Name(m->playername())};
    return {};
}

}  // namespace client
