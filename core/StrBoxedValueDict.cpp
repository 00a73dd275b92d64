/*
 * Implements the throwing and lookup parts of a string-keyed dictionary, and defines its shared
 * pool, which a StateRegistry entry resets to 16 instances.
 */
#include "core/StrBoxedValueDict.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

namespace core {

constinit StrBoxedValueDictPool StrBoxedValueDict::pool(16);

namespace {
const bool kPoolResetRegistered = [] {
    platform::StateRegistry::Register("core.StrBoxedValueDict.pool", [] { StrBoxedValueDict::pool.Reset(16); });
    return true;
}();
}  // namespace

StrBoxedValueDict::StrBoxedValueDict(std::int32_t capacity) {
    // Checked before the cast, which would turn a negative number into a huge reserve request.
    if (capacity < 0) throw platform::ArgumentOutOfRangeException("capacity");
    map_.reserve(static_cast<std::size_t>(capacity));
}

void StrBoxedValueDict::Add(const std::string& key, const BoxedValue& value) {
    // emplace leaves an existing entry alone and reports false, so the throw happens with the
    // dictionary unchanged.
    if (!map_.emplace(key, value).second) {
        std::string message = "An item with the same key has already been added. Key: ";
        message += key;
        throw platform::ArgumentException(message);
    }
}

const BoxedValue& StrBoxedValueDict::operator[](const std::string& key) const {
    auto it = map_.find(key);
    if (it == map_.end()) {
        std::string message = "The given key '";
        message += key;
        message += "' was not present in the dictionary.";
        throw platform::KeyNotFoundException(message);
    }
    return it->second;
}

// When the key is absent, `out` keeps its former value.
bool StrBoxedValueDict::TryGetValue(const std::string& key, BoxedValue& out) const {
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    out = it->second;
    return true;
}

}  // namespace core
