#pragma once

#include "core/object/Object.h"

namespace pitfold {

class Fields;

struct LevelDownloaderConfig {
    void Describe(Fields& fields);

    /// How many levels past the current one are looked at.
    int LevelsToDownloadAhead = 100;
    /// The most layouts that one pass asks for.
    int LevelsInSingleChunk = 10;
};

class ILevelDownloaderConfigSource {
public:
    virtual ~ILevelDownloaderConfigSource() = default;

    virtual const LevelDownloaderConfig& Config() const = 0;
};

/// Follows the remote value, and keeps the last one that could be read.
class DvrLevelDownloaderConfigSource final : public Object, public ILevelDownloaderConfigSource {
public:
    DvrLevelDownloaderConfigSource();

    const LevelDownloaderConfig& Config() const override { return _config; }

private:
    void Parse(const std::string& text);

    LevelDownloaderConfig _config;
};

} // namespace pitfold
