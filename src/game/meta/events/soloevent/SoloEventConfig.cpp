/*
 * Holds the solo event's settings, starting from built-in values that Cache replaces with the
 * remote tunables. A schedule or milestone document that cannot be read is logged and leaves its
 * own setting empty, while the other settings are still read. IsCached is set at the end of that
 * pass, so it tells that the reading ran through, not that each document was readable.
 */
#include "game/meta/events/soloevent/SoloEventConfig.h"

#include "core/Log.h"
#include "core/data/Json.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/meta/events/soloevent/SoloEventTunables.h"
#include "sdk/config/TypedConfig.h"

namespace pitfold {
namespace {

// The list is indexed by the ISO week, which runs up to 53, so it needs at least 54 elements.
constexpr int BuiltInWeeks = 60;

// Coins come first, then the boosters in the order given: 50 coins with one Bonus_Enlarge make a
// list of two rewards.
std::vector<RewardSettings> Milestone(int coins, std::initializer_list<std::pair<RewardType, int>> boosters) {
    std::vector<RewardSettings> rewards{{.Type = RewardType::Coin, .Quantity = coins}};
    for (auto [type, quantity] : boosters)
        rewards.push_back({.Type = type, .Quantity = quantity});
    return rewards;
}

/// The tables the event falls back on when nothing remote could be read at all.
std::vector<SoloEventConfiguration> BuiltInTables() {
    using enum RewardType;
    // The position of a table is its difficulty index. Within a table, points and rewards pair up
    // by position, so both lists must keep the same length: in the first table a score of 12
    // reaches the milestones at 5 and 10, but not the one at 15.
    return {
        {{5, 10, 15},
         {Milestone(50, {{Bonus_Enlarge, 1}}), Milestone(100, {{Bonus_Enlarge, 2}}),
          Milestone(150, {{Bonus_Enlarge, 3}})}},
        {{10, 20, 30},
         {Milestone(100, {{Bonus_Magnet, 1}, {Bonus_TimeFreeze, 1}}),
          Milestone(200, {{Bonus_Magnet, 2}, {Bonus_TimeFreeze, 2}}),
          Milestone(300, {{Bonus_Magnet, 3}, {Bonus_TimeFreeze, 3}})}},
        {{20, 40, 60},
         {Milestone(200, {{Bonus_Enlarge, 1}, {Bonus_Magnet, 1}, {Bonus_TimeFreeze, 1}}),
          Milestone(400, {{Bonus_Enlarge, 2}, {Bonus_Magnet, 2}, {Bonus_TimeFreeze, 2}}),
          Milestone(600, {{Bonus_Enlarge, 3}, {Bonus_Magnet, 3}, {Bonus_TimeFreeze, 3}})}},
    };
}

/// Members are matched exactly as written; a missing or mistyped one throws, which ends the whole parse.
const Json& Member(const Json& object, std::string_view name) {
    // A value that is not an object is treated as having no members, so it ends in the same error
    // as a missing name.
    const Json* member = object.IsObject() ? object.Find(name) : nullptr;
    if (!member) throw std::runtime_error(fmt::format("The member \"{}\" is missing.", name));
    return *member;
}

/// The members that hold lists must hold lists.
const std::vector<Json>& Items(const Json& object, std::string_view name) {
    const Json& member = Member(object, name);
    if (!member.IsArray()) throw std::runtime_error(fmt::format("The member \"{}\" is not a list.", name));
    return member.Items();
}

} // namespace

// The parentheses around the week count matter: they make 60 elements of 1, where braces would
// make a list of the two numbers 60 and 1.
SoloEventConfigParameters::SoloEventConfigParameters()
    : WeekAppearance(BuiltInWeeks, 1),
      StartDatesAndDurations{
          {DayOfWeek::Tuesday, 10, 48, 0}, {DayOfWeek::Thursday, 10, 72, 0}, {DayOfWeek::Sunday, 10, 48, 0}},
      ProgressionRewardConfigurations(BuiltInTables()) {}

SoloEventConfigParameters::SoloEventConfigParameters(const SoloEventConfigParameters& other) = default;
SoloEventConfigParameters::SoloEventConfigParameters(SoloEventConfigParameters&& other) noexcept = default;
SoloEventConfigParameters& SoloEventConfigParameters::operator=(const SoloEventConfigParameters& other) = default;
SoloEventConfigParameters& SoloEventConfigParameters::operator=(SoloEventConfigParameters&& other) noexcept = default;
SoloEventConfigParameters::~SoloEventConfigParameters() = default;

void SoloEventConfigParameters::Cache() {
    const std::shared_ptr<ABTestManager> tunables = SoloEventServices::Tunables();
    // Leaving here keeps every setting as it was, IsCached included, so the built-in tables stay
    // in force on a first call.
    if (!tunables)
        return SoloEventLog::LogWarning("Can not cache config parameters because could not find ABTestManager.");
    // This only warns; the values are still read and the record still counts as cached.
    if (!TypedConfig::IsInitialized())
        SoloEventLog::LogWarning(
            "Caching config parameters before Caddis is initialized. This will probably cause problems.");

    Enabled = SoloEventTunables::Enabled(*tunables);
    LevelAppearance = SoloEventTunables::LevelAppearance(*tunables);
    WeekAppearance = SoloEventTunables::WeekAppearance(*tunables);
    // The schedule has its own try block so that a bad one does not stop the settings below from
    // being read.
    try {
        StartDatesAndDurations = EventStartDateAndDurationHelper::GetStartDatesAndDurations(
            SoloEventTunables::StartDateAndDuration(*tunables));
    } catch (const std::exception& error) {
        // With no window the event is never offered; the rest of the game goes on.
        SoloEventLog::LogError(fmt::format("Could not read the schedule: {}", error.what()));
        // The failed assignment left the earlier windows in place, so they have to be cleared by
        // hand.
        StartDatesAndDurations.clear();
    }
    DifficultyVariationStart = SoloEventTunables::DifficultyVariationStart(*tunables);
    DifficultyVariationRule = SoloEventTunables::DifficultyVariationRule(*tunables);
    // An unreadable document gives an empty list here, which replaces the earlier tables, the
    // built-in ones included.
    ProgressionRewardConfigurations =
        ParseConfigurations(SoloEventTunables::ProgressionRewardConfigurations(*tunables));
    AutomaticReward = SoloEventTunables::AutomaticReward(*tunables);
    AutomaticRewardGamesRequired = SoloEventTunables::AutomaticRewardGamesRequired(*tunables);
    NoAutomaticRewardButtonDisappears = SoloEventTunables::SoloEvent_NoAutomaticRewardButtonDisappears(*tunables);
    IsCached = true;
    SoloEventLog::Log("Cached SoloEvent config parameters.");
}

// All or nothing: if the third table lacks a member, the two already read are dropped with the
// local list and the result is empty.
std::vector<SoloEventConfiguration> SoloEventConfigParameters::ParseConfigurations(std::string_view json) {
    try {
        std::vector<SoloEventConfiguration> configurations;
        // The loops below walk references into this document, so it needs a name that keeps it
        // alive until they end.
        const Json document = Json::Parse(json);
        for (const Json& table : Items(document, "Configurations")) {
            SoloEventConfiguration& configuration = configurations.emplace_back();
            for (const Json& checkpoint : Items(table, "Checkpoints")) {
                configuration.MilestonePointsRequired.push_back(Member(checkpoint, "PointsRequired").AsInt());
                // The reward list is added before any reward is read, so a checkpoint whose
                // rewards are all skipped still has an empty list at its own position.
                std::vector<RewardSettings>& rewards = configuration.MilestoneRewards.emplace_back();
                for (const Json& reward : Items(checkpoint, "Rewards")) {
                    RewardType type{};
                    // An unknown id skips that one reward, before its quantity is looked at. With
                    // one known and one unknown id, the checkpoint keeps a single reward.
                    if (!IPlayfabSocialEvents::TryGetRewardType(Member(reward, "id").AsString(), type)) continue;
                    rewards.push_back({.Type = type, .Quantity = Member(reward, "qty").AsInt()});
                }
            }
        }
        SoloEventLog::Log("Parsed configurations.");
        return configurations;
    } catch (const std::exception& error) {
        SoloEventLog::LogError(error.what());
        return {};
    }
}

namespace SoloEventLog {

// Messages arrive already formatted; these three functions only put the tag in front and choose
// the level.
void Log(std::string_view message) {
    pitfold::Log::Info(std::string(Prefix) + std::string(message));
}

void LogWarning(std::string_view message) {
    pitfold::Log::Warning(std::string(Prefix) + std::string(message));
}

void LogError(std::string_view message) {
    pitfold::Log::Error(std::string(Prefix) + std::string(message));
}

} // namespace SoloEventLog

} // namespace pitfold
