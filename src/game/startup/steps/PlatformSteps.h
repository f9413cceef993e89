#pragma once

#include "game/startup/pipeline/IInitStep.h"

// The steps that prepare the platform and the SDK. None asks for a restart, and all may run again after one.

namespace pitfold {

class InstantiateConnectivityManagerStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

/// Waits for the SDK's first phase, which needs no network.
class WaitForSdkFirstStepInit final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

/// Gives the network a few seconds to come up. It is no failure if it does not.
class WaitForConnectivity final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

class RequestConsentInitStep final : public IInitStep {
public:
    std::string Name() const override { return "Request Consent"; }
    Task<> ExecuteAsync() override;
};

/// Starts the SDK's second phase, of which it waits only for the remote configuration.
class StartSdkInitAndWaitForConfig final : public IInitStep {
public:
    std::string Name() const override { return "NimbraEarlyInit"; }
    Task<> ExecuteAsync() override;
};

/// Registers the HTTP clients of the content servers.
class ConfigureNetworkStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;

private:
    static inline bool _isSubscribed = false;
};

class PreparePlayfabManagerStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

/// Applies the remote values that were held back during the level.
class ApplyDvrUpdatesStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

class StartPerformanceMonitoring final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

} // namespace pitfold
