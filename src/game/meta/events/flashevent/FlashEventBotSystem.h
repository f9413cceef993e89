#pragma once

#include "game/backend/hosted/social/bots/BaseFeatureBotService.h"
#include "game/meta/events/FlashEventConfig.h"
#include "game/meta/events/flashevent/FlashEventRecords.h"

namespace pitfold {

enum class BotSelectionCriteria { Level = 0, PlayerSkill = 1, PreviousDuelWin = 2 };
ENUM_NAMES(BotSelectionCriteria, Level, PlayerSkill, PreviousDuelWin)

/// What decides the opponents of a duel: the player's level, a skill name, or how the last duel went.
struct FlashEventBotSelection {
    BotSelectionCriteria Criteria = BotSelectionCriteria::Level;
    std::string PlayerSkill;
    int PlayerLevel = 0;
    FlashEventDuelEndStates LatestDuelState = FlashEventDuelEndStates::None;
    std::optional<DateTime> LatestDuelEndTime;
    DateTime Now;

    /// "level", "skill" or "duel", in any case; anything else is the level.
    static BotSelectionCriteria ParseCriteria(std::string_view text);
    /// One archetype per stage, from the configuration's lists; [1, 1, 1] when none fits.
    std::vector<int> SelectBotArchetypes(const std::vector<BotSelectionCriteriaDataEntry>* entries) const;
    /// The stage's archetype, the last one for a stage beyond the list.
    static int ArchetypeForStage(const std::vector<int>& archetypes, int stageIndex);
};

/// The one opponent of a duel: an archetype simulated over the duel's minutes with a seed, so that the same archetype,
/// seed and dates give the same opponent, with the same name, face and score at every minute, after a restart too.
class FlashEventBotSystem final : public BaseFeatureBotService {
public:
    /// Points of a won attempt after that many misses.
    using PointsFunction = std::function<int(int)>;

    /// With no archetype table (unreadable central configuration) it builds no opponent, whose score is then 0.
    FlashEventBotSystem(std::string archetypeId, int seed, int joinOffsetMinutes, PointsFunction points,
                        std::shared_ptr<IBotArchetypeRepository> archetypes);

    /// Simulates the whole duel at once, and adds the opponent to `participants` unless one is there already.
    void InitializeBots(DateTime startDate, DateTime endDate, SocialEventPlayers* participants);
    /// The opponent's points at a minute of the duel; 0 when there is no opponent.
    int GetScoreAtMinute(int minute) const;
    bool HasBots() const { return !GeneratedBots.empty(); }

    /// Walks the attempts in order: a win adds the points of the misses before it; a table of minute to total.
    static std::map<int, int> ScoreTable(const BotProgression& progression, const PointsFunction& points);

private:
    std::map<int, int> CalculatePoints(const BotProgression& progression) override;
    BotSimulationConfig CreateBotSimulationConfig() override;

    std::string _archetypeId;
    int _seed = 0;
    int _joinOffsetMinutes = 0;
    PointsFunction _points;
    DateTime _startDate;
    DateTime _endDate;
};

} // namespace pitfold
