#pragma once

#include "game/config/localization/LocalizationHelper.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

/// Makes sure at start that there is a font for the script of the device's language. Text falls back to it by itself.
class LocalizationManager : public SingletonMB<LocalizationManager> {
public:
    static constexpr const char* JAPANESE_ADRESSABLE_LABEL = "Japanese Font";
    static constexpr const char* KOREAN_ADRESSABLE_LABEL = "Korean Font";
    static constexpr const char* CYRILLIC_ADRESSABLE_LABEL = "Cyrillic Font";

    void LoadLanguage(SystemLanguage language);
    /// The labels of the fonts that the language needed and got.
    const std::vector<std::string>& FallbackFonts() const { return _fallbackFonts; }

private:
    void OnCreate() override { InitializeSingleton(true); }
    void Start() override { LoadLanguage(LocalizationHelper::DeviceLanguage()); }
    void LoadFont(const char* label, char32_t sampleLetter);

    std::vector<std::string> _fallbackFonts;
};

} // namespace pitfold
