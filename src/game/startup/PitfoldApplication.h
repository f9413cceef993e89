#pragma once

#include "game/gameflow/IApplication.h"
#include "game/startup/ApplicationServices.h"
#include "game/startup/pipeline/IInitStep.h"

namespace pitfold {

class AccountChangeService;
class IPlatformPreferences;
class IStopwatchSource;
class LoginAnalytics;
class LoginTelemetry;

/// Builds the game's services and runs the start-up and reload pipelines. Never reused after `Shutdown`.
class PitfoldApplication : public Service, public IApplication {
public:
    explicit PitfoldApplication(IStopwatchSource& stopwatchSource);

    /// Shuts the current application object down and boots a new one: a restart, or the game's hard reload.
    static Task<> RestartApplication();

    Task<> Startup() override;
    Task<> Reload() override;
    void Shutdown() override;

protected:
    /// Steps that run just before the quality, shader and scene steps.
    virtual InitSteps GetPreGameSceneStartupSteps() { return {}; }

private:
    void CreateServices();
    void CreateLoginService();
    void CreateServicesAfterSaveSystemInit();
    InitSteps GetStartupPipelineSteps();
    std::unique_ptr<IInitStep> MakeLoginStep() const;
    std::unique_ptr<IInitStep> MakeSessionStep() const;
    InitSteps GetReloadPipelineSteps();
    /// False when a step asked for a restart, which is then under way.
    Task<bool> RunPipeline(std::string name, InitSteps steps, std::string restartMessage);

    IStopwatchSource& _stopwatchSource;
    std::shared_ptr<IPlatformPreferences> _platformPreferences;
    std::shared_ptr<LoginAnalytics> _loginAnalytics;
    std::shared_ptr<LoginTelemetry> _loginTelemetry;
    ApplicationServices _services;
    std::shared_ptr<AccountChangeService> _accountChangeService;
};

} // namespace pitfold
