#pragma once

namespace pitfold {

/// Names a look for tooltips.
class TooltipStyle {
public:
    /// Trims the key. Throws `std::invalid_argument` for a blank one.
    explicit TooltipStyle(std::string_view key);

    const std::string& Key() const { return _key; }
    std::string ToString() const { return "TooltipStyle(Key: '" + _key + "')"; }
    bool operator==(const TooltipStyle&) const = default;

private:
    std::string _key;
};

namespace TooltipStyles {
inline constexpr const char* DefaultKey = "Default";
const TooltipStyle& Default();
} // namespace TooltipStyles

/// The styles that may be asked for. It starts with the default one, and only grows.
namespace TooltipStyleRegistry {

/// False, with a warning, if the key is taken.
bool RegisterStyle(const TooltipStyle& style);
/// The default for an empty key and, with a warning, for an unknown one.
TooltipStyle GetValidatedStyle(std::string_view styleKey);
const TooltipStyle& GetDefaultStyle();
bool IsStyleRegistered(std::string_view styleKey);
std::optional<TooltipStyle> GetStyle(std::string_view styleKey);

} // namespace TooltipStyleRegistry

} // namespace pitfold
