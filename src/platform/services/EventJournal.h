#pragma once

#include <deque>
#include <string>

#include "core/data/Json.h"

namespace pitfold {

/// The latest events that a stand-in service received, oldest first.
class EventJournal {
public:
    struct Entry {
        std::string Name;
        std::string Category;
        Json Data;
    };

    void Add(Entry entry) {
        if (_entries.size() == Capacity) _entries.pop_front();
        _entries.push_back(std::move(entry));
    }
    const std::deque<Entry>& Entries() const { return _entries; }

private:
    static constexpr size_t Capacity = 200;

    std::deque<Entry> _entries;
};

} // namespace pitfold
