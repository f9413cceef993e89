/*
 * Fills placeholders in passes: `Run` collects the expansions of the document, fetches and inserts
 * them one after another, then scans again, because fetched content may hold placeholders of its
 * own. `Fetch` tries an expansion's sources in order until one gives content that parses, and null
 * stands for failure. Providers are looked up by the name a source gives.
 */
#include "game/config/external/ConfigConstructor.h"

#include "game/config/external/ConfigExpander.h"
#include "game/config/external/HttpConfigSource.h"
#include "game/config/external/ResourcesConfigSource.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {
namespace {

/// Documents that include each other would otherwise never end.
constexpr int MaxPasses = 16;

} // namespace

ConfigConstructor::ConfigConstructor()
    : _providers{std::make_shared<HttpConfigSource>(IFileSystem::Default()),
                 std::make_shared<ResourcesConfigSource>()} {}

ConfigConstructor::ConfigConstructor(std::vector<std::shared_ptr<IExtensionContentsProvider>> providers)
    : _providers(std::move(providers)) {}

Task<Json> ConfigConstructor::Run(Json config) {
    for (int pass = 0;; ++pass) {
        std::vector<Expansion> expansions = ConfigExpander::GetExpansions(config);
        if (expansions.empty()) co_return config;
        // Passes 0 to 15 fetch. Pass 16 fetches nothing and puts null in for what is left, which
        // is how documents that include each other come to an end.
        if (pass == MaxPasses)
            Log::Error("The expansion at path {} is nested more than {} deep. It will be substituted with null",
                       expansions.front().JsonPath(), MaxPasses);

        for (size_t index = 0; index < expansions.size(); ++index) {
            Json replacement;
            if (pass < MaxPasses) replacement = co_await Fetch(expansions[index]);
            // The expansions still to come go along, since merging into an array can shift the
            // items that their paths point to.
            ConfigExpander::Expand(config, expansions[index], std::move(replacement),
                                   std::span(expansions).subspan(index + 1));
        }
    }
}

// Takes the expansion by value, so that the coroutine owns the sources while it is suspended.
Task<Json> ConfigConstructor::Fetch(Expansion expansion) {
    for (const ExternSource& source : expansion.Sources) {
        const auto provider = GetProvider(source.Name);
        if (!provider) continue;

        const ContentResult result = co_await provider->GetContentsAsync(source.Path);
        if (!result.Success) {
            Log::Info("Unable to fetch content from '{}' at '{}'", source.Name, source.Path);
            continue;
        }
        try {
            co_return Json::Parse(result.Content);
        } catch (const JsonError& error) {
            Log::Error("Failed to parse content from {} provided by {}: {}", source.Path, source.Name, error.what());
            // Lets the provider drop its bad copy before the next source is tried. The "resources"
            // provider throws here instead, which leaves the loop.
            provider->Reject(source.Path);
        }
    }
    Log::Warning(
        "No content provider was able to fetch content for expansion at path {}. It will be substituted with null",
        expansion.JsonPath());
    co_return Json();
}

std::shared_ptr<IExtensionContentsProvider> ConfigConstructor::GetProvider(std::string_view name) const {
    const auto found = std::ranges::find(_providers, name, &IExtensionContentsProvider::Name);
    return found == _providers.end() ? nullptr : *found;
}

} // namespace pitfold
