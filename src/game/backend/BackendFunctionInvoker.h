#pragma once

#include "core/data/Json.h"

namespace pitfold {

class ServerCallData;

/// Signs a queued cloud-function call and sends it, straight to the backend or through the hosted service.
namespace BackendFunctionInvoker {

inline constexpr const char* EndpointURL = "api/v1/EntryPoint";

/// Ends in one of the call's two callbacks and starts the next call. Once the application is quitting, a call not yet
/// sent fails as never sent, and the answer to one already sent is not heard.
void CallBackendFunction(std::shared_ptr<const ServerCallData> call);

/// The "tgtoken" of these arguments.
std::string GetHash(const Json& args);
Json CreatePlayFabFunctionExecutionContextBody(const std::string& displayName, const Json& arguments);

} // namespace BackendFunctionInvoker
} // namespace pitfold
