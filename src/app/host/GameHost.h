#pragma once

#include "app/host/DataFolderLock.h"
#include "app/host/HostOptions.h"

namespace pitfold {

namespace server {
class LocalServer;
}

/// Plays the part of the phone: it gives the game its folders, its content and its services, starts it, and closes it
/// safely. Whoever owns it runs the frames. The game's services are static, so a process has one host, once.
class GameHost {
public:
    /// Throws, with one sentence for the user, if the game cannot run here.
    explicit GameHost(const HostOptions& options);
    ~GameHost();

    /// Loads the first scene and begins start-up, which goes on in the frames that follow.
    void Start();
    /// Pauses and quits the game, running frames until its states are written.
    void Close();

private:
    static std::filesystem::path SetUpEnvironment(const HostOptions& options);
    void ConnectServices(const HostOptions& options);
    /// A database that is damaged beyond reading is set aside for a new one.
    static std::unique_ptr<server::LocalServer> StartServices(const std::filesystem::path& folder);

    DataFolderLock _lock;
    std::unique_ptr<server::LocalServer> _server;
};

} // namespace pitfold
