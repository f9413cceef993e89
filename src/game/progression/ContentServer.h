#pragma once

#include <string>

namespace pitfold {

class Fields;

/// Where levels and bundles are downloaded from, and the game's page in the store: content/config/content_server.json.
struct ContentServer {
    static const ContentServer& Current();
    void Describe(Fields& fields);

    std::string LevelsUrl;
    /// Used when the remote configuration names no folder that fits this version of the game.
    std::string DefaultBundlesUrl;
    /// The application's identifier is appended.
    std::string StorePageUrl;
};

} // namespace pitfold
