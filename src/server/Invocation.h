#pragma once

#include "server/Call.h"

namespace pitfold::server {

/// A cloud function's call, once its caller has been proved: `player` is always whom the login names, never an
/// argument.
struct Invocation {
    Database& db;
    const ServiceLimits& limits;
    const std::string& player;
    const Json& arguments;
    /// The remote values that the server was started with, over the stored ones.
    const Json& remoteOverrides;
};

using CloudFunction = Json (*)(const Invocation&);

/// A family of cloud functions that lives in a file of its own hands its table to `CloudFunctions`.
struct NamedFunction {
    const char* name;
    CloudFunction function;
};

} // namespace pitfold::server
