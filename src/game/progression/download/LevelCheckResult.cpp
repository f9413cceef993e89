/*
 * Builds the outcomes of a level check and turns them into text for logs and telemetry. The
 * factories keep the fields consistent: Ok carries availability, Invalid carries one problem and
 * no availability, and InfraError keeps whatever availability was established before the failure.
 */
#include "game/progression/download/LevelCheckResult.h"

#include "core/text/Text.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {

const char* LevelAvailabilityExtensions::FlagNames(LevelAvailability value) {
    if (HasContentAndLayout(value)) return "Layout, Content";
    if (HasLayout(value)) return "Layout";
    return HasContent(value) ? "Content" : "None";
}

LevelCheckResult LevelCheckResult::Ok(LevelAvailability availability, std::string message) {
    return {.Availability = availability, .Message = std::move(message)};
}

LevelCheckResult LevelCheckResult::Invalid(LevelValidationProblem problem, std::string message,
                                           std::exception_ptr exception) {
    return {LevelCheckStatus::InvalidConfig, LevelAvailability::None, {problem}, std::move(message), exception};
}

LevelCheckResult LevelCheckResult::InfraError(std::string message, std::exception_ptr exception,
                                              LevelAvailability availabilitySoFar) {
    // Fills in a general text so that an infrastructure error does not reach the log without a
    // message.
    if (message.empty()) message = "An unexpected error occurred while checking availability.";
    return {LevelCheckStatus::InfrastructureError, availabilitySoFar, {}, std::move(message), exception};
}

std::string LevelCheckResult::ToDiagnosticString() const {
    // An empty list prints as None, so an Ok result with just the layout begins "(status=Ok,
    // availability=Layout, problems=[None]". The exception part is added only if there is one.
    const std::string problems = ValidationProblems.empty() ? "None" : Text::Join(",", ValidationProblems);
    const std::string failure = Exception ? " | ex=" + DescribeException(Exception) : "";
    return fmt::format("(status={}, availability={}, problems=[{}], message=\"{}\" {})", EnumName(Status),
                       LevelAvailabilityExtensions::FlagNames(Availability), problems, Message, failure);
}

} // namespace pitfold
