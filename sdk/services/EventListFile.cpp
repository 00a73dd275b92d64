#include "sdk/services/EventListFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <system_error>
#include <algorithm>
#include <unordered_map>

#include "platform/engine/AtomicFile.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

// Record kinds of the stream, and the member and primitive kinds this list uses.
enum Rec : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembersAndTypes = 4,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
};
enum BinType : std::uint8_t { kPrimitive = 0, kString = 1, kObject = 2, kSystemClass = 3 };
constexpr std::uint8_t kInt32 = 8;

constexpr const char* kMscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The class names are made once: the pair array of every record names its class.
const std::string& StringType() {
    static const std::string name = std::string("System.String, ") + kMscorlib;
    return name;
}
const std::string& DictType() {
    static const std::string name =
        "System.Collections.Generic.Dictionary`2[[" + StringType() + "],[" + StringType() + "]]";
    return name;
}
const std::string& ListType() {
    static const std::string name = "System.Collections.Generic.List`1[[" + DictType() + ", " + kMscorlib + "]]";
    return name;
}
const std::string& ComparerType() {
    static const std::string name = "System.Collections.Generic.GenericEqualityComparer`1[[" + StringType() + "]]";
    return name;
}
const std::string& PairType() {
    static const std::string name =
        "System.Collections.Generic.KeyValuePair`2[[" + StringType() + "],[" + StringType() + "]]";
    return name;
}

// Prefixes that the reader asks of the class names; the assembly versions differ between runtimes.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[System.Collections.Generic.Dictionary`2[[System.String,";
constexpr std::string_view kDictPrefix = "System.Collections.Generic.Dictionary`2[[System.String,";
constexpr std::string_view kPairPrefix = "System.Collections.Generic.KeyValuePair`2[[System.String,";
constexpr std::string_view kStringArg = "],[System.String,";

// The smallest of the hash sizes a growing map passes through that holds n entries.
std::int32_t HashSize(std::size_t n) {
    static const std::int32_t primes[] = {3,     7,     17,    37,     89,     197,    431,    919,
                                          1931,  4049,  8419,  17519,  36353,  75431,  156437, 324449};
    for (std::int32_t p : primes) {
        if (static_cast<std::size_t>(p) >= n) return p;
    }
    return static_cast<std::int32_t>(n);
}

class Writer {
public:
    std::string out;

    void Byte(std::uint8_t b) { out.push_back(static_cast<char>(b)); }
    void Int(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        const char bytes[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                               static_cast<char>(u >> 24)};
        out.append(bytes, 4);
    }
    void Text(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n != 0) b |= 0x80;
            Byte(b);
        } while (n != 0);
        out += s;
    }
    // One entry: its key written once and referred to afterwards; its value referred to when it
    // equals the value of the same key in the record before (the run's ids, the device facts),
    // else written anew. The table holds keys only and has a cap, so each entry costs the same
    // however long the list is.
    // position: the entry's place in its record; records of one list mostly share their key order,
    // so the slot of the same place in the record before is tried first.
    void Entry(std::size_t position, const std::string& key, const std::string& value) {
        KeySlot* slot = position < byPosition_.size() ? byPosition_[position] : nullptr;
        if (slot != nullptr && *slot->key == key) {
            Byte(kMemberReference);
            Int(slot->id);
        } else if (auto found = keys_.find(key); found != keys_.end()) {
            Byte(kMemberReference);
            Int(found->second.id);
            slot = &found->second;
        } else {
            const std::int32_t id = NewString(key);
            slot = nullptr;
            if (keys_.size() < kMaxKeys) {
                auto added = keys_.emplace(key, KeySlot{nullptr, id, nullptr, 0}).first;
                added->second.key = &added->first;
                slot = &added->second;
            }
        }
        if (position < kMaxKeys) {
            if (position >= byPosition_.size()) byPosition_.resize(position + 1, nullptr);
            byPosition_[position] = slot;
        }
        if (slot != nullptr && slot->value != nullptr && *slot->value == value) {
            Byte(kMemberReference);
            Int(slot->valueId);
            return;
        }
        const std::int32_t valueId = NewString(value);
        if (slot != nullptr) {
            slot->value = &value;
            slot->valueId = valueId;
        }
    }
    void StartStrings(std::int32_t firstId) { nextString_ = firstId; }

private:
    static constexpr std::size_t kMaxKeys = 1024;
    // The list stays unchanged while it is written, so the last value is kept by address.
    struct KeySlot {
        const std::string* key;
        std::int32_t id;
        const std::string* value;  // the last value written for this key; none before the first
        std::int32_t valueId;      // its string id
    };
    std::int32_t NewString(const std::string& s) {
        Byte(kObjectString);
        Int(nextString_);
        Text(s);
        return nextString_++;
    }
    std::unordered_map<std::string, KeySlot> keys_;
    std::vector<KeySlot*> byPosition_;
    std::int32_t nextString_ = 0;
};

}  // namespace

namespace {

// The stream of a list of these records (the newest part of a list, when it is trimmed).
std::string SerializeRecords(std::span<const EventListFile::Record> list) {
    using Record = EventListFile::Record;
    constexpr std::size_t kMaxRecords = EventListFile::kMaxRecords;
    Writer w;
    // One allocation for the stream in the usual case: the size of the first records (the texts
    // plus an allowance per entry) scaled to the whole list. Measuring every record would read a
    // long list twice, and a list larger than the cache then comes from memory twice; a list whose
    // later records are longer only grows the text by doubling.
    constexpr std::size_t kSampled = 32;
    const std::size_t sampled = std::min(list.size(), kSampled);
    std::size_t sample = 0;
    for (std::size_t i = 0; i < sampled; ++i) {
        sample += 256;
        for (const auto& [key, value] : list[i]) sample += key.size() + value.size() + 32;
    }
    const std::size_t perRecord = sampled == 0 ? 0 : sample / sampled + 64;
    w.out.reserve(4096 + perRecord * std::min(list.size(), kMaxRecords));
    const auto n = static_cast<std::int32_t>(list.size());
    // Ids: 1 the list, 2 its array, 3.. the maps, then the comparer, the pair arrays and the strings.
    const std::int32_t firstMap = 3;
    const std::int32_t comparerId = firstMap + n;
    const std::int32_t firstPairs = comparerId + 1;
    w.StartStrings(firstPairs + n);

    w.Byte(kHeader);
    w.Int(1);
    w.Int(-1);
    w.Int(1);
    w.Int(0);

    w.Byte(kSystemClassWithMembersAndTypes);
    w.Int(1);
    w.Text(ListType());
    w.Int(3);
    w.Text("_items");
    w.Text("_size");
    w.Text("_version");
    w.Byte(kSystemClass);
    w.Byte(kPrimitive);
    w.Byte(kPrimitive);
    w.Text(DictType() + "[]");
    w.Byte(kInt32);
    w.Byte(kInt32);
    w.Byte(kMemberReference);
    w.Int(2);
    w.Int(n);
    w.Int(n);

    w.Byte(kBinaryArray);
    w.Int(2);
    w.Byte(0);  // single-dimension
    w.Int(1);
    w.Int(n);
    w.Byte(kSystemClass);
    w.Text(DictType());
    for (std::int32_t i = 0; i < n; ++i) {
        w.Byte(kMemberReference);
        w.Int(firstMap + i);
    }

    for (std::int32_t i = 0; i < n; ++i) {
        const Record& record = list[static_cast<std::size_t>(i)];
        if (i == 0) {
            w.Byte(kSystemClassWithMembersAndTypes);
            w.Int(firstMap);
            w.Text(DictType());
            w.Int(4);
            w.Text("Version");
            w.Text("Comparer");
            w.Text("HashSize");
            w.Text("KeyValuePairs");
            w.Byte(kPrimitive);
            w.Byte(kSystemClass);
            w.Byte(kPrimitive);
            w.Byte(kSystemClass);
            w.Byte(kInt32);
            w.Text(ComparerType());
            w.Byte(kInt32);
            w.Text(PairType() + "[]");
        } else {
            w.Byte(kClassWithId);
            w.Int(firstMap + i);
            w.Int(firstMap);
        }
        w.Int(static_cast<std::int32_t>(record.size()));
        w.Byte(kMemberReference);
        w.Int(comparerId);
        w.Int(HashSize(record.size()));
        w.Byte(kMemberReference);
        w.Int(firstPairs + i);
    }

    if (n > 0) {
        w.Byte(kSystemClassWithMembersAndTypes);
        w.Int(comparerId);
        w.Text(ComparerType());
        w.Int(0);
    }

    // Pairs are values written inline, with ids of their own below zero.
    std::int32_t pairId = -1;
    std::int32_t pairMeta = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const Record& record = list[static_cast<std::size_t>(i)];
        w.Byte(kBinaryArray);
        w.Int(firstPairs + i);
        w.Byte(0);
        w.Int(1);
        w.Int(static_cast<std::int32_t>(record.size()));
        w.Byte(kSystemClass);
        w.Text(PairType());
        std::size_t position = 0;
        for (const auto& [key, value] : record) {
            if (pairMeta == 0) {
                pairMeta = pairId;
                w.Byte(kSystemClassWithMembersAndTypes);
                w.Int(pairId--);
                w.Text(PairType());
                w.Int(2);
                w.Text("key");
                w.Text("value");
                w.Byte(kString);
                w.Byte(kString);
            } else {
                w.Byte(kClassWithId);
                w.Int(pairId--);
                w.Int(pairMeta);
            }
            w.Entry(position++, key, value);
        }
    }
    w.Byte(kMessageEnd);
    return std::move(w.out);
}

}  // namespace

std::string EventListFile::Serialize(const List& list) { return SerializeRecords(list); }

std::string EventListFile::SerializeWithin(const List& list, std::uintmax_t limit, std::size_t& dropped) {
    auto from = [&list](std::size_t first) { return SerializeRecords(std::span(list).subspan(first)); };
    // The reader refuses more records than this; the byte limit comes first in practice.
    std::size_t over = list.size() > kMaxRecords ? list.size() - kMaxRecords : 0;
    std::string bytes = from(over);
    if (bytes.size() <= limit) {
        dropped = over;
        return bytes;
    }
    // Records of one list are much alike: their average size tells how many to leave out, and a
    // second pass is rarely needed. At least one more goes each pass, so this ends.
    std::size_t fit = over;
    while (bytes.size() > limit && fit < list.size()) {
        over = fit;
        const std::size_t kept = list.size() - fit;
        const std::size_t perRecord = std::max<std::size_t>(1, bytes.size() / kept);
        const std::size_t excess = bytes.size() - static_cast<std::size_t>(limit);
        fit += std::min(kept, std::max<std::size_t>(1, (excess + perRecord - 1) / perRecord));
        bytes = from(fit);
    }
    // The estimate may leave out a record too many: the fewest that fit lie in (over, fit].
    while (fit - over > 1) {
        const std::size_t mid = over + (fit - over) / 2;
        std::string candidate = from(mid);
        if (candidate.size() <= limit) {
            fit = mid;
            bytes = std::move(candidate);
        } else {
            over = mid;
        }
    }
    dropped = fit;
    return bytes;
}

namespace {

struct ParseError {
    std::string what;
};

struct Meta {
    std::string name;
    std::vector<std::string> members;
    std::vector<std::uint8_t> types;
};

// A member or element value: null, an Int32, or a reference to an object by id.
struct Value {
    enum Kind : std::uint8_t { Null, Int, Ref } kind = Null;
    std::int32_t number = 0;
};

struct Obj {
    enum Kind : std::uint8_t { Class, Array, String } kind = Class;
    std::int32_t meta = 0;
    std::vector<Value> values;
    std::string text;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}

    EventListFile::List Parse() {
        if (U8() != kHeader) Fail("no stream header");
        rootId_ = I32();
        I32();
        if (I32() != 1 || I32() != 0) Fail("unknown stream version");
        for (;;) {
            const std::uint8_t kind = U8();
            if (kind == kMessageEnd) break;
            TopLevel(kind);
        }
        return Build();
    }

private:
    [[noreturn]] static void Fail(const std::string& what) { throw ParseError{what}; }

    std::uint8_t U8() {
        if (pos_ >= in_.size()) Fail("unexpected end of stream");
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    std::int32_t I32() {
        if (in_.size() - pos_ < 4) Fail("unexpected end of stream");
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }
    std::string Text() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail("bad string length");
            const std::uint8_t b = U8();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > in_.size() - pos_) Fail("string longer than the stream");
        std::string s(in_.substr(pos_, length));
        pos_ += length;
        return s;
    }
    std::size_t Count(std::int32_t n, std::size_t limit, const char* what) {
        if (n < 0 || static_cast<std::size_t>(n) > limit) Fail(std::string("bad ") + what + " count");
        // Each entry takes at least one byte, except runs of nulls, which are checked as they come.
        return static_cast<std::size_t>(n);
    }

    // Every array element counts against the object limit, so runs of nulls cannot blow memory up.
    void Elements(std::size_t n) {
        elements_ += n;
        if (elements_ > EventListFile::kMaxObjects) Fail("too many array elements");
    }

    Obj& NewObject(std::int32_t id) {
        if (id == 0) Fail("object id 0");
        if (objects_.size() >= EventListFile::kMaxObjects) Fail("too many objects");
        auto [it, added] = objects_.try_emplace(id);
        if (!added) Fail("object id used twice");
        return it->second;
    }

    // A class record's header: its id and metadata, defined here or earlier.
    std::int32_t ClassHeader(std::uint8_t kind, std::int32_t& metaId) {
        const std::int32_t id = I32();
        if (kind == kClassWithId) {
            metaId = I32();
            if (metas_.count(metaId) == 0) Fail("class refers to unknown metadata");
            return id;
        }
        Meta meta;
        meta.name = Text();
        const std::size_t count = Count(I32(), 16, "member");
        for (std::size_t i = 0; i < count; ++i) meta.members.push_back(Text());
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t t = U8();
            if (t != kPrimitive && t != kString && t != kSystemClass) Fail("unexpected member kind");
            meta.types.push_back(t);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (meta.types[i] == kPrimitive && U8() != kInt32) Fail("unexpected primitive kind");
            if (meta.types[i] == kSystemClass) Text();
        }
        if (!metas_.emplace(id, std::move(meta)).second) Fail("metadata id used twice");
        metaId = id;
        return id;
    }

    // A class instance and its member values; nested class records (inline values) are read too.
    std::int32_t ClassRecord(std::uint8_t kind, int depth) {
        if (depth > 4) Fail("values nested too deeply");
        std::int32_t metaId = 0;
        const std::int32_t id = ClassHeader(kind, metaId);
        const Meta& meta = metas_.at(metaId);
        std::vector<Value> values;
        values.reserve(meta.types.size());
        const std::vector<std::uint8_t> types = meta.types;
        for (std::uint8_t type : types) {
            if (type == kPrimitive) {
                values.push_back(Value{Value::Int, I32()});
            } else {
                values.push_back(MemberValue(U8(), depth + 1, type == kString));
            }
        }
        Obj& obj = NewObject(id);
        obj.kind = Obj::Class;
        obj.meta = metaId;
        obj.values = std::move(values);
        return id;
    }

    std::int32_t StringRecord() {
        const std::int32_t id = I32();
        std::string text = Text();
        Obj& obj = NewObject(id);
        obj.kind = Obj::String;
        obj.text = std::move(text);
        return id;
    }

    Value MemberValue(std::uint8_t kind, int depth, bool stringOnly) {
        switch (kind) {
            case kObjectNull: return Value{};
            case kMemberReference: return Value{Value::Ref, I32()};
            case kObjectString: return Value{Value::Ref, StringRecord()};
            case kSystemClassWithMembersAndTypes:
            case kClassWithId:
                if (stringOnly) Fail("object where a string belongs");
                return Value{Value::Ref, ClassRecord(kind, depth)};
            default: Fail("unexpected record in a member");
        }
    }

    void ArrayRecord() {
        const std::int32_t id = I32();
        if (U8() != 0) Fail("only single-dimension arrays");
        if (I32() != 1) Fail("only arrays of rank 1");
        const std::size_t length = Count(I32(), EventListFile::kMaxObjects, "element");
        if (U8() != kSystemClass) Fail("unexpected element kind");
        Text();
        std::vector<Value> values;
        while (values.size() < length) {
            const std::uint8_t kind = U8();
            if (kind == kObjectNullMultiple256 || kind == kObjectNullMultiple) {
                const std::size_t nulls =
                    kind == kObjectNullMultiple256 ? U8() : Count(I32(), EventListFile::kMaxObjects, "null");
                if (nulls == 0 || nulls > length - values.size()) Fail("null run beyond the array");
                Elements(nulls);
                values.resize(values.size() + nulls);
                continue;
            }
            Elements(1);
            values.push_back(MemberValue(kind, 1, false));
        }
        Obj& obj = NewObject(id);
        obj.kind = Obj::Array;
        obj.values = std::move(values);
    }

    void TopLevel(std::uint8_t kind) {
        switch (kind) {
            case kSystemClassWithMembersAndTypes:
            case kClassWithId: ClassRecord(kind, 0); return;
            case kBinaryArray: ArrayRecord(); return;
            case kObjectString: StringRecord(); return;
            default: Fail("unexpected record kind " + std::to_string(kind));
        }
    }

    const Obj& Get(const Value& v, Obj::Kind kind, const char* what) const {
        if (v.kind != Value::Ref) Fail(std::string("no ") + what);
        auto found = objects_.find(v.number);
        if (found == objects_.end() || found->second.kind != kind) Fail(std::string("bad reference to ") + what);
        return found->second;
    }
    const Meta& MetaOf(const Obj& obj) const { return metas_.at(obj.meta); }
    // The value of a member by name; none when the class has no such member.
    static const Value* Member(const Obj& obj, const Meta& meta, const std::string& name) {
        for (std::size_t i = 0; i < meta.members.size(); ++i) {
            if (meta.members[i] == name) return &obj.values[i];
        }
        return nullptr;
    }
    static bool IsStringMap(const std::string& name, std::string_view prefix) {
        return name.starts_with(prefix) && name.find(kStringArg) != std::string::npos;
    }

    EventListFile::List Build() const {
        const auto rootIt = objects_.find(rootId_);
        if (rootIt == objects_.end() || rootIt->second.kind != Obj::Class) Fail("no root list");
        const Obj& root = rootIt->second;
        const Meta& listMeta = MetaOf(root);
        if (!listMeta.name.starts_with(kListPrefix)) Fail("root is not a list of maps");
        const Value* items = Member(root, listMeta, "_items");
        const Value* size = Member(root, listMeta, "_size");
        if (items == nullptr || size == nullptr || size->kind != Value::Int) Fail("list without items or size");
        const Obj& array = Get(*items, Obj::Array, "list items");
        if (size->number < 0 || static_cast<std::size_t>(size->number) > array.values.size()) Fail("bad list size");
        const auto count = static_cast<std::size_t>(size->number);
        if (count > EventListFile::kMaxRecords) Fail("too many records");

        EventListFile::List list;
        list.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Obj& map = Get(array.values[i], Obj::Class, "map");
            const Meta& mapMeta = MetaOf(map);
            if (!IsStringMap(mapMeta.name, kDictPrefix)) Fail("list element is not a map of texts");
            EventListFile::Record record;
            if (const Value* pairs = Member(map, mapMeta, "KeyValuePairs"); pairs != nullptr && pairs->kind != Value::Null) {
                const Obj& pairArray = Get(*pairs, Obj::Array, "map entries");
                if (pairArray.values.size() > EventListFile::kMaxEntries) Fail("too many map entries");
                for (const Value& entry : pairArray.values) {
                    const Obj& pair = Get(entry, Obj::Class, "map entry");
                    const Meta& pairMeta = MetaOf(pair);
                    if (!IsStringMap(pairMeta.name, kPairPrefix)) Fail("map entry is not a pair of texts");
                    const Value* key = Member(pair, pairMeta, "key");
                    const Value* value = Member(pair, pairMeta, "value");
                    if (key == nullptr || value == nullptr) Fail("map entry without key or value");
                    std::string keyText = Get(*key, Obj::String, "key").text;
                    std::string valueText = value->kind == Value::Null ? std::string() : Get(*value, Obj::String, "value").text;
                    if (!record.emplace(std::move(keyText), std::move(valueText)).second) Fail("key used twice in a map");
                }
            }
            list.push_back(std::move(record));
        }
        return list;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::int32_t rootId_ = 0;
    std::size_t elements_ = 0;
    std::map<std::int32_t, Meta> metas_;
    std::unordered_map<std::int32_t, Obj> objects_;
};

}  // namespace

std::optional<EventListFile::List> EventListFile::Deserialize(std::string_view bytes, std::string* error) {
    try {
        return Reader(bytes).Parse();
    } catch (const ParseError& e) {
        if (error != nullptr) *error = e.what;
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
    }
    return std::nullopt;
}

engine::AtomicFileGuard EventListFile::Guard(const std::string& path, std::string instead) {
    return engine::AtomicFileGuard("[log info]:DeserializeObject error", path, std::move(instead));
}

std::optional<EventListFile::List> EventListFile::Read(const std::string& path) {
    auto file = Guard(path, "it reads as no list");
    return Read(file);
}

std::optional<EventListFile::List> EventListFile::Read(engine::AtomicFileGuard& file) {
    const std::string path = file.path().string();
    std::string bytes;
    std::string why;
    switch (file.Read(kMaxFileBytes, bytes, &why)) {
        case engine::AtomicFile::ReadStatus::Missing: return std::nullopt;
        case engine::AtomicFile::ReadStatus::NotRegular:
            // Read as missing: the next save puts a list in its place.
            LogUtil::EngineError("[log info]:DeserializeObject error " + path + " " + why + ", not a list file");
            return std::nullopt;
        case engine::AtomicFile::ReadStatus::Failed: return std::nullopt;  // the guard said so
        case engine::AtomicFile::ReadStatus::TooLarge: {
            // The writer keeps its lists below the limit, so this one is not the client's: read
            // whole, it would cost its size in memory at every start. It is dropped instead (no
            // file is an empty list).
            const bool dropped = ::unlink(path.c_str()) == 0;
            LogUtil::EngineError("[log info]:DeserializeObject error " + path + " " + why + "; " +
                                 (dropped ? "the list is dropped" : "it cannot be removed"));
            return std::nullopt;
        }
        case engine::AtomicFile::ReadStatus::Ok: break;
    }
    std::string error;
    auto list = Deserialize(bytes, &error);
    if (!list) LogUtil::EngineError("[log info]:DeserializeObject error " + error);
    return list;
}

bool EventListFile::Write(const std::string& path, const List& list, std::string* error, std::size_t* dropped,
                          std::uintmax_t limit) {
    auto file = Guard(path, "it reads as no list");
    return Write(file, list, error, dropped, limit);
}

bool EventListFile::Write(engine::AtomicFileGuard& file, const List& list, std::string* error, std::size_t* dropped,
                          std::uintmax_t limit) {
    // An unset data folder gives no path: never write a temporary file into the working folder.
    if (file.path().empty()) {
        if (error != nullptr) *error = "no file path (no data folder is set)";
        return false;
    }
    if (file.kept()) return file.Replace({}, error);  // refused: says why
    // A temporary file of this write alone: another process saving the same list at the same
    // time cannot truncate or rename this one's half-written file.
    std::size_t gone = 0;
    const std::string bytes = SerializeWithin(list, limit, gone);
    if (dropped != nullptr) *dropped = gone;
    return file.Replace(bytes, error);
}

void EventListFile::RemoveStaleTemporaries(const std::string& path) {
    if (!path.empty()) engine::AtomicFile::RemoveStale(path);
}

}  // namespace sdk
