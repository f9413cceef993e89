#pragma once

#include "game/backend/hosted/IPlayfabManager.h"
#include "platform/hosted/HostedClient.h"
#include "sdk/foundation/Stopwatch.h"

namespace pitfold {

/// A call in the manager's queue. Whatever ends it must start the next one.
class FunctionCallData : public std::enable_shared_from_this<FunctionCallData> {
public:
    explicit FunctionCallData(std::string name) : Name(std::move(name)) {}
    virtual ~FunctionCallData() = default;

    virtual void Execute() = 0;

    int Index = 0;
    /// For logs and telemetry.
    std::string Name;
};

/// A cloud function.
class ServerCallData final : public FunctionCallData {
public:
    /// The backend has this one function, which dispatches on an argument.
    static constexpr const char* AzureFunctionName = "EntryPoint";

    ServerCallData(std::string functionName, Json args, FunctionSuccessCallback onSuccess,
                   FunctionFailureCallback onFailure);

    void Execute() override;

    std::string FunctionName;
    Json Args;
    FunctionSuccessCallback OnSuccess;
    FunctionFailureCallback OnFailure;
    /// Whom the answer is for: once it has ended, the call still runs in its turn but calls nobody back.
    Owner Requester;
};

/// The half of `PlayfabCallData` that does not depend on its operation.
class HostedCallData : public FunctionCallData {
protected:
    HostedCallData(const std::string& operationName, HostedClient::OnError onError);

    void Begin(const Json& request);
    void Succeed(const Json& result, const Action& notify);
    void Fail(const HostedError& error);

private:
    HostedClient::OnError _onError;
    Stopwatch _stopwatch;
};

/// One of `HostedClient`'s operations.
template <class Request, class Result>
class PlayfabCallData final : public HostedCallData {
public:
    using Operation = void (*)(const Request&, HostedClient::OnResult<Result>, HostedClient::OnError);

    PlayfabCallData(const std::string& operationName, Operation operation, Request request,
                    HostedClient::OnResult<Result> onSuccess, HostedClient::OnError onError)
        : HostedCallData(operationName, std::move(onError)),
          _operation(operation),
          _request(std::move(request)),
          _onSuccess(std::move(onSuccess)) {}

    void Execute() override {
        Begin(ToJson(_request));
        const auto onResult = [this, self = shared_from_this()](const Result& result) {
            Succeed(ToJson(result), [&] {
                if (_onSuccess) _onSuccess(result);
            });
        };
        _operation(_request, onResult, [this, self = shared_from_this()](const HostedError& error) { Fail(error); });
    }

private:
    Operation _operation;
    Request _request;
    HostedClient::OnResult<Result> _onSuccess;
};

} // namespace pitfold
