#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

// Hand-made table assets: map entries written in exactly the order (and with the repeats) a test wants,
// which protobuf's own serialiser of a map cannot do.
namespace tables_test {

inline void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

inline void PutBytes(std::string& out, std::uint32_t field, std::string_view bytes) {
    PutVarint(out, (field << 3) | 2);
    PutVarint(out, bytes.size());
    out.append(bytes);
}

// One Data entry (field 1 of the table) from raw entry bytes.
inline std::string RawEntry(std::string_view entryBytes) {
    std::string out;
    PutBytes(out, 1, entryBytes);
    return out;
}

inline std::string Entry(std::int32_t key, const google::protobuf::Message& row) {
    std::string entry;
    PutVarint(entry, 1 << 3);
    PutVarint(entry, static_cast<std::uint64_t>(static_cast<std::int64_t>(key)));  // int32 as protobuf writes it
    PutBytes(entry, 2, row.SerializeAsString());
    return RawEntry(entry);
}

inline std::string Entry(std::string_view key, const google::protobuf::Message& row) {
    std::string entry;
    PutBytes(entry, 1, key);
    PutBytes(entry, 2, row.SerializeAsString());
    return RawEntry(entry);
}

inline std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace tables_test
