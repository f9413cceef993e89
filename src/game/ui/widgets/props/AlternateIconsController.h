#pragma once

namespace pitfold {

/// The choice of application icon. The desktop has only the one.
namespace AlternateIconsController {

inline std::string GetCurrentIconName() {
    return {};
}
inline std::vector<std::string> GetAlternateIconNames() {
    return {};
}
inline void SetIcon(const std::string& iconName) {}
inline void ResetIcon() {}

} // namespace AlternateIconsController

} // namespace pitfold
