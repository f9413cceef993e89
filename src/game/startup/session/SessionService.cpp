/*
 * Opens the backend session, remembers how that ended, and later checks backend answers for news
 * that the session has been replaced. InitiateSession() stores its result, from which HasSession()
 * and Epoch() read. ValidateSession() ends quietly for ordinary answers, and otherwise shows a
 * dialog and then throws.
 */
#include "game/startup/session/SessionService.h"

#include "core/text/Text.h"
#include "game/backend/BackendService.h"
#include "game/startup/account/PlayerDeletionService.h"
#include "game/startup/session/SessionInvalidatedPrompt.h"
#include "game/startup/session/SessionTelemetry.h"
#include "platform/http/HttpMessage.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

constexpr int Unauthorized = 401;
constexpr int Gone = 410;
constexpr size_t MaxDeviceModelLength = 128;
constexpr size_t MaxDeviceOsLength = 64;

/// The body of a 401 answer.
struct InvalidSessionServerResponse {
    void Describe(Fields& fields) { fields("Code", Code); }

    std::string Code;
};

// Trims before cutting, so leading blanks do not use up the limit.
std::string SanitizeString(std::string_view value, size_t maxLength) {
    return Text::Truncate(Text::Trim(value), maxLength);
}

} // namespace

SessionService::SessionService(std::shared_ptr<BackendService> backendService,
                               std::shared_ptr<PlayerDeletionService> playerDeletionService,
                               std::shared_ptr<SessionTelemetry> sessionTelemetry)
    : _backendService(std::move(backendService)),
      _playerDeletionService(std::move(playerDeletionService)),
      _sessionTelemetry(std::move(sessionTelemetry)),
      _logger(LoggerFactory::Create("SessionService")) {
    Instance = this;
}

LoginRequest SessionService::CreateRequest(std::string userId) {
    return {.UserId = std::move(userId),
            .DeviceId = ApplicationInfo::DeviceUniqueIdentifier(),
            .DeviceOs = SanitizeString(ApplicationInfo::DeviceOs(), MaxDeviceOsLength),
            .DeviceModel = SanitizeString(ApplicationInfo::DeviceModel(), MaxDeviceModelLength),
            .GameVersion = ApplicationInfo::ApplicationVersion()};
}

Task<SessionInitResult> SessionService::InitiateSession(LoginRequest request) {
    const auto [response, status] = co_await _backendService->InitiateSessionWithStatusAsync(request);
    // Recorded for a deleted player too, provided the answer had a body.
    if (response) _sessionTelemetry->RecordInitiateSessionResult(status == Gone, *response);

    pitfold::SessionInitResult result;
    // Tested before the response, because a 410 may come with a body. Such an answer must not
    // count as success: it leaves IsSuccess false and the epoch 0.
    if (status == Gone) {
        _logger->LogWarning("[SessionService]: Player deleted on server.");
        result = SessionInitResult::PlayerDeleted();
        _playerDeletionService->MarkPlayerForDeletion(request.UserId);
    } else if (response) {
        result = {.IsSuccess = true, .SessionEpoch = response->SessionEpoch, .MetaState = response->UserMetaState};
        _logger->LogInfo(fmt::format("Backend session initialized successfully with epoch {}", result.SessionEpoch));
    } else {
        _logger->LogWarning("[SessionService]: Failed to init backend session.");
        // A missing status and a status of 0 both leave ErrorCode empty, meaning that no answer
        // came.
        if (status.value_or(0) != 0) result.ErrorCode = HttpStatusName(*status);
    }
    // Failures are stored as well, so a filled result does not mean an open session; HasSession()
    // also checks IsSuccess.
    SessionInitResult = result;
    co_return result;
}

// Needs a stored result. After a failed attempt there is one, and its epoch is 0.
int64_t SessionService::Epoch() const {
    return Require(SessionInitResult, "a backend session")->SessionEpoch;
}

Task<> SessionService::ValidateSession(std::shared_ptr<const HttpResponseMessage> response) {
    if (!response || !SaysSessionIsInvalidated(*response)) return {};
    _logger->LogInfo("[SessionService]: Session invalidated, notifying caller.");
    return ThrowAfterDialogPrompt();
}

// The exception comes only after the player has closed the dialog, so the caller's work stays
// suspended until then. The task never completes normally.
Task<> SessionService::ThrowAfterDialogPrompt() {
    co_await SessionInvalidatedPrompt::Open();
    throw SessionInvalidatedException();
}

// A 401 alone is not enough, since it can have other causes: the body must carry the exact code. A
// body that cannot be read is logged and counts as not invalidated.
bool SessionService::SaysSessionIsInvalidated(const HttpResponseMessage& response) const {
    if (response.StatusCode != Unauthorized) return false;
    try {
        const auto body = FromJson<InvalidSessionServerResponse>(Json::Parse(response.Content, "the backend's answer"));
        return body.Code == "DEVICE_SESSION_INVALIDATED";
    } catch (const JsonError&) {
        _logger->LogError(std::current_exception());
        return false;
    }
}

} // namespace pitfold
