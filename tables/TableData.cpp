/*
 * Decodes a config table straight from protobuf wire bytes and then answers lookups by key or by
 * stored position. Decode checks the container's shape through its descriptor, counts the entries
 * to reserve room, and then turns each entry into one row message allocated on the table's arena.
 * Exactly one of the two maps is filled, and stringKeys_ tells the accessors which. Bad bytes
 * throw before the table is returned, so a caller never receives a half-filled one. The container
 * and row descriptors and the prototype are kept as plain pointers, so they must outlive the
 * table.
 */
#include "tables/TableData.h"

#include <climits>
#include <string>

#include <google/protobuf/io/coded_stream.h>

#include "platform/runtime/Exceptions.h"

namespace tables {

namespace {

using google::protobuf::FieldDescriptor;

constexpr std::uint32_t kWireVarint = 0;
constexpr std::uint32_t kWireFixed64 = 1;
constexpr std::uint32_t kWireLengthDelimited = 2;
constexpr std::uint32_t kWireStartGroup = 3;
constexpr std::uint32_t kWireEndGroup = 4;
constexpr std::uint32_t kWireFixed32 = 5;
// Skip calls itself once per nested group, so this bounds the stack that input can use: depths 0
// to 63 may open a group, and a group met at depth 64 fails.
constexpr int kMaxGroupDepth = 64;

[[noreturn]] void Malformed(const std::string& table, const char* what) {
    throw platform::FormatException("Table " + table + " cannot be decoded: " + what + ".");
}

// Bounds-checked reader over protobuf wire bytes.
class WireReader {
public:
    WireReader(const std::uint8_t* begin, const std::uint8_t* end) : p_(begin), end_(end) {}

    bool AtEnd() const { return p_ == end_; }

    // Each byte gives seven bits, lowest group first, and a clear high bit ends the number. For AC
    // 02, 0x2C is 44 and 2 << 7 is 256, giving 300. On failure the bytes read so far stay
    // consumed, so callers give up rather than retry.
    bool ReadVarint(std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_) return false;
            const std::uint8_t byte = *p_++;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;  // more than ten bytes
    }

    // A tag: field number 1..2^29-1 and a wire type. Read as protobuf reads one: at most five
    // bytes, of which the low 32 bits count.
    bool ReadTag(std::uint32_t& field, std::uint32_t& wireType) {
        std::uint32_t tag = 0;
        for (int i = 0;; ++i) {
            // A sixth byte is refused even if input remains. The fifth is shifted by 28, so only
            // its low four bits fit in the 32-bit tag.
            if (i == 5 || p_ == end_) return false;
            const std::uint8_t byte = *p_++;
            tag |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) break;
        }
        // The low three bits are the wire type and the rest is the field number: tag 0x0A gives
        // field 1, type 2, which is how a map entry of Data begins.
        field = tag >> 3;
        wireType = tag & 7;
        return field != 0;
    }

    bool ReadLengthDelimited(const std::uint8_t*& data, std::size_t& size) {
        std::uint64_t length = 0;
        // The length is compared with the bytes left while still 64 bits wide. Casting or adding
        // it to p_ first could wrap and let a huge length pass.
        if (!ReadVarint(length) || length > static_cast<std::uint64_t>(end_ - p_)) return false;
        // The result points into the input and nothing is copied, so it is good only as long as
        // the input buffer is.
        data = p_;
        size = static_cast<std::size_t>(length);
        p_ += size;
        return true;
    }

    // Skips the value of a field the decoder does not use (as protobuf keeps it as an unknown field).
    bool Skip(std::uint32_t field, std::uint32_t wireType, int depth = 0) {
        switch (wireType) {
            case kWireVarint: {
                std::uint64_t ignored = 0;
                return ReadVarint(ignored);
            }
            case kWireFixed64: return Advance(8);
            case kWireFixed32: return Advance(4);
            case kWireLengthDelimited: {
                const std::uint8_t* data = nullptr;
                std::size_t size = 0;
                return ReadLengthDelimited(data, size);
            }
            case kWireStartGroup: {
                if (depth >= kMaxGroupDepth) return false;
                std::uint32_t innerField = 0;
                std::uint32_t innerType = 0;
                while (ReadTag(innerField, innerType)) {
                    // A group has no length, so its end is found by reading fields until an end
                    // tag, which must carry the number that opened the group.
                    if (innerType == kWireEndGroup) return innerField == field;
                    if (!Skip(innerField, innerType, depth + 1)) return false;
                }
                return false;
            }
            default: return false;  // an end-group without its start, or wire types 6 and 7
        }
    }

private:
    bool Advance(std::size_t count) {
        if (static_cast<std::size_t>(end_ - p_) < count) return false;
        p_ += count;
        return true;
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Checks the lead byte, the continuation bytes and then the decoded code point. E2 82 AC starts
// with 2, becomes 130 and then 8364 (0x20AC), which passes. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs extra + 1 bytes, so having just extra left means it is cut off;
        // testing this first keeps p[i] inside the text.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Rejects three- and four-byte forms of code points that fit in fewer bytes, the
        // surrogates D800 to DFFF, and values above 10FFFF.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

struct Span {
    const std::uint8_t* data;
    std::size_t size;
};

}  // namespace

std::shared_ptr<const TableData> TableData::Decode(const google::protobuf::Descriptor& container,
                                                   google::protobuf::MessageFactory& factory,
                                                   std::span<const std::uint8_t> bytes) {
    const FieldDescriptor* dataField = container.FindFieldByNumber(1);
    if (dataField == nullptr || !dataField->is_map()) {
        throw platform::ArgumentException(container.full_name() + " is not a table: field 1 is not a map.");
    }
    const google::protobuf::Descriptor* entry = dataField->message_type();
    const FieldDescriptor* keyField = entry->map_key();
    const FieldDescriptor* valueField = entry->map_value();
    const bool stringKeys = keyField->type() == FieldDescriptor::TYPE_STRING;
    // Other integer kinds are refused, not converted: sint32, for one, is zigzag-encoded, so
    // reading it as a plain varint would give wrong keys.
    if ((!stringKeys && keyField->type() != FieldDescriptor::TYPE_INT32) ||
        valueField->type() != FieldDescriptor::TYPE_MESSAGE) {
        throw platform::ArgumentException(container.full_name() +
                                          " is not a table: Data must map int32 or string keys to rows.");
    }
    const Message* prototype = factory.GetPrototype(valueField->message_type());
    if (prototype == nullptr) {
        throw platform::ArgumentException("No class for the rows of " + container.full_name() + ".");
    }
    // The protobuf parse calls below take an int size. A row is never longer than the whole asset,
    // so this one check covers those casts.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        Malformed(container.name(), "the asset is too large");
    }

    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<TableData> table(new TableData());
    table->container_ = &container;
    table->rowDescriptor_ = valueField->message_type();
    table->rowPrototype_ = prototype;
    table->stringKeys_ = stringKeys;
    google::protobuf::ArenaOptions options;
    options.start_block_size = 4096;
    options.max_block_size = 256 * 1024;
    table->arena_ = std::make_unique<google::protobuf::Arena>(options);
    google::protobuf::Arena* arena = table->arena_.get();
    const std::string& name = container.name();

    // Room for every entry up front: growing the ordered map row by row costs more than this scan.
    {
        std::size_t entries = 0;
        WireReader scan(bytes.data(), bytes.data() + bytes.size());
        std::uint32_t field = 0;
        std::uint32_t wireType = 0;
        // This pass only counts. It stops quietly at the first bad byte and leaves the error to
        // the decoding loop, and repeated keys are counted too, so the reserve may be larger than
        // needed.
        while (!scan.AtEnd() && scan.ReadTag(field, wireType) && scan.Skip(field, wireType)) {
            if (field == 1 && wireType == kWireLengthDelimited) ++entries;
        }
        if (stringKeys) {
            table->stringRows_.reserve(entries);
        } else {
            table->intRows_.reserve(entries);
        }
    }

    std::vector<Span> values;
    WireReader top(bytes.data(), bytes.data() + bytes.size());
    while (!top.AtEnd()) {
        std::uint32_t field = 0;
        std::uint32_t wireType = 0;
        if (!top.ReadTag(field, wireType)) Malformed(name, "bad tag");
        if (field != 1 || wireType != kWireLengthDelimited) {
            if (!top.Skip(field, wireType)) Malformed(name, "bad field");
            continue;
        }
        const std::uint8_t* entryData = nullptr;
        std::size_t entrySize = 0;
        if (!top.ReadLengthDelimited(entryData, entrySize)) Malformed(name, "truncated entry");

        // One map entry: key = 1, value = 2; a missing key reads as 0 or the empty text.
        std::int32_t intKey = 0;
        std::string_view stringKey;
        values.clear();
        WireReader in(entryData, entryData + entrySize);
        while (!in.AtEnd()) {
            std::uint32_t entryField = 0;
            std::uint32_t entryWire = 0;
            if (!in.ReadTag(entryField, entryWire)) Malformed(name, "bad tag in an entry");
            if (entryField == 1 && !stringKeys && entryWire == kWireVarint) {
                std::uint64_t raw = 0;
                if (!in.ReadVarint(raw)) Malformed(name, "bad key");
                // A negative int32 is sent as a 64-bit varint: -1 arrives as 64 one bits, whose
                // low 32 bits read back as -1.
                intKey = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));  // low 32 bits, as int32 reads
            } else if (entryField == 1 && stringKeys && entryWire == kWireLengthDelimited) {
                const std::uint8_t* keyData = nullptr;
                std::size_t keySize = 0;
                if (!in.ReadLengthDelimited(keyData, keySize)) Malformed(name, "bad key");
                stringKey = std::string_view(reinterpret_cast<const char*>(keyData), keySize);
                if (!IsValidUtf8(stringKey)) Malformed(name, "a key is not valid UTF-8");
            } else if (entryField == 2 && entryWire == kWireLengthDelimited) {
                Span value{};
                if (!in.ReadLengthDelimited(value.data, value.size)) Malformed(name, "bad row");
                // Values are only noted here and parsed once the entry has been read, so key and
                // value may come in either order. If the key repeats inside an entry, the last one
                // wins.
                values.push_back(value);
            } else if (!in.Skip(entryField, entryWire)) {
                Malformed(name, "bad field in an entry");
            }
        }

        // An entry without a value still gets a row, holding default field values. The arena owns
        // the message, so it must not be deleted.
        Message* row = prototype->New(arena);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Span& value = values[i];
            bool ok = false;
            if (i == 0) {
                ok = row->ParsePartialFromArray(value.data, static_cast<int>(value.size));
            } else {
                // A value field given twice in one entry merges, as protobuf's own map parsing does.
                google::protobuf::io::CodedInputStream stream(value.data, static_cast<int>(value.size));
                // Merging can stop early at an end-group tag and still return true;
                // ConsumedEntireMessage catches that.
                ok = row->MergePartialFromCodedStream(&stream) && stream.ConsumedEntireMessage();
            }
            if (!ok) Malformed(name, "a row does not parse");
        }

        if (stringKeys) {
            auto found = table->stringRows_.find(stringKey);
            if (found != table->stringRows_.end()) {
                // Assigning through the iterator keeps the key's position. With keys a, b, a the
                // order stays a, b and a gets the later row; the replaced row remains in the arena
                // until the table is destroyed.
                found.value() = row;
            } else {
                // The map stores only a view, and stringKey points into the caller's bytes, so the
                // characters are copied to the arena to live as long as the table.
                char* stored = google::protobuf::Arena::CreateArray<char>(arena, stringKey.size());
                if (!stringKey.empty()) stringKey.copy(stored, stringKey.size());
                table->stringRows_.emplace(std::string_view(stored, stringKey.size()), row);
            }
        } else {
            table->intRows_.insert_or_assign(intKey, row);
        }
    }
    return table;
}

const google::protobuf::Message* TableData::Find(std::int32_t key) const {
    // A lookup of the wrong key kind counts as absent and does not throw, unlike IntKeyAt and
    // StringKeyAt.
    if (stringKeys_) return nullptr;
    auto found = intRows_.find(key);
    return found == intRows_.end() ? nullptr : found->second;
}

const google::protobuf::Message* TableData::Find(std::string_view key) const {
    if (!stringKeys_) return nullptr;
    auto found = stringRows_.find(key);
    return found == stringRows_.end() ? nullptr : found->second;
}

void TableData::CheckIndex(std::size_t index) const {
    if (index >= Count()) {
        throw platform::ArgumentOutOfRangeException("Row index " + std::to_string(index) + " is out of range for " +
                                                    Name() + " (" + std::to_string(Count()) + " rows).");
    }
}

const google::protobuf::Message& TableData::RowAt(std::size_t index) const {
    CheckIndex(index);
    // The ordered map keeps its pairs in a vector in insertion order, so reaching a row by
    // position takes constant time.
    return stringKeys_ ? *stringRows_.values_container()[index].second : *intRows_.values_container()[index].second;
}

std::int32_t TableData::IntKeyAt(std::size_t index) const {
    // The range is tested before the key kind, so a bad index on a string-keyed table reports the
    // index, not the kind.
    CheckIndex(index);
    if (stringKeys_) throw platform::InvalidOperationException(Name() + " has string keys.");
    return intRows_.values_container()[index].first;
}

std::string_view TableData::StringKeyAt(std::size_t index) const {
    CheckIndex(index);
    if (!stringKeys_) throw platform::InvalidOperationException(Name() + " has int32 keys.");
    return stringRows_.values_container()[index].first;
}

void TableData::ThrowMissingKey(std::string_view key) const {
    throw platform::KeyNotFoundException("The given key '" + std::string(key) +
                                         "' was not present in the dictionary (" + Name() + ").");
}

}  // namespace tables
