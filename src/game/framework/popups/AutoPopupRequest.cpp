#include "game/framework/popups/AutoPopupRequest.h"

#include "core/text/Text.h"

namespace pitfold {
namespace {

template <class Enum>
std::optional<Enum> ParseExactly(const std::string& text) {
    if (const std::optional<int> number = Text::ParseInt(text)) return Enum(*number);
    const std::optional<Enum> value = ParseEnum<Enum>(text);
    return value && EnumName(*value) == text ? value : std::nullopt;
}

} // namespace

std::optional<AutoPopupStateEntry> AutoPopupStateEntry::Parse(std::string_view text) {
    const std::vector<std::string> names = Text::Split(text, '_');
    if (names.size() < 2) return std::nullopt;
    const auto source = ParseExactly<TriggerSource>(names[0]);
    const auto type = ParseExactly<TriggerType>(names[1]);
    return source && type ? std::optional(AutoPopupStateEntry{*source, *type}) : std::nullopt;
}

} // namespace pitfold
