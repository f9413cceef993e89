#pragma once

#include "core/data/Json.h"
#include "support/EngineTest.h"

namespace pitfold {

namespace server {
class LocalServer;
}

/// Runs the real start-up against the real local services, in this process. The game's own two scenes are empty.
class BootTest : public EngineTest {
protected:
    BootTest();
    ~BootTest() override;

    /// Before the first launch.
    static void UseLoginFlow();
    /// Begins start-up. Every launch after the first closes the save, and then restarts the application.
    void Launch();
    /// Runs frames until start-up, with any restarts, has ended.
    void FinishBoot();
    void Boot() {
        Launch();
        FinishBoot();
    }

    /// Waits for the button, and clicks it.
    static void Press(const std::string& button);
    /// The data of the analytics events of that name since the last call.
    std::vector<Json> TakeEvents(std::string_view name);
    std::filesystem::path ServerFolder() const { return _serverFolder.Path(); }

    std::unique_ptr<server::LocalServer> Server;

private:
    TempFolder _serverFolder;
    std::map<std::string, std::vector<Json>, std::less<>> _events;
    bool _hasLaunched = false;
    bool _hasBooted = false;
};

} // namespace pitfold
