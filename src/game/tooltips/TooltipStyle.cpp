/*
 * Keeps the process-wide table of known tooltip styles and resolves keys against it. The default
 * style is in the table from the start, so a lookup through `GetValidatedStyle` has something to
 * fall back on.
 */
#include "game/tooltips/TooltipStyle.h"

#include "core/text/Text.h"

namespace pitfold {
namespace {

// Built on first use, so it is ready even for calls made during static initialization.
// `std::less<>` allows lookups by `string_view` without building a string.
std::map<std::string, TooltipStyle, std::less<>>& Styles() {
    static std::map<std::string, TooltipStyle, std::less<>> styles{
        {TooltipStyles::DefaultKey, TooltipStyles::Default()}};
    return styles;
}

} // namespace

// Surrounding blanks are dropped before the check, so a key of blanks alone throws too.
TooltipStyle::TooltipStyle(std::string_view key) : _key(Text::Trim(key)) {
    if (_key.empty()) throw std::invalid_argument("Style key cannot be null or empty");
}

const TooltipStyle& TooltipStyles::Default() {
    static const TooltipStyle style(DefaultKey);
    return style;
}

bool TooltipStyleRegistry::RegisterStyle(const TooltipStyle& style) {
    // The first registration of a key wins; a later one leaves the table as it is.
    const bool added = Styles().try_emplace(style.Key(), style).second;
    if (added)
        Log::Info("Registered tooltip style: {}", style.Key());
    else
        Log::Warning("Style '{}' already registered", style.Key());
    return added;
}

// An empty key means the default and gives no warning.
TooltipStyle TooltipStyleRegistry::GetValidatedStyle(std::string_view styleKey) {
    const std::optional<TooltipStyle> style = GetStyle(styleKey);
    if (!style && !styleKey.empty()) Log::Warning("Style '{}' not found, using default", styleKey);
    return style.value_or(GetDefaultStyle());
}

const TooltipStyle& TooltipStyleRegistry::GetDefaultStyle() {
    return TooltipStyles::Default();
}

bool TooltipStyleRegistry::IsStyleRegistered(std::string_view styleKey) {
    return Styles().contains(styleKey);
}

std::optional<TooltipStyle> TooltipStyleRegistry::GetStyle(std::string_view styleKey) {
    const auto found = Styles().find(styleKey);
    return found == Styles().end() ? std::nullopt : std::optional(found->second);
}

} // namespace pitfold
