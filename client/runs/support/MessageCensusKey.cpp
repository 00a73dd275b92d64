#include "client/runs/support/MessageCensusKey.h"

#include "protocol/chat.pb.h"
#include "protocol/player.pb.h"
#include "protocol/troop.pb.h"

namespace client {
namespace {

std::string Hero(std::int32_t id) { return "hero " + std::to_string(id); }
std::string Troop(std::int64_t id) { return "troop " + std::to_string(id); }
// The channel and sender first: the text, the server's, may hold any byte.
std::string Chat(std::int64_t channel, std::int64_t sender, const std::string& text) {
    return "chat " + std::to_string(channel) + " " + std::to_string(sender) + " " + text;
}
std::string Name(const std::string& name) { return "name " + name; }

}  // namespace

std::string MessageCensusKey(const google::protobuf::Message& message, std::int64_t ownId) {
    if (const auto* m = dynamic_cast<const msg::troop::HeroLevelUpReq*>(&message)) return Hero(m->heroid());
    if (const auto* m = dynamic_cast<const msg::troop::HeroStarLevelUpReq*>(&message)) return Hero(m->heroid());
    if (const auto* m = dynamic_cast<const msg::troop::WearEquipReq*>(&message)) return Hero(m->heroid());
    if (const auto* m = dynamic_cast<const msg::troop::StripEquipReq*>(&message)) return Hero(m->heroid());
    if (const auto* m = dynamic_cast<const msg::troop::HeroNtf*>(&message)) return Hero(m->hero().cfgid());
    if (const auto* m = dynamic_cast<const msg::troop::TroopDetailInfoReq*>(&message)) return Troop(m->troopid());
    if (const auto* m = dynamic_cast<const msg::troop::TroopDetailInfoNtf*>(&message)) return Troop(m->troopid());
    if (const auto* m = dynamic_cast<const msg::chat::ChatReq*>(&message)) return Chat(m->channel(), ownId, m->msg());
    if (const auto* m = dynamic_cast<const msg::chat::ChatNtf*>(&message)) {
        return Chat(m->chatinfo().channel(), m->chatinfo().senderrid(), m->chatinfo().msg());
    }
    if (const auto* m = dynamic_cast<const msg::player::ChangePlayerNameReq*>(&message)) return Name(m->name());
    if (const auto* m = dynamic_cast<const msg::player::PlayerBasicNtf*>(&message)) return Name(m->playername());
    return {};
}

}  // namespace client
