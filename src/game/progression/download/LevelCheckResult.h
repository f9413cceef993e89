/*
 * Defines the result of a level check and the flags and enums it is made of. Status says whether
 * the check went through, and Availability says what it found on the device. The two are separate:
 * a level with nothing downloaded can have the status Ok.
 */
#pragma once

#include <exception>

#include "core/data/Enum.h"

namespace pitfold {

/// Which halves of a level are on the device.
enum class LevelAvailability : uint32_t { None = 0, Layout = 1, Content = 2 };

// An enum class has no bitwise operators of its own. Layout | Content gives 3, which has no
// enumerator but is a valid value of the underlying type.
constexpr LevelAvailability operator|(LevelAvailability a, LevelAvailability b) {
    return LevelAvailability(uint32_t(a) | uint32_t(b));
}

namespace LevelAvailabilityExtensions {
// Adding a flag that is already set changes nothing: 3 | 1 is 3, so the layout is there, while 2 |
// 1 is 3 and not 2, so it is missing.
constexpr bool HasLayout(LevelAvailability value) {
    return (value | LevelAvailability::Layout) == value;
}
constexpr bool HasContent(LevelAvailability value) {
    return (value | LevelAvailability::Content) == value;
}
constexpr bool HasContentAndLayout(LevelAvailability value) {
    return HasLayout(value) && HasContent(value);
}
/// "None", "Layout", "Content" or "Layout, Content".
const char* FlagNames(LevelAvailability value);
} // namespace LevelAvailabilityExtensions

enum class LevelCheckStatus { Ok, InvalidConfig, InfrastructureError };
ENUM_NAMES(LevelCheckStatus, Ok, InvalidConfig, InfrastructureError)

enum class LevelValidationProblem {
    None,
    ForecastEmpty,
    LevelDataNull,
    LayoutPathNullOrEmpty,
    ProgressionServiceFailure,
    LevelNotResolvable,
};
ENUM_NAMES(LevelValidationProblem, None, ForecastEmpty, LevelDataNull, LayoutPathNullOrEmpty, ProgressionServiceFailure,
           LevelNotResolvable)

/// Whether a level is configured soundly, and what of it is on the device.
struct LevelCheckResult {
    static LevelCheckResult Ok(LevelAvailability availability, std::string message = {});
    static LevelCheckResult Invalid(LevelValidationProblem problem, std::string message = {},
                                    std::exception_ptr exception = {});
    static LevelCheckResult InfraError(std::string message, std::exception_ptr exception,
                                       LevelAvailability availabilitySoFar);

    // Also true after an infrastructure error, which says nothing against the configuration.
    bool HasValidConfig() const { return Status != LevelCheckStatus::InvalidConfig; }
    // False does not mean that the level can be played; for that, check Availability as well.
    bool IsBlocked() const { return Status != LevelCheckStatus::Ok; }
    std::string ToDiagnosticString() const;

    LevelCheckStatus Status = LevelCheckStatus::Ok;
    LevelAvailability Availability = LevelAvailability::None;
    // Filled by Invalid and left empty by the other two factories.
    std::vector<LevelValidationProblem> ValidationProblems;
    std::string Message;
    // Null when no exception led to the result.
    std::exception_ptr Exception;
};

} // namespace pitfold
