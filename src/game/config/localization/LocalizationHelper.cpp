/*
 * Maps language codes to `SystemLanguage` and back by linear search, ignoring case on the way in.
 * `DeviceLanguage` searches two tables, whereas the two conversions use just `LanguageMap`, so
 * Belarusian, Bulgarian and Catalan can be the device's language and still have no code here.
 */
#include "game/config/localization/LocalizationHelper.h"

#include "core/text/Text.h"
#include "platform/device/Device.h"

namespace pitfold::LocalizationHelper {
namespace {

using enum SystemLanguage;
using Entry = std::pair<std::string_view, SystemLanguage>;

// clang-format off
constexpr Entry LanguageMap[] = {
    {"af", Afrikaans}, {"ar", Arabic}, {"zh", Chinese}, {"zh-cn", ChineseSimplified}, {"zh-tw", ChineseTraditional},
    {"cs", Czech}, {"da", Danish}, {"nl", Dutch}, {"en", English}, {"fi", Finnish}, {"fr", French}, {"de", German},
    {"el", Greek}, {"he", Hebrew}, {"hu", Hungarian}, {"id", Indonesian}, {"it", Italian}, {"ja", Japanese},
    {"ko", Korean}, {"no", Norwegian}, {"pl", Polish}, {"pt", Portuguese}, {"pt-br", Portuguese}, {"ro", Romanian},
    {"ru", Russian}, {"sr", SerboCroatian}, {"sk", Slovak}, {"sl", Slovenian}, {"es", Spanish}, {"sv", Swedish},
    {"th", Thai}, {"tr", Turkish}, {"uk", Ukrainian}, {"vi", Vietnamese},
};
// clang-format on
constexpr Entry OtherDeviceLanguages[] = {{"be", Belarusian}, {"bg", Bulgarian}, {"ca", Catalan}};

std::optional<SystemLanguage> Find(std::span<const Entry> entries, std::string_view code) {
    for (const auto& [known, language] : entries)
        if (Text::EqualsIgnoreCase(known, code)) return language;
    return {};
}

} // namespace

// Tries the full culture before the part ahead of the dash: zh-TW gives `ChineseTraditional` at
// once, while fr-CA is not listed and falls back to fr. The other order would never reach the
// regional entries.
SystemLanguage DeviceLanguage() {
    const std::string culture = Device::CultureName();
    for (const std::string& code : {culture, Text::Split(culture, '-').front()}) {
        if (const auto language = Find(LanguageMap, code)) return *language;
        if (const auto language = Find(OtherDeviceLanguages, code)) return *language;
    }
    return Unknown;
}

// Does not cut off a region: fr is found, but fr-CA gives `Unknown`.
SystemLanguage ConvertToSystemLanguage(std::string_view code) {
    if (const auto language = Find(LanguageMap, code)) return *language;
    Log::Warning("Unknown language code: {}. Using SystemLanguage.Unknown.", code);
    return Unknown;
}

std::string ConvertToLanguageCode(SystemLanguage language) {
    // The first entry wins, so `Portuguese` gives pt. Moving pt-br ahead of it would change the
    // code returned.
    const auto found = std::ranges::find(LanguageMap, language, &Entry::second);
    if (found != std::end(LanguageMap)) return std::string(found->first);
    Log::Warning("Unknown SystemLanguage: {}. Returning \"unknown\".", EnumName(language));
    return "unknown";
}

} // namespace pitfold::LocalizationHelper
