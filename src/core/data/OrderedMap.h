/*
 * Keeps the pairs in a plain vector and finds a key by comparing entries in turn, so a key type
 * needs equality but neither a hash nor an order. Insertion searches first and appends only a new
 * key, which keeps keys unique as long as no one changes them through an iterator.
 */
#pragma once

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pitfold {

/// A map that iterates in insertion order, with the standard containers' member names. Lookups are linear: it is meant
/// for the few dozen entries of a record. Inserting invalidates references, as in a vector.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        // A repeated key keeps its first place and takes its last value.
        for (const auto& [key, value] : entries)
            (*this)[key] = value;
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    iterator find(const Key& key) { return std::ranges::find(_entries, key, &value_type::first); }
    const_iterator find(const Key& key) const { return std::ranges::find(_entries, key, &value_type::first); }
    bool contains(const Key& key) const { return find(key) != end(); }

    // An existing entry is left untouched and the given value is dropped. The iterator for a new
    // entry is taken after the append, which may have reallocated the vector.
    std::pair<iterator, bool> try_emplace(const Key& key, Value value = {}) {
        if (auto found = find(key); found != end()) return {found, false};
        _entries.emplace_back(key, std::move(value));
        return {end() - 1, true};
    }
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    const Value& at(const Key& key) const {
        auto found = find(key);
        if (found == end()) throw std::out_of_range("The key is not in the map.");
        return found->second;
    }
    Value& at(const Key& key) { return const_cast<Value&>(std::as_const(*this).at(key)); }

    iterator erase(const_iterator position) { return _entries.erase(position); }
    // Returns the number of entries removed, which is 0 or 1 while keys are unique.
    size_t erase(const Key& key) {
        return std::erase_if(_entries, [&](const value_type& entry) { return entry.first == key; });
    }

    // Order counts: the same entries inserted in another order compare unequal, unlike the members
    // of a Json object.
    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> _entries;
};

} // namespace pitfold
