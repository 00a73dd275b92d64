#pragma once

#include <google/protobuf/message.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/StateWait.h"

namespace nettest {

// Polls `done` (calling `step` before each look) until it holds or the wait runs out.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step = {},
                      std::chrono::milliseconds wait = testsupport::kStateWait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (step) step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline void PutLittleEndian32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A frame with the length word it should have.
inline std::string Frame(std::int32_t code, const std::string& payload = {}) {
    std::string f;
    PutLittleEndian32(f, static_cast<std::uint32_t>(payload.size() + 4));
    PutLittleEndian32(f, static_cast<std::uint32_t>(code));
    return f + payload;
}

inline std::string Frame(std::int32_t code, const google::protobuf::Message& m) {
    return Frame(code, m.SerializeAsString());
}

// A length word followed by raw bytes (for frames the peer should never send).
inline std::string RawLength(std::int32_t length, const std::string& rest = {}) {
    std::string f;
    PutLittleEndian32(f, static_cast<std::uint32_t>(length));
    return f + rest;
}

inline std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace nettest
