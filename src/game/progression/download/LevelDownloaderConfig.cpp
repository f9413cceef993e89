/*
 * Keeps the level download settings in step with a remote text, parsing each new value as it
 * arrives.
 */
#include "game/progression/download/LevelDownloaderConfig.h"

#include "core/Log.h"
#include "core/data/Fields.h"
#include "game/config/tunables/DVR.h"

namespace pitfold {

void LevelDownloaderConfig::Describe(Fields& fields) {
    fields("LevelsToDownloadAhead", LevelsToDownloadAhead);
    fields("LevelsInSingleChunk", LevelsInSingleChunk);
}

DvrLevelDownloaderConfigSource::DvrLevelDownloaderConfigSource() {
    DVR::LevelDownloaderConfig().Subscribe(this, [this](const std::string& text) { Parse(text); });
}

void DvrLevelDownloaderConfigSource::Parse(const std::string& text) {
    // An empty text or a JSON null leaves the current settings as they are.
    if (text.empty()) return;
    try {
        const Json json = Json::Parse(text, "LEVEL_DOWNLOADER_CONFIG");
        // The assignment comes after the whole conversion, so a JsonError on the way leaves the
        // previous settings untouched.
        if (!json.IsNull()) _config = FromJson<LevelDownloaderConfig>(json);
    } catch (const JsonError& error) {
        Log::Exception(error);
    }
}

} // namespace pitfold
