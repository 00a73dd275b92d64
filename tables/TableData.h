#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <google/protobuf/arena.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <tsl/ordered_map.h>

namespace tables {

// The rows of one config table, decoded from its asset.
//
// A table class holds one field, 1 `Data`, a map from an int32 or string key to a row message.
// protobuf's own map keeps no order, yet readers walk rows in the order the asset stores them, so the
// map is decoded here from the wire, entry by entry: rows keep the order of their first key, and a key
// that occurs again replaces the earlier row in its place. Rows are immutable after decoding.
class TableData {
public:
    using Message = google::protobuf::Message;

    // Decodes `bytes` as the table class `container`, making rows from `factory`'s prototypes.
    // Throws platform::ArgumentException when `container` is not a table class and
    // platform::FormatException when the bytes are not a valid encoding of it.
    static std::shared_ptr<const TableData> Decode(const google::protobuf::Descriptor& container,
                                                   google::protobuf::MessageFactory& factory,
                                                   std::span<const std::uint8_t> bytes);

    TableData(const TableData&) = delete;
    TableData& operator=(const TableData&) = delete;

    const google::protobuf::Descriptor& ContainerDescriptor() const { return *container_; }
    const google::protobuf::Descriptor& RowDescriptor() const { return *rowDescriptor_; }
    // The prototype the rows were made from (the row class's default instance for generated tables).
    const Message& RowPrototype() const { return *rowPrototype_; }
    // The table's class name, e.g. "Table_Tips".
    const std::string& Name() const { return container_->name(); }
    bool HasStringKeys() const { return stringKeys_; }

    std::size_t Count() const { return stringKeys_ ? stringRows_.size() : intRows_.size(); }

    // Tolerant lookups: the row, or null when the key is absent (or of the other key kind).
    const Message* Find(std::int32_t key) const;
    const Message* Find(std::string_view key) const;

    // Stored order, 0 <= index < Count(); out-of-range indexes throw platform::ArgumentOutOfRangeException.
    const Message& RowAt(std::size_t index) const;
    std::int32_t IntKeyAt(std::size_t index) const;        // int32-keyed tables
    std::string_view StringKeyAt(std::size_t index) const; // string-keyed tables

    // Throws platform::KeyNotFoundException naming the key and the table.
    [[noreturn]] void ThrowMissingKey(std::string_view key) const;

private:
    using IntRows = tsl::ordered_map<std::int32_t, const Message*, std::hash<std::int32_t>,
                                     std::equal_to<std::int32_t>,
                                     std::allocator<std::pair<std::int32_t, const Message*>>,
                                     std::vector<std::pair<std::int32_t, const Message*>>>;
    using StringRows = tsl::ordered_map<std::string_view, const Message*, std::hash<std::string_view>,
                                        std::equal_to<std::string_view>,
                                        std::allocator<std::pair<std::string_view, const Message*>>,
                                        std::vector<std::pair<std::string_view, const Message*>>>;

    TableData() = default;
    void CheckIndex(std::size_t index) const;

    const google::protobuf::Descriptor* container_ = nullptr;
    const google::protobuf::Descriptor* rowDescriptor_ = nullptr;
    const Message* rowPrototype_ = nullptr;
    bool stringKeys_ = false;
    // Owns every row and every string key.
    std::unique_ptr<google::protobuf::Arena> arena_;
    IntRows intRows_;
    StringRows stringRows_;
};

}  // namespace tables
