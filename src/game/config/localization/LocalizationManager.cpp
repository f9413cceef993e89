/*
 * Picks the script that a language needs and checks with one sample letter that the system has a
 * font for it. Languages outside the switch get no check and leave the list of fonts empty.
 */
#include "game/config/localization/LocalizationManager.h"

#include "engine/ui/text/Font.h"

namespace pitfold {

/// Marks a label whose text is looked up in the string table.
class AutoTranslate : public Component {};

REGISTER_TYPE(AutoTranslate);
REGISTER_TYPE(LocalizationManager);

void LocalizationManager::LoadLanguage(SystemLanguage language) {
    // Cleared first, so that after a second call the list holds nothing from the earlier language.
    _fallbackFonts.clear();
    switch (language) {
    case SystemLanguage::Belarusian:
    case SystemLanguage::Bulgarian:
    case SystemLanguage::Russian:
    case SystemLanguage::Ukrainian: return LoadFont(CYRILLIC_ADRESSABLE_LABEL, U'Ж');
    case SystemLanguage::Japanese: return LoadFont(JAPANESE_ADRESSABLE_LABEL, U'あ');
    case SystemLanguage::Korean: return LoadFont(KOREAN_ADRESSABLE_LABEL, U'한');
    default: return;
    }
}

void LocalizationManager::LoadFont(const char* label, char32_t sampleLetter) {
    if (Font::For(sampleLetter))
        _fallbackFonts.emplace_back(label);
    else
        Log::Error("Failed to load the {}: the system has none.", label);
}

} // namespace pitfold
