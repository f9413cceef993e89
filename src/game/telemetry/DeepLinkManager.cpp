/*
 * Turns the launch link into campaign settings held in static members, then announces that they
 * can be read. A missing or malformed link still ends in the announcement, just without new
 * settings.
 */
#include "game/telemetry/DeepLinkManager.h"

#include "core/Environment.h"
#include "core/text/Text.h"
#include "platform/http/Uri.h"

namespace pitfold {
namespace {

using Parameters = OrderedMap<std::string, std::string>;

Parameters ParseQuery(std::string_view query) {
    Parameters parameters;
    for (const std::string& part : Text::Split(Text::TrimStart(query, "?"), '&', Text::SplitOptions::RemoveEmpty)) {
        // Splits at the first equals sign and decodes only the value, after the split:
        // "a=1&&b&c=x%20y" gives a "1", b "" and c "x y".
        const size_t equals = part.find('=');
        parameters[part.substr(0, equals)] = equals == part.npos ? "" : Text::UrlDecode(part.substr(equals + 1));
    }
    return parameters;
}

std::string Take(Parameters& parameters, const std::string& key) {
    // Indexing adds an empty entry for a missing key, which the erase removes again, so a missing
    // parameter reads as "".
    const std::string value = parameters[key];
    parameters.erase(key);
    return value;
}

} // namespace

void DeepLinkManager::Initialize() {
    const std::string& link = Environment::Current().LaunchLink;
    Log::Info("[DeepLinkManager] Initializing with absolute URL: {}", link);
    IsOpenedViaDeepLink = !link.empty();
    if (IsOpenedViaDeepLink) ParseDeepLink(link);
    // Set before the event is raised, so that listeners already see the finished state.
    IsInitialized = true;
    OnInitialized.Raise();
}

void DeepLinkManager::ParseDeepLink(const std::string& deepLinkUrl) {
    Log::Info("[DeepLinkManager] Parsing deep link URL: {}", deepLinkUrl);
    const std::optional<Uri> uri = Uri::TryParse(deepLinkUrl);
    if (!uri) return Log::Warning("[DeepLinkManager] Failed to parse URL: {}", deepLinkUrl);

    Parameters parameters = ParseQuery(uri->Query);
    // Braces evaluate from left to right: the four Take calls have removed their keys by the time
    // the rest is copied as the additional parameters.
    Settings = DeepLinkSettings{Take(parameters, "adj_label"), Take(parameters, "adj_campaign"),
                                Take(parameters, "adj_adgroup"), Take(parameters, "adj_creative"), parameters};
    std::vector<std::string> others;
    for (const auto& [key, value] : parameters)
        others.push_back(key + "=" + value);
    Log::Info("[DeepLinkManager] Deep link is parsed with parameters: Label: {}, Campaign: {}, AdGroup: {}, "
              "Creative: {}; Additional params: {}",
              Settings->Label, Settings->Campaign, Settings->AdGroup, Settings->Creative, Text::Join("; ", others));
}

} // namespace pitfold
