/*
 * Carries single backend calls from their start to their result, with logging and timing. A
 * `ServerCallData` hands itself to `BackendFunctionInvoker`, while a `HostedCallData` is driven
 * from outside: `Begin`, then `Succeed` or `Fail`. Both endings report to the telemetry, run the
 * caller's callback and ask `PlayfabManager` for the next call, so a call that reaches neither
 * does not ask for it.
 */
#include "game/backend/hosted/FunctionCallData.h"

#include "game/backend/BackendFunctionInvoker.h"
#include "game/backend/MaskSecrets.h"
#include "game/backend/hosted/PlayfabDebugModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/ServerRequestTelemetry.h"

namespace pitfold {

ServerCallData::ServerCallData(std::string functionName, Json args, FunctionSuccessCallback onSuccess,
                               FunctionFailureCallback onFailure)
    : FunctionCallData(fmt::format("{}/{}", AzureFunctionName, functionName)),
      FunctionName(std::move(functionName)),
      Args(std::move(args)),
      OnSuccess(std::move(onSuccess)),
      OnFailure(std::move(onFailure)) {}

void ServerCallData::Execute() {
    if (const Ref<PlayfabManager> manager = PlayfabManager::Instance(); manager->DebugMode) {
        Log::Info("<color=#0077FF>Call Server #{} [{}] ({})</color>", Index, Name, MaskSecrets(Args).Dump());
        manager->DebugModule->AddRequestCall(Index, FunctionName, Args);
    }
    // `shared_from_this` needs a call that a `shared_ptr` already owns.
    BackendFunctionInvoker::CallBackendFunction(std::static_pointer_cast<ServerCallData>(shared_from_this()));
}

HostedCallData::HostedCallData(const std::string& operationName, HostedClient::OnError onError)
    : FunctionCallData("PlayFabAPI/" + operationName), _onError(std::move(onError)) {}

void HostedCallData::Begin(const Json& request) {
    if (PlayfabManager::Instance()->DebugMode)
        Log::Info("<color=#7777FF>Call PlayfabAPI #{} [{}]</color> {}", Index, Name, MaskSecrets(request).Dump());
    // Started last, so that writing the log line is not timed.
    _stopwatch.Start();
}

void HostedCallData::Succeed(const Json& result, const Action& notify) {
    // Taken first, for the same reason.
    const auto milliseconds = int64_t(_stopwatch.Elapsed().TotalMilliseconds());
    if (PlayfabManager::Instance()->DebugMode)
        Log::Info("<color=#00FFFF>-> Result #{} [{}] ({}ms)</color> {}", Index, Name, milliseconds,
                  MaskSecrets(result).Dump());
    ServerRequestTelemetry::TrackPlayFabAPIRequest(true, Name, Index, milliseconds, {});
    Log::Guarded(notify);
    // Comes after the callback, so whatever that does is done before the next call is asked for.
    PlayfabManager::ExecuteNextServerCall();
}

void HostedCallData::Fail(const HostedError& error) {
    Log::Error("Playfab function call failed: name: {} path: {}, code: {}, message: {}", Name, error.ApiEndpoint,
               error.HttpCode, error.ErrorMessage);
    ServerRequestTelemetry::TrackPlayFabAPIRequest(
        false, Name, Index, int64_t(_stopwatch.Elapsed().TotalMilliseconds()), error.ErrorMessage);
    if (_onError) Log::Guarded([&] { _onError(error); });
    PlayfabManager::ExecuteNextServerCall();
}

} // namespace pitfold
