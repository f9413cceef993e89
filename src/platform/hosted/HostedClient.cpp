/*
 * Sends each operation as a JSON POST and reports its outcome through one of two callbacks. The
 * public methods turn their request into JSON and pass it to Call, logins by way of Login; Call
 * awaits Exchange, which makes the request and turns every failure into a HostedError. A login
 * that succeeds stores its tickets in the shared context, from which the later calls take their
 * bearer token, so a login has to come first for those that need one.
 */
#include "platform/hosted/HostedClient.h"

#include "core/async/Wait.h"
#include "platform/device/Region.h"
#include "platform/http/HttpTransport.h"

namespace pitfold {
namespace {

constexpr double TimeoutSeconds = 20;
constexpr int FirstServerErrorStatus = 500;

// Replaced as a whole by a login and emptied by ForgetAllCredentials. No lock guards it.
HostedClient::AuthenticationContext context;

Json Deserialize(std::string_view text) {
    return HostedClient::Serializer ? HostedClient::Serializer->DeserializeObject(text) : Json::Parse(text);
}

HttpRequestMessage MakeRequest(const std::string& endpoint, const Json& body, const std::string& bearer) {
    HttpRequestMessage request{.Method = "POST", .Url = ServicesOrigin + endpoint};
    request.Content = HostedClient::Serializer ? HostedClient::Serializer->SerializeObject(body) : body.Dump();
    request.Timeout = TimeSpan::FromSeconds(TimeoutSeconds);
    request.Headers.Add("Content-Type", "application/json");
    // Logins pass an empty bearer, and so does any call made before a login; these go out without
    // the header.
    if (!bearer.empty()) request.Headers.Add("Authorization", "Bearer " + bearer);
    return request;
}

// Reads the body without the Serializer and tolerates any content. A missing or unfamiliar "Code"
// falls back on the status: 503 gives ServiceUnavailable, 404 gives Unknown. Without a "Reason"
// the response's own text is the message.
HostedError ReadRefusal(const HttpResponseMessage& response) {
    const Json body = Json::TryParse(response.Content).value_or(Json());
    const HostedErrorCode fallback =
        response.StatusCode >= FirstServerErrorStatus ? HostedErrorCode::ServiceUnavailable : HostedErrorCode::Unknown;
    return {
        .Error = ParseEnum<HostedErrorCode>(body["Code"].StringOr()).value_or(fallback),
        .ErrorMessage = body["Reason"].StringOr(response.ToString()),
        .HttpCode = response.StatusCode,
    };
}

// Takes its arguments by value, because the coroutine lives on after the caller's own are gone.
// Failures come back as a value, so Call has a single path for them.
template <class Result>
Task<std::variant<Result, HostedError>> Exchange(std::string endpoint, Json body, std::string bearer) {
    try {
        const HttpResponseMessage response = co_await HttpTransport::Send(MakeRequest(endpoint, body, bearer));
        if (!response.IsSuccessStatusCode()) co_return ReadRefusal(response);
        co_return FromJson<Result>(Deserialize(response.Content));
    } catch (const HttpTransportError& failure) {
        co_return HostedError{.Error = HostedErrorCode::ConnectionError, .ErrorMessage = failure.what()};
    } catch (const JsonError&) {
        // The parser's message could quote a ticket.
        co_return HostedError{.Error = HostedErrorCode::JsonParseError, .ErrorMessage = "The answer is unreadable."};
    } catch (const std::exception& failure) {
        // Error keeps its default, Unknown.
        co_return HostedError{.ErrorMessage = failure.what()};
    }
}

// Joins the exchange to the callbacks. These run outside the try block of Exchange, so an
// exception thrown by onResult is not taken for a failed request and does not lead to onError as
// well.
template <class Result>
Task<> Call(std::string operation, Json body, std::string bearer, HostedClient::OnResult<Result> onResult,
            HostedClient::OnError onError) {
    const std::string endpoint = "/hosted/v1/" + operation;
    const auto exchange = Exchange<Result>(endpoint, std::move(body), std::move(bearer));
    // An exchange can finish before it has waited for anything. Waiting a frame then keeps the
    // callbacks from running inside the caller's own call.
    if (exchange.IsDone()) co_await NextFrame();

    auto outcome = co_await exchange;
    if (HostedError* error = std::get_if<HostedError>(&outcome)) {
        // Filled in here for every error that Exchange returns, which does not set it itself.
        error->ApiEndpoint = endpoint;
        if (onError) onError(*error);
    } else if (onResult) {
        onResult(std::get<Result>(outcome));
    }
}

// Adds the title and the region, which the request types do not hold, and puts a step before
// onResult that checks and stores the credentials.
void Login(const char* operation, Json body, HostedClient::OnResult<HostedLoginResult> onResult,
           const HostedClient::OnError& onError) {
    body.Set("TitleId", HostedClient::TitleId);
    body.Set("Region", Device::Region());
    const auto remember = [onResult = std::move(onResult), onError](const HostedLoginResult& result) {
        // An answer can be well-formed and still lack the player or the ticket. It is reported as
        // an error, and the context keeps what it held.
        if (result.PlayerId.empty() || result.SessionTicket.empty()) {
            if (onError)
                onError({.Error = HostedErrorCode::JsonParseError, .ErrorMessage = "The answer holds no login."});
            return;
        }
        // Stored before onResult runs, so that the callback can already make calls that need the
        // login.
        context = {result.PlayerId, result.SessionTicket, result.EntityToken, result.Entity};
        if (onResult) onResult(result);
    };
    // The result type is named because it cannot be deduced from a lambda; the calls below that
    // pass an OnResult leave it out.
    Call<HostedLoginResult>(operation, std::move(body), {}, remember, onError);
}

} // namespace

// A reference to the live context: a later login or ForgetAllCredentials changes what it shows.
// Copy what must last.
const HostedClient::AuthenticationContext& HostedClient::Context() {
    return context;
}

bool HostedClient::IsClientLoggedIn() {
    // Tells only that a ticket is held, not that the service still accepts it.
    return !context.ClientSessionTicket.empty();
}

void HostedClient::ForgetAllCredentials() {
    // Local only: the service is not told. A call already under way keeps its own copy of the
    // token, and a login under way fills the context again when it succeeds.
    context = {};
}

void HostedClient::LoginWithAndroidDeviceId(const DeviceLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                            OnError onError) {
    // The name is also the last part of the endpoint, here "/hosted/v1/LoginWithAndroidDeviceId".
    // The three logins that take a DeviceLoginRequest differ in nothing else.
    Login("LoginWithAndroidDeviceId", ToJson(request), std::move(onResult), onError);
}

void HostedClient::LoginWithIosDeviceId(const DeviceLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                        OnError onError) {
    Login("LoginWithIosDeviceId", ToJson(request), std::move(onResult), onError);
}

void HostedClient::LoginWithCustomId(const DeviceLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                     OnError onError) {
    Login("LoginWithCustomId", ToJson(request), std::move(onResult), onError);
}

void HostedClient::LoginWithPlayGames(const PlayGamesLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                      OnError onError) {
    Login("LoginWithPlayGames", ToJson(request), std::move(onResult), onError);
}

void HostedClient::LoginWithGameCenter(const GameCenterLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                       OnError onError) {
    Login("LoginWithGameCenter", ToJson(request), std::move(onResult), onError);
}

void HostedClient::LinkPlayGamesAccount(const PlayGamesLinkRequest& request, OnResult<HostedLinkResult> onResult,
                                        OnError onError) {
    // The ticket is copied when the call is made, so a login that ends later does not affect it.
    Call("LinkPlayGamesAccount", ToJson(request), context.ClientSessionTicket, std::move(onResult), std::move(onError));
}

void HostedClient::LinkGameCenterAccount(const GameCenterLinkRequest& request, OnResult<HostedLinkResult> onResult,
                                         OnError onError) {
    Call("LinkGameCenterAccount", ToJson(request), context.ClientSessionTicket, std::move(onResult),
         std::move(onError));
}

void HostedClient::ExecuteFunction(const ExecuteFunctionRequest& request, OnResult<ExecuteFunctionResult> onResult,
                                   OnError onError) {
    // Functions run under the entity token, whereas the links and the chat token use the session
    // ticket.
    Call("ExecuteFunction", ToJson(request), context.EntityToken, std::move(onResult), std::move(onError));
}

void HostedClient::GetChatToken(OnResult<ChatTokenResult> onResult, OnError onError) {
    // There is nothing to ask beyond the ticket, so the body is an empty object.
    Call("GetChatToken", Json::Object(), context.ClientSessionTicket, std::move(onResult), std::move(onError));
}

} // namespace pitfold
