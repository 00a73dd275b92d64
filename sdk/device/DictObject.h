#pragma once

#include <any>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "tsl/ordered_map.h"

namespace sdk {

// A keyed dictionary with a merging Set and lookups that answer a default instead of failing.
// Enumeration follows insertion order (a removed key's place is not reused). Value sets passed to
// GetString give their member's name through a NameOf(value) function found by lookup; numbers give
// their decimal digits. One thread at a time.
template <class K, class V>
class DictObject : public tsl::ordered_map<K, V> {
public:
    using Base = tsl::ordered_map<K, V>;

    DictObject() = default;
    explicit DictObject(const Base* map) { Set(map); }
    explicit DictObject(const Base& map) { Set(&map); }

    // Copies every entry of map (inserting or replacing); none changes nothing.
    DictObject& Set(const Base* map) {
        if (map == nullptr) return *this;
        for (const auto& [key, value] : *map) (*this)[key] = value;
        return *this;
    }

    // Fails when the key is present, leaving the map unchanged.
    void Add(const K& key, const V& value) {
        if (!this->emplace(key, value).second) throw std::invalid_argument("An item with the same key has already been added.");
    }
    bool ContainsKey(const K& key) const { return this->find(key) != this->end(); }
    std::size_t Count() const { return this->size(); }
    void Clear() { this->clear(); }
    // The value of a present key; fails for a missing one.
    const V& Get(const K& key) const {
        auto found = this->find(key);
        if (found == this->end()) throw std::out_of_range("The given key was not present in the dictionary.");
        return found->second;
    }

    static std::optional<V> GetObject(const K& key, const std::optional<V>& def, const Base* map) {
        if (map == nullptr) return def;
        auto found = map->find(key);
        if (found == map->end()) return def;
        return found->second;
    }

    static std::optional<std::string> GetString(const K& key, const std::optional<std::string>& def, const Base* map) {
        if (map == nullptr) return def;
        auto found = map->find(key);
        if (found == map->end()) return def;
        return TextOf(found->second, def);
    }

private:
    template <class T>
    static std::optional<std::string> TextOf(const T& value, const std::optional<std::string>& def) {
        if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return value ? value : def;
        } else if constexpr (std::is_same_v<T, std::any>) {
            if (!value.has_value()) return def;
            if (const auto* s = std::any_cast<std::string>(&value)) return *s;
            if (const auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
            if (const auto* l = std::any_cast<long long>(&value)) return std::to_string(*l);
            if (const auto* b = std::any_cast<bool>(&value)) return std::string(*b ? "True" : "False");
            return def;
        } else if constexpr (std::is_enum_v<T>) {
            return std::string(NameOf(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            std::ostringstream out;
            out << value;
            return out.str();
        } else {
            return def;
        }
    }
};

}  // namespace sdk
