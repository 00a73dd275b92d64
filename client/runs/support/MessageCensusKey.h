#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace client {

// What a request names that its answer carries back, for the census to pair the two
// (MessageCensus::Sent and Dispatched): the hero of a hero's request (and, for equipment, the item
// worn in a slot or the slot left bare), the troop of a troop's detail request, the channel, sender
// and text of a chat line (a request's sender is the player, `ownId`), the new name of a rename.
// Empty for every other request.
std::string MessageCensusRequestKey(const google::protobuf::Message& message, std::int64_t ownId);
// Every request key an answer answers: a HeroNtf the hero, each item it wears where, and each
// equipment slot it leaves bare; a troop's detail its troop; a chat line its channel, sender and
// text; the player's basic notice the name. None for every other message.
std::vector<std::string> MessageCensusAnswerKeys(const google::protobuf::Message& message);

}  // namespace client
