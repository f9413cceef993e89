/*
 * Loads the server addresses from a JSON asset on the first call of `Current` and keeps them in a
 * local static, so later calls return the same constant object.
 */
#include "game/progression/ContentServer.h"

#include "engine/assets/Assets.h"

namespace pitfold {

const ContentServer& ContentServer::Current() {
    constexpr const char* Key = "config/content_server";
    static const auto settings = FromJson<ContentServer>(Assets::ReadJson(Key), Assets::ContentSettings(Key));
    return settings;
}

void ContentServer::Describe(Fields& fields) {
    fields("LevelsUrl", LevelsUrl);
    fields("DefaultBundlesUrl", DefaultBundlesUrl);
    fields("StorePageUrl", StorePageUrl);
}

} // namespace pitfold
