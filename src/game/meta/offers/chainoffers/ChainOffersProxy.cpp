/*
 * Reads the chain offers' remote settings and their clock through ChainOffersServices. The
 * configuration is put together from two settings: the JSON text gives the chains, and the
 * schedule string gives the window around the current time. Nothing is cached, so two calls can
 * differ once the settings or the time have changed.
 */
#include "game/meta/offers/chainoffers/ChainOffersProxy.h"

#include "core/Log.h"
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersServices.h"
#include "game/meta/offers/chainoffers/ChainOffersTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

const ABTestManager& Tunables() {
    return *Require(ChainOffersServices::Tunables(), "the tunables");
}

std::optional<ChainOffersConfigObject> ParseConfig() {
    const std::string text = ChainOffersTunables::ConfigJson(Tunables());
    ChainOffersLogger::Log("Raw ConfigJson: " + text);
    if (text.empty()) {
        ChainOffersLogger::LogWarning("ConfigJson is null or empty.");
        return std::nullopt;
    }
    try {
        // An empty optional means there is no configuration, while an empty list goes on as a
        // configuration without chains.
        const auto chains = FromJson<std::optional<std::vector<ChainOffersConfigObjectByLayout>>>(Json::Parse(text));
        if (!chains) {
            ChainOffersLogger::Log("Parsed ChainOffersConfigObject returns null");
            return std::nullopt;
        }
        ChainOffersConfigObject config;
        config.ChainOffersConfigs = *chains;
        // The dates are not part of the JSON. A schedule piece that is not a whole number throws
        // here, and the catch below then drops the chains as well. With no current or coming
        // window both dates are the minimum date-time, which the controller takes as closed.
        std::tie(config.StartDate, config.EndDate) =
            ChainOffersScheduleProcessor::GetStartAndEndDate(ChainOffersProxy::ScheduleString(),
                                                             ChainOffersProxy::GetSecuredDateTime());
        return config;
    } catch (const std::exception& error) {
        ChainOffersLogger::LogError(fmt::format("Failed to parse config JSON: {}", error.what()));
        return std::nullopt;
    }
}

} // namespace

bool ChainOffersProxy::IsAvailable() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    // The null check comes first because the Tunables helper requires the service to be there. One
    // is added to the level before it is compared: a minimum of 10 is met once Level() returns 9.
    return ChainOffersServices::Tunables() && ChainOffersTunables::Enabled(Tunables()) && player &&
           player->Level() + 1 >= ChainOffersTunables::MinLevel(Tunables());
}

std::optional<ChainOffersConfigObject> ChainOffersProxy::GetConfigObject() {
    std::optional<ChainOffersConfigObject> config = ParseConfig();
    if (!config) ChainOffersLogger::LogWarning("[ChainOffers] No valid config found.");
    return config;
}

DateTime ChainOffersProxy::GetSecuredDateTime() {
    return Require(ChainOffersServices::Clock(), "the clock")->UtcNow();
}

std::string ChainOffersProxy::ScheduleString() {
    return ChainOffersTunables::ScheduleConfig(Tunables());
}

std::string ChainOffersProxy::LayoutConfigString() {
    return ChainOffersTunables::WeeklyLayoutConfig(Tunables());
}

} // namespace pitfold
