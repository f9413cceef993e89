/*
 * Posts a configuration request and gives back the parsed answer, or throws a
 * `LiveOpsRequestException`. Both ways first raise `RequestCompleted`, with the error text on
 * failure. Retries happen inside the HTTP request, so subscribers hear of the call and not of its
 * attempts.
 */
#include "sdk/remote/LiveOpsClient.h"

#include "platform/services/ServiceSettings.h"
#include "sdk/foundation/Stopwatch.h"
#include "sdk/http/HttpRequestBuilder.h"

namespace pitfold {
namespace {

// Bounds one attempt; a call that is retried can last longer.
constexpr double SingleRequestTimeoutSeconds = 2;
constexpr int RequestRetryCount = 2;

// A "status" text alone, or with a "message" beside it, counts as an error body; one more member
// and it does not.
bool IsErrorBody(const Json& body) {
    return body["status"].IsString() && body.Size() == (body.Contains("message") ? 2 : 1);
}

LiveOpsRequestException WrapException(const HttpRequestExecutionException& error) {
    const std::string code = HttpStatusName(error.StatusCode);
    // Without a response, or with text that does not parse, the body is null and the message names
    // only the code.
    const Json body =
        Json::TryParse(error.HttpResponseMessage ? error.HttpResponseMessage->Content : "").value_or(Json());
    if (!IsErrorBody(body)) return LiveOpsRequestException(fmt::format("Server returned code: {}.", code), error);
    return LiveOpsRequestException(fmt::format("Server returned code: {}, Status {} Message: {}.", code,
                                               body["status"].AsString(), body["message"].ToText()),
                                   error);
}

} // namespace

Task<Json> LiveOpsClient::GetConfig(Json payload) {
    const Stopwatch stopwatch = Stopwatch::StartNew();
    // Reads `payload` after the request was built from it, so `payload` must not be moved into the
    // request.
    const auto report = [&](std::optional<std::string> error) {
        RequestCompleted.RaiseWithFailureText(
            "Error while invoking RequestCompleted",
            {ConfigRequestPath, payload["di"].StringOr(), stopwatch.Elapsed(), std::move(error)});
    };
    try {
        HttpResponse<Json> response =
            co_await HttpRequestBuilder::Post<Json>(ServiceSettings::Current().LiveOpsHost + ConfigRequestPath)
                .SetRetries(RequestRetryCount)
                .SetJsonRequestBody(payload)
                .SetSingleRequestTimeout(TimeSpan::FromSeconds(SingleRequestTimeoutSeconds))
                .Build()
                .ExecuteAsync();
        report(std::nullopt);
        co_return std::move(response.Response);
    } catch (const HttpRequestExecutionException& error) {
        report(fmt::format("Cause: {} Error code: {} Message: {}", EnumName(error.Cause), error.StatusCode,
                           error.HttpResponseMessage ? error.HttpResponseMessage->ToString() : ""));
        // The HTTP error goes along as `Inner`, which `HttpRequestTimeout` needs to recognise a
        // timeout.
        throw WrapException(error);
    } catch (const std::exception& error) {
        report(fmt::format("Cause: Exception {}: {}", TypeName(typeid(error)), error.what()));
        // Carries no `Inner`; the details are only in the report above.
        throw LiveOpsRequestException("Internal operation failed.");
    }
}

} // namespace pitfold
