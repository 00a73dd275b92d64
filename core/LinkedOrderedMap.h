#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace core {

// A map that walks its entries in insertion order, like tsl::ordered_map, but whose erase takes
// constant time: the entries live in a list and a hash index points at them, so removing one never
// shifts the later ones. Replacing a key keeps its place. Iterators and references stay valid until
// their own entry is erased. Not thread-safe.
//
// Used where many entries leave at once (a notice that removes thousands of world objects).
template <class K, class V, class Hash = std::hash<K>>
class LinkedOrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using List = std::list<value_type>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;
    using size_type = std::size_t;

    LinkedOrderedMap() = default;
    LinkedOrderedMap(const LinkedOrderedMap& other) { CopyFrom(other); }
    LinkedOrderedMap& operator=(const LinkedOrderedMap& other) {
        if (this != &other) {
            clear();
            CopyFrom(other);
        }
        return *this;
    }
    // Moving a list keeps its nodes, so the index stays right.
    LinkedOrderedMap(LinkedOrderedMap&&) noexcept = default;
    LinkedOrderedMap& operator=(LinkedOrderedMap&&) noexcept = default;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_iterator cbegin() const { return items_.cbegin(); }
    const_iterator cend() const { return items_.cend(); }

    size_type size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    iterator find(const K& key) {
        auto found = index_.find(key);
        return found == index_.end() ? items_.end() : found->second;
    }
    const_iterator find(const K& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? items_.cend() : const_iterator(found->second);
    }
    bool contains(const K& key) const { return index_.find(key) != index_.end(); }
    size_type count(const K& key) const { return contains(key) ? 1 : 0; }

    // Adds at the end unless the key is there; the bool says whether it was added.
    template <class... Args>
    std::pair<iterator, bool> emplace(const K& key, Args&&... args) {
        if (auto found = index_.find(key); found != index_.end()) return {found->second, false};
        items_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                            std::forward_as_tuple(std::forward<Args>(args)...));
        auto it = std::prev(items_.end());
        index_.emplace(key, it);
        return {it, true};
    }
    std::pair<iterator, bool> insert(const value_type& value) { return emplace(value.first, value.second); }

    // Replaces the value in place, or adds at the end.
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        if (auto found = index_.find(key); found != index_.end()) {
            found->second->second = std::forward<M>(value);
            return {found->second, false};
        }
        return emplace(key, std::forward<M>(value));
    }

    V& operator[](const K& key) { return emplace(key).first->second; }

    size_type erase(const K& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return 0;
        items_.erase(found->second);
        index_.erase(found);
        return 1;
    }
    iterator erase(const_iterator position) {
        index_.erase(position->first);
        return items_.erase(position);
    }

    void clear() {
        index_.clear();
        items_.clear();
    }

private:
    void CopyFrom(const LinkedOrderedMap& other) {
        for (const auto& [key, value] : other.items_) emplace(key, value);
    }

    List items_;
    std::unordered_map<K, iterator, Hash> index_;
};

}  // namespace core
