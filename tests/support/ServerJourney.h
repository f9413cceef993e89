#pragma once

#include "core/io/Files.h"
#include "support/DrivenGame.h"
#include "support/RunningServices.h"

namespace pitfold {

/// Whole games, on devices named by their data folders, against one `pitfold-server`.
class ServerJourney : public EngineTest {
protected:
    std::unique_ptr<DrivenGame> Launch(const std::string& device, std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"--server", server.Origin()});
        return std::make_unique<DrivenGame>(DataFolder() / device, std::move(options));
    }

    /// The games account, which is what two devices share, belongs to the provider-based login.
    void UseLoginFlow() {
        const std::string loginFlow = R"({"UseLoginFlow": true})";
        server::Operator(serverFolder.Path()).SetRemoteValue("CROSS_DEVICE_INIT_CONFIG", loginFlow);
        for (const char* device : {"phone", "tablet"})
            Files::Write(DataFolder() / device / "Tarvo/pipeline-config.json", loginFlow);
    }

    TempFolder serverFolder;
    ServerProcess server{serverFolder.Path()};
};

} // namespace pitfold
