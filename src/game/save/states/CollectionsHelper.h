#pragma once

/// For states that keep a live map beside the twin that is saved. A download replaces the twin alone, which lets the
/// live map keep the entries that the download does not mention.
namespace pitfold::CollectionsHelper {

template <class Map>
void SafelyMove(const Map& source, Map& destination) {
    for (const auto& [key, value] : source) {
        // A damaged file may hold a null where readers expect a record.
        if constexpr (requires { value == nullptr; })
            if (value == nullptr) continue;
        destination[key] = value;
    }
}

template <class Map>
void SafelyMoveToCleanDestination(const Map& source, Map& destination) {
    destination.clear();
    SafelyMove(source, destination);
}

} // namespace pitfold::CollectionsHelper
