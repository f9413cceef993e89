#pragma once

#include "core/data/Enum.h"

namespace pitfold {

// clang-format off
enum class SystemLanguage {
    Afrikaans, Arabic, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified, ChineseTraditional, Czech, Danish,
    Dutch, English, Finnish, French, German, Greek, Hebrew, Hungarian, Indonesian, Italian, Japanese, Korean, Norwegian,
    Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian,
    Vietnamese, Unknown,
};
// clang-format on
ENUM_NAMES(SystemLanguage, Afrikaans, Arabic, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified,
           ChineseTraditional, Czech, Danish, Dutch, English, Finnish, French, German, Greek, Hebrew, Hungarian,
           Indonesian, Italian, Japanese, Korean, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
           Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, Unknown)

namespace LocalizationHelper {

SystemLanguage DeviceLanguage();
/// These know the languages that the help desk speaks. For any other they warn, and give `Unknown` or "unknown".
SystemLanguage ConvertToSystemLanguage(std::string_view code);
std::string ConvertToLanguageCode(SystemLanguage language);

} // namespace LocalizationHelper

} // namespace pitfold
