#pragma once

#include <optional>
#include <string_view>

#include "core/time/DateTime.h"

namespace pitfold::server {

/// One run of a weekly schedule such as "5_8_72": day of the week (0 or 7 Sunday, 1 Monday ...), hour of the start,
/// and length in hours, several joined by "|". The game reads the same texts, so both agree on every window's ends.
struct WeeklyWindow {
    DateTime Start;
    DateTime End;

    /// The window that `now` lies in; null when none does, or the text does not parse.
    static std::optional<WeeklyWindow> Running(std::string_view schedule, DateTime now);
    /// The first window that starts after `now`.
    static std::optional<WeeklyWindow> Next(std::string_view schedule, DateTime now);
};

} // namespace pitfold::server
