#pragma once

#include <string_view>

namespace pitfold {

/// The log lines of one feature, each beginning with the feature's tag or with that of its screens.
class FeatureLogger {
public:
    constexpr FeatureLogger(std::string_view tag, std::string_view screenTag) : _tag(tag), _screenTag(screenTag) {}

    void Log(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;
    void LogScreen(std::string_view message) const;
    void LogScreenWarning(std::string_view message) const;
    void LogScreenError(std::string_view message) const;

private:
    std::string_view _tag;
    std::string_view _screenTag;
};

} // namespace pitfold
