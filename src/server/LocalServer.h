#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/data/Json.h"
#include "server/Call.h"

namespace pitfold::server {

/// Stands in for every service that the game calls (docs/services.md). It listens from construction to destruction, on
/// threads of its own, and takes its time from `Clock`. Each request is logged as one line of information.
class LocalServer {
public:
    struct Options {
        /// Where the database goes. It is created if need be.
        std::filesystem::path DataFolder;
        /// The files to hand out, each under its relative path. Empty means "served" in the share folder.
        std::filesystem::path ServedFolder;
        std::string Host = "127.0.0.1";
        /// 0 takes any free port.
        int Port = 0;
        ServiceLimits Limits;
    };

    /// Throws if the database cannot be opened, another server uses the data folder, or the port is taken.
    explicit LocalServer(Options options);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int Port() const;
    /// "http://127.0.0.1:PORT"
    std::string Origin() const;

    /// Sends this remote value for as long as this server runs, over any that the database holds.
    void SetRemoteValue(const std::string& key, Json value);

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

/// Whether an address to listen on, a number or a name, reaches only this machine.
bool IsLoopbackHost(const std::string& host);

} // namespace pitfold::server
