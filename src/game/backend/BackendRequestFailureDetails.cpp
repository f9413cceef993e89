/*
 * Describes why a backend call failed and what the caller may conclude from it. The cause decides
 * whether it was connectivity, whether the request was ever sent and how severely it is logged;
 * `IsRefusal` judges the answer itself, and its result is stored by whoever builds the details.
 */
#include "game/backend/BackendRequestFailureDetails.h"

#include "core/data/Json.h"
#include "platform/http/HttpMessage.h"

namespace pitfold {

using enum BackendRequestFailureCause;

bool IsRefusal(int status, std::string_view content) {
    // The body matters only for a 5xx: a 404 is a refusal and a 200 is not, whatever they contain.
    // A 503 is one if its body is an object with "Error" and a text "Code", but not if it is an
    // HTML page.
    if (status >= 400 && status < 500) return true;
    if (status < 500 || status >= 600) return false;
    const std::optional<Json> body = Json::TryParse(content);
    return body && body->IsObject() && body->Contains("Error") && (*body)["Code"].IsString();
}

// The enum's name is spelled out because, within the class's scope, plain `NotLoggedIn` means this
// static member and not the cause. `Closing` is alike.
const BackendRequestFailureDetails BackendRequestFailureDetails::NotLoggedIn(BackendRequestFailureCause::NotLoggedIn,
                                                                             0);
const BackendRequestFailureDetails BackendRequestFailureDetails::Closing(BackendRequestFailureCause::Closing, 0);

BackendRequestFailureDetails::BackendRequestFailureDetails(BackendRequestFailureCause cause, int status)
    : FailureCause(cause), HttpStatusCode(status) {}

BackendRequestFailureDetails::BackendRequestFailureDetails(BackendRequestFailureCause cause, std::string errorMessage)
    : FailureCause(cause), ErrorMessage(std::move(errorMessage)) {}

BackendRequestFailureDetails::BackendRequestFailureDetails(int status) : BackendRequestFailureDetails(Other, status) {}

bool BackendRequestFailureDetails::IsConnectivity() const {
    return FailureCause == ConnectionError || FailureCause == Timeout || FailureCause == RequestBodyTimeout;
}

bool BackendRequestFailureDetails::NeverSent() const {
    return FailureCause == BackendRequestFailureCause::NotLoggedIn ||
           FailureCause == BackendRequestFailureCause::Closing;
}

// Parts that are not known are left out. A `Timeout` with status 0 and no message reads
// "[Backend]: Failed to perform request. Reason: Timeout due to connectivity."
std::string BackendRequestFailureDetails::FormatMessage(std::string_view module, std::string_view action) const {
    std::string message = fmt::format("[{}]: Failed to {}. Reason: {}", module, action, EnumName(FailureCause));
    if (HttpStatusCode != 0) message += fmt::format(" (HTTP {} {})", HttpStatusCode, HttpStatusName(HttpStatusCode));
    if (!ErrorMessage.empty()) message += ". Error: " + ErrorMessage;
    if (IsConnectivity()) message += " due to connectivity.";
    return message;
}

std::string BackendRequestFailureDetails::ToString() const {
    return FormatMessage("Backend", "perform request");
}

void BackendRequestFailureDetails::Log(std::string_view module, std::string_view action) const {
    // `NotLoggedIn` and `Closing` are warnings too, along with the connectivity causes.
    const bool isError = FailureCause == PlayFabError || FailureCause == Other;
    // Qualified because plain `Log` would name this member function.
    pitfold::Log::Write(isError ? LogSeverity::Error : LogSeverity::Warning, FormatMessage(module, action));
}

} // namespace pitfold
