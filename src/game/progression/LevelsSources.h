#pragma once

#include "game/progression/ILevelsSource.h"

namespace pitfold {

class ConfigConstructor;

/// Packs read from a progression document, which may fetch its content from elsewhere.
class DocumentLevelsSource : public Service, public ILevelsSource {
public:
    DocumentLevelsSource();

    const LevelPackList& CoreLevelPacks() const override { return _config.CoreLevelPacks; }
    const LevelPackList& EndlessLevelPacks() const override { return _config.EndlessLevelPacks; }
    const std::string& ConfigName() const override { return _config.ConfigName; }

protected:
    /// Parses the text and fills in its "$extern" objects.
    Task<Json> Expand(std::string configString);
    /// Null changes nothing, and neither does a document that throws.
    void Apply(const Json& document);

private:
    std::shared_ptr<ConfigConstructor> _configConstructor;
    LevelPackConfig _config;
};

/// Follows the remote progression document. A load that fails is logged, and the packs stay as they were.
class DvrLevelsSource final : public DocumentLevelsSource {
public:
    Task<> Initialize() override;

private:
    void OnProgressionDataChanged(const std::string& configString);
    Task<> LoadConfig(std::string configString);

    /// Loads run one after another, so the newest value stands at the end.
    Task<> _lastLoad;
};

/// The progression document that ships with the game.
class LocalConfigLevelsSource final : public DocumentLevelsSource {
public:
    Task<> Initialize() override;
};

} // namespace pitfold
