#pragma once

#include <cstdint>
#include <string>

namespace google::protobuf {
class Message;
}

namespace client {

// What a request names that its answer carries back, for the census to pair the two
// (MessageCensus::Sent and Dispatched): the hero of a hero's request and of the pushed HeroNtf,
// the troop of a troop's detail request and notice, the channel, sender and text of a chat line (a
// request's sender is the player, `ownId`), the name of a rename and of the player's basic notice.
// Empty for every other message.
std::string MessageCensusKey(const google::protobuf::Message& message, std::int64_t ownId);

}  // namespace client
