/*
 * Filters text by whole code points rather than bytes. Line breaks and tabs go too, as they lie
 * below the space.
 */
#include "game/util/TextUtils.h"

#include "core/text/Text.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold::TextUtils {

std::string RemoveEmoji(std::string_view input) {
    std::u32string characters = Text::DecodeUtf8(input);
    std::erase_if(characters, [](char32_t c) { return c < U' ' || c > 0xFFFF || !TextLabel::HasGlyph(c); });
    return Text::EncodeUtf8(characters);
}

std::string CleanString(std::string_view input) {
    // Trimming comes last, since a dropped character can leave a space at either end.
    return Text::Trim(RemoveEmoji(input));
}

} // namespace pitfold::TextUtils
