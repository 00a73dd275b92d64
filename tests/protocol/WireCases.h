#pragma once

#include <gtest/gtest.h>
#include <google/protobuf/message.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Shared by the schema tests: bytes written as spaced upper-case hex, and a table of messages
// with the exact encoding each must have.
namespace wiretest {

inline std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

struct WireCase {
    const char* what;
    std::function<std::unique_ptr<google::protobuf::Message>()> build;
    std::string expected;  // hex
};

// Each message encodes to its expected bytes, and reads back to a message that writes them again.
inline void ExpectEncodings(const std::vector<WireCase>& cases) {
    for (const auto& c : cases) {
        auto m = c.build();
        const std::string wire = m->SerializeAsString();
        EXPECT_EQ(Hex(wire), c.expected) << c.what;
        EXPECT_EQ(m->ByteSizeLong(), wire.size()) << c.what;
        std::unique_ptr<google::protobuf::Message> back(m->New());
        ASSERT_TRUE(back->ParseFromString(wire)) << c.what;
        EXPECT_EQ(back->SerializeAsString(), wire) << c.what;
    }
}

}  // namespace wiretest
