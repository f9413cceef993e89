#pragma once

#include <string>
#include <string_view>

namespace pitfold::Text {

/// Unicode's full case folding, for telling words apart without regard to case in any script: "Straße" and
/// "STRASSE" fold alike, and so do "ΟΔΟΣ" and "οδος". Invalid bytes become U+FFFD first. For comparing only: it is no
/// way to write a word in small letters.
std::string FoldCase(std::string_view text);

} // namespace pitfold::Text
