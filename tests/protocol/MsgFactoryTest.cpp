/*
 * Cross-checks the factory's table of message codes against the protobuf schemas linked into the
 * program. The schema folder on disk decides which files are examined, and the generated
 * descriptor pool supplies their messages and options. The first test walks from schemas to table
 * and back again, the second checks the routing options against a naming rule, and the last pins
 * some literal codes and the results for codes that have no message.
 */
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core.pb.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "public_structs.pb.h"

namespace {

namespace gp = google::protobuf;

// Every schema of the protocol folder, as registered in the generated pool.
std::vector<const gp::FileDescriptor*> ProtocolFiles() {
    std::vector<const gp::FileDescriptor*> files;
    for (const auto& entry : std::filesystem::directory_iterator(CLIENT_PROTOCOL_SCHEMA_DIR)) {
        if (entry.path().extension() != ".proto") continue;
        const auto name = entry.path().filename().string();
        // The pool is searched by bare file name, so a schema must be registered without a
        // directory prefix to be found. A miss is reported without stopping, so one run lists
        // every unlinked schema.
        const auto* file = gp::DescriptorPool::generated_pool()->FindFileByName(name);
        EXPECT_NE(file, nullptr) << name << " is not linked into the program";
        if (file != nullptr) files.push_back(file);
    }
    return files;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: with a shorter string the unsigned subtraction would wrap to
    // a huge position and compare would throw.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(MsgFactory, CodeOptionsAgreeWithTheCodeTable) {
    const auto files = ProtocolFiles();
    // Without a minimum, an empty or wrong folder would let the loops below pass without checking
    // anything.
    ASSERT_GE(files.size(), 5u);
    int coded = 0;
    for (const auto* file : files) {
        for (int i = 0; i < file->message_type_count(); ++i) {
            const auto* d = file->message_type(i);
            const auto& options = d->options();
            if (!options.HasExtension(msg::core::MsgCode)) continue;
            ++coded;
            const auto code = static_cast<std::int32_t>(options.GetExtension(msg::core::MsgCode));
            EXPECT_EQ(msg::MsgFactory::TypeName(code), d->full_name()) << "code " << code;
            const auto* prototype = msg::MsgFactory::Instance().Prototype(code);
            ASSERT_NE(prototype, nullptr) << d->full_name();
            // Comparing pointers is enough because a generated type has a single descriptor in the
            // pool.
            EXPECT_EQ(prototype->GetDescriptor(), d);
        }
    }
    EXPECT_GT(coded, 0);

    // The other direction: every table member whose type is built carries its own code.
    int built = 0;
    for (std::int32_t code = 0; code <= msg::MsgFactory::kMaxCode; ++code) {
        const auto* prototype = msg::MsgFactory::Instance().Prototype(code);
        if (prototype == nullptr) continue;
        ++built;
        auto shared = msg::MsgFactory::Instance().CreateShared(code);
        ASSERT_NE(shared, nullptr) << code;
        EXPECT_EQ(shared->GetDescriptor(), prototype->GetDescriptor());
        const auto& options = prototype->GetDescriptor()->options();
        // Code 0 has a built type but no code option. It is therefore skipped here and accounts
        // for the extra one in the final count.
        if (code == msg::MsgCode::Msg_Structs_TroopAvatarInfo) {
            EXPECT_FALSE(options.HasExtension(msg::core::MsgCode));
            continue;
        }
        EXPECT_EQ(static_cast<std::int32_t>(options.GetExtension(msg::core::MsgCode)), code)
            << prototype->GetDescriptor()->full_name();
    }
    // The equal count closes the gap between the two walks: a built type from a schema outside the
    // folder would raise built without raising coded.
    EXPECT_EQ(built, coded + 1);
}

TEST(MsgFactory, RoutingMarksAreSetTrueWhereTheConventionSaysSo) {
    using BoolOption = decltype(msg::core::ClientReq);
    const std::vector<std::pair<const char*, const BoolOption*>> marks = {
        {"ClientReq", &msg::core::ClientReq},         {"ForwardToTroop", &msg::core::ForwardToTroop},
        {"ForwardToTroopMap", &msg::core::ForwardToTroopMap}, {"ForwardToWorld", &msg::core::ForwardToWorld},
        {"ForwardToChat", &msg::core::ForwardToChat}, {"ForwardToEmail", &msg::core::ForwardToEmail}};
    for (const auto* file : ProtocolFiles()) {
        for (int i = 0; i < file->message_type_count(); ++i) {
            const auto* d = file->message_type(i);
            const auto& options = d->options();
            for (const auto& [name, mark] : marks) {
                // A mark may be absent, but one that is present must be true; writing it
                // explicitly as false fails here.
                if (options.HasExtension(*mark)) {
                    EXPECT_TRUE(options.GetExtension(*mark)) << d->full_name() << " " << name;
                }
            }
            const bool coded = options.HasExtension(msg::core::MsgCode);
            // An absent mark reads as false, so the comparison below catches both a missing mark
            // and a surplus one.
            const bool clientReq = options.GetExtension(msg::core::ClientReq);
            const std::string& name = d->name();
            // Searching backwards from position 0 can only match at the start, which makes it a
            // prefix test. AuthReq is expected to carry the mark, while an S2S name ending in Req
            // is not.
            const bool expected = coded && ((EndsWith(name, "Req") && name.rfind("S2S", 0) != 0) ||
                                            name == "SAfterLogin" || name == "OneKeyReceiveAck");
            EXPECT_EQ(clientReq, expected) << d->full_name();
        }
    }
}

TEST(MsgFactory, CreatesTheMessageOfACodeAndNothingOutsideTheTable) {
    const auto& factory = msg::MsgFactory::Instance();
    // Literal numbers catch a renumbering that changed schema and table together, which the
    // cross-check above would accept.
    const std::map<std::int32_t, std::string> named = {
        {0, "msg.structs.TroopAvatarInfo"}, {101, "msg.login.AuthReq"}, {106, "msg.login.LoginAck"},
        {154, "msg.login.SLogout"},         {3001, "msg.player.TipsNtf"}, {4504, "msg.player.S2SForwardGmAck"}};
    for (const auto& [code, type] : named) {
        auto m = factory.Create(code);
        ASSERT_NE(m, nullptr) << code;
        EXPECT_EQ(m->GetDescriptor()->full_name(), type);
        // A new message has every field at its default, so it encodes to zero bytes.
        EXPECT_EQ(m->ByteSizeLong(), 0u);
    }
    EXPECT_EQ(msg::MsgFactory::CodeName(101), "Msg_Login_AuthReq");
    EXPECT_EQ(msg::MsgFactory::CodeName(1002), "Msg_Innercity_PlantReq");
    EXPECT_EQ(msg::MsgFactory::TypeName(1002), "msg.innercity.PlantReq");

    // Negative numbers, unassigned positive codes and both int32 limits must give null or an empty
    // name, never a neighbouring entry.
    for (std::int32_t code : {-1, 2, 1009, 3006, 7004, 8000, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(factory.Create(code), nullptr) << code;
        EXPECT_EQ(factory.CreateShared(code), nullptr) << code;
        EXPECT_TRUE(msg::MsgFactory::CodeName(code).empty()) << code;
    }
}

}  // namespace
