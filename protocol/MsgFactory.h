#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace msg {

// Creates the message that a code names. The table is MsgCode's: each member names a type of
// the generated descriptor pool, so a package's messages become available once its schema is
// part of the build. Built once; safe to use from any thread.
class MsgFactory {
public:
    static constexpr std::int32_t kMaxCode = 7003;

    static const MsgFactory& Instance();

    // The default instance of the code's type, or null when the code names no type (not in
    // the table, or its package is not built into this program).
    const google::protobuf::Message* Prototype(std::int32_t code) const;
    // A new empty message of the code's type, or null.
    std::unique_ptr<google::protobuf::Message> Create(std::int32_t code) const;
    // The same, shared; for received messages, which travel on the bus shared.
    std::shared_ptr<google::protobuf::Message> CreateShared(std::int32_t code) const;

    using SharedCreator = std::shared_ptr<google::protobuf::Message> (*)();

    // "Msg_Login_AuthReq" for 101; empty for a code outside the table.
    static std::string_view CodeName(std::int32_t code);
    // "msg.login.AuthReq" for 101; empty for a code outside the table.
    static std::string_view TypeName(std::int32_t code);

private:
    MsgFactory();

    struct Slot {
        const google::protobuf::Message* prototype = nullptr;
        SharedCreator creator = nullptr;
    };
    std::vector<Slot> byCode_;
};

}  // namespace msg
