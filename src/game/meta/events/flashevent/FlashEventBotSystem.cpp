/*
 * Chooses the opponents' archetypes for a duel and simulates the one opponent of a stage. The
 * selection turns the configuration's entries into a list of archetypes by level, skill or last
 * result, and ArchetypeForStage picks one from it. The bot system then takes an archetype, a seed
 * and a points function; InitializeBots has to run before scores are asked for, since it stores
 * the dates and builds the bot. ScoreTable turns the simulated matches into running totals.
 */
#include "game/meta/events/flashevent/FlashEventBotSystem.h"

#include "core/text/Text.h"
#include "game/backend/hosted/social/bots/BotArchetype.h"

namespace pitfold {
namespace {

const std::vector<int> FallbackArchetypes{1, 1, 1};
constexpr double DaysBeforeADuelIsForgotten = 7;

// A null message gives the fallback without logging an error.
std::vector<int> Fallback(const char* message) {
    if (message) Log::Error("LiveSimulationConfigProvider: {}", message);
    return FallbackArchetypes;
}

std::string DuelStateKey(const FlashEventBotSelection& selection) {
    // Exactly seven days still counts; only a longer gap, or no end time at all, makes the result
    // "none". The keys are lower case because they are compared with lowered configuration text.
    if (!selection.LatestDuelEndTime ||
        (selection.Now - *selection.LatestDuelEndTime).TotalDays() > DaysBeforeADuelIsForgotten)
        return "none";
    switch (selection.LatestDuelState) {
    case FlashEventDuelEndStates::Won: return "win";
    case FlashEventDuelEndStates::Lost: return "fail";
    case FlashEventDuelEndStates::None: break;
    }
    return "none";
}

} // namespace

BotSelectionCriteria FlashEventBotSelection::ParseCriteria(std::string_view text) {
    const std::string lower = Text::ToLower(text);
    if (lower == "skill") return BotSelectionCriteria::PlayerSkill;
    if (lower == "duel") return BotSelectionCriteria::PreviousDuelWin;
    return BotSelectionCriteria::Level;
}

std::vector<int> FlashEventBotSelection::SelectBotArchetypes(
    const std::vector<BotSelectionCriteriaDataEntry>* entries) const {
    if (!entries) return Fallback("BotSelectionConfig is null!");
    switch (Criteria) {
    case BotSelectionCriteria::Level: {
        std::vector<const BotSelectionCriteriaDataEntry*> levels;
        for (const auto& entry : *entries)
            if (entry.level > 0) levels.push_back(&entry);
        std::ranges::stable_sort(levels, std::greater(), &BotSelectionCriteriaDataEntry::level);
        if (levels.empty()) return Fallback("No bots found for level selection criteria!");
        // The smallest level that still covers the player; above them all, the highest.
        const BotSelectionCriteriaDataEntry* chosen = levels.front();
        // Levels run from high to low, so each one that still covers the player replaces a higher
        // one. With 30, 20 and 10, a player at 15 gets 20, and one at 40 keeps 30. Of equal levels
        // that cover the player, the last in the configuration wins.
        for (const auto* entry : levels)
            if (entry->level >= PlayerLevel) chosen = entry;
        if (chosen->bot_ids.empty()) return Fallback("No bots found for level selection criteria!");
        return chosen->bot_ids;
    }
    case BotSelectionCriteria::PlayerSkill: {
        const std::string wanted = Text::ToLower(PlayerSkill);
        // Two entries of one skill: the first one counts.
        for (const auto& entry : *entries) {
            if (entry.skill.empty() || Text::ToLower(entry.skill) != wanted) continue;
            // A matching entry without bots ends the search here, whereas the duel criterion below
            // passes over such entries and looks on.
            if (entry.bot_ids.empty()) return Fallback("No bots found for player skill selection criteria!");
            return entry.bot_ids;
        }
        // An unknown skill falls back without an error in the log.
        return Fallback(nullptr);
    }
    case BotSelectionCriteria::PreviousDuelWin: {
        const std::string key = DuelStateKey(*this);
        for (const auto& entry : *entries)
            if (!entry.duel_state.empty() && Text::ToLower(entry.duel_state) == key && !entry.bot_ids.empty())
                return entry.bot_ids;
        return Fallback("No bots found for previous duel selection criteria!");
    }
    }
    return FallbackArchetypes;
}

int FlashEventBotSelection::ArchetypeForStage(const std::vector<int>& archetypes, int stageIndex) {
    if (archetypes.empty()) return FallbackArchetypes.front();
    if (stageIndex >= int(archetypes.size()))
        Log::Warning("LiveSimulationConfigProvider: Current duel stage index exceeds available bot archetypes!");
    // The clamp also turns a negative index into the first archetype; with three archetypes, index
    // 5 gives the one at index 2.
    return archetypes[size_t(std::clamp(stageIndex, 0, int(archetypes.size()) - 1))];
}

FlashEventBotSystem::FlashEventBotSystem(std::string archetypeId, int seed, int joinOffsetMinutes,
                                         PointsFunction points, std::shared_ptr<IBotArchetypeRepository> archetypes)
    : BaseFeatureBotService(std::make_shared<DefaultBotProfileService>(), std::move(archetypes)),
      _archetypeId(std::move(archetypeId)),
      _seed(seed),
      _joinOffsetMinutes(joinOffsetMinutes),
      _points(std::move(points)) {}

// The dates are stored before SetupBots because CreateBotSimulationConfig reads them. Clearing the
// old bots first means that the early return leaves HasBots false and the score 0.
void FlashEventBotSystem::InitializeBots(DateTime startDate, DateTime endDate, SocialEventPlayers* participants) {
    _startDate = startDate;
    _endDate = endDate;
    GeneratedBots.clear();
    if (!_archetypeRepository || _archetypeRepository->GetAll().empty()) {
        Log::Error("FlashEventBotSystem: there are no archetypes; the duel has no opponent.");
        return;
    }
    SetupBots();
    if (!participants) return;
    const bool hasBot = std::ranges::any_of(*participants, [](const auto& participant) {
        return participant && participant->id.starts_with(IBotProfileService::BotPrefix);
    });
    // A bot already in the list, known by its id prefix, stays as it is, so a repeated call adds
    // no second opponent.
    if (hasBot) return;
    for (const auto& bot : GeneratedBots) participants->push_back(bot->CreateCopy());
}

int FlashEventBotSystem::GetScoreAtMinute(int minute) const {
    const auto leaderboard = TryGetLeaderboardAtMinute(minute);
    if (!leaderboard || leaderboard->empty()) return 0;
    return leaderboard->front()->Score;
}

std::map<int, int> FlashEventBotSystem::ScoreTable(const BotProgression& progression, const PointsFunction& points) {
    std::map<int, int> table;
    if (progression.Matches.empty()) {
        Log::Error("FlashEventBotService: provided BotProgression with 0 matches!");
        // A single zero at minute 0 keeps the table from being empty.
        table[0] = 0;
        return table;
    }
    int total = 0;
    int misses = 0;
    // Misses at minutes 10 and 20 and a win at 30, with points(2) giving 5, make the table 0, 0,
    // 5. The win resets the misses, so the next one starts from points(0). Matches that share a
    // minute leave the last running total there, and no points are lost.
    for (const BotMatchResult& match : progression.Matches) {
        if (match.IsWin) {
            total += points ? points(misses) : 0;
            misses = 0;
        } else {
            ++misses;
        }
        table[match.Minute] = total;
    }
    return table;
}

std::map<int, int> FlashEventBotSystem::CalculatePoints(const BotProgression& progression) {
    return ScoreTable(progression, _points);
}

BotSimulationConfig FlashEventBotSystem::CreateBotSimulationConfig() {
    const BotArchetype* archetype = _archetypeRepository->GetById(_archetypeId);
    // An archetype that the repository does not find keeps the requested id, so the configuration
    // still names one bot.
    const std::string id = archetype ? archetype->Id : _archetypeId;
    return {.StartDateUtc = _startDate,
            .EndDateUtc = _endDate,
            .Bots = {{.BotId = id,
                      .ArchetypeId = id,
                      .StartMinute = 0,
                      .SessionPolicy = {.GuaranteedAtStart = true, .GuaranteedAtEnd = true}}},
            .Seed = _seed,
            .PlayerJoinTime = _joinOffsetMinutes};
}

} // namespace pitfold
