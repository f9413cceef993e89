/*
 * Drops control characters and the characters listed below from a player id, so that "a/b:c"
 * becomes "abc".
 */
#include "game/save/identity/PlayerFolderName.h"

namespace pitfold {

std::string PlayerFolderName(std::string_view playerId) {
    constexpr std::string_view Forbidden = "/\\:*?\"<>|";
    std::string name(playerId);
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
    // be dropped as control characters.
    std::erase_if(name, [&](char c) { return uint8_t(c) < ' ' || Forbidden.find(c) != std::string_view::npos; });
    // Tested after the erasing, since "./." turns into ".." only once its slash is gone.
    if (name == "." || name == "..") throw std::invalid_argument("The player id cannot name a folder.");
    return name;
}

} // namespace pitfold
