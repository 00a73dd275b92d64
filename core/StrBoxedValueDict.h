#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/BoxedValue.h"
#include "core/IRecycle.h"
#include "core/StrBoxedValueDictPool.h"
#include "platform/runtime/Object.h"

namespace core {

// A recyclable dictionary from text keys (compared exactly, case-sensitive) to variant values.
// Enumeration order is unspecified.
class StrBoxedValueDict : public platform::Object, public IRecycle {
public:
    using Map = std::unordered_map<std::string, BoxedValue>;

    StrBoxedValueDict() = default;
    explicit StrBoxedValueDict(std::int32_t capacity);
    explicit StrBoxedValueDict(const Map& dict) : map_(dict) {}

    // Removes every entry; the bucket count stays.
    void OnRecycle() override { map_.clear(); }

    // Adds an entry; ArgumentException when the key is already present (nothing changes).
    void Add(const std::string& key, const BoxedValue& value);
    void AddBool(const std::string& key, bool v) { Add(key, BoxedValue::From(v)); }
    void AddNumber(const std::string& key, double v) { Add(key, BoxedValue::From(v)); }
    void AddString(const std::string& key, const std::string& v) { Add(key, BoxedValue::From(v)); }
    void AddString(const std::string& key, const std::shared_ptr<platform::String>& v) { Add(key, BoxedValue::From(v)); }
    void AddString(const std::string& key, std::nullptr_t) { Add(key, BoxedValue::FromString(nullptr)); }
    void AddObject(const std::string& key, const platform::ObjectPtr& v) { Add(key, BoxedValue::From(v)); }

    // The value under `key`; KeyNotFoundException when absent.
    const BoxedValue& operator[](const std::string& key) const;
    // Adds or replaces.
    void Set(const std::string& key, const BoxedValue& value) { map_[key] = value; }
    bool TryGetValue(const std::string& key, BoxedValue& out) const;
    bool ContainsKey(const std::string& key) const { return map_.find(key) != map_.end(); }
    bool Remove(const std::string& key) { return map_.erase(key) > 0; }
    void Clear() noexcept { map_.clear(); }
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(map_.size()); }

    Map::const_iterator begin() const noexcept { return map_.begin(); }
    Map::const_iterator end() const noexcept { return map_.end(); }

    static StrBoxedValueDictPool pool;

private:
    Map map_;
};

}  // namespace core
