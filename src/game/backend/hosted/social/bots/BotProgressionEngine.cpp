/*
 * Simulates each bot's matches for a whole event from a seed. CalculateBotProgressions checks the
 * dates, converts the event to whole minutes and runs a BotSimulator for each bot with a known
 * archetype; Run picks the session starts, plays the attempts within each session and sorts the
 * results. Random streams are seeded per bot and per session, so draws in one do not shift those
 * in another. BotsSystemProxy does the same with a shared repository, which must be loaded first.
 */
#include "game/backend/hosted/social/bots/BotProgressionEngine.h"

#include "core/math/Random.h"
#include "core/text/Text.h"

namespace pitfold {
namespace {

/// Over the UTF-16 code units, which go by turns into two sums.
uint32_t StableHash(std::string_view text) {
    // Computed by hand because std::hash may differ between standard libraries, which would give
    // devices different histories.
    std::array<uint32_t, 2> sums{5381, 5381};
    size_t position = 0;
    const auto add = [&](uint32_t unit) {
        uint32_t& sum = sums[position++ % 2];
        // Multiplication comes before the xor, and the sum wraps at 32 bits. A first unit of 65
        // turns 5381 into 177573 ^ 65 = 177636.
        sum = sum * 33 ^ unit;
    };
    for (char32_t codePoint : Text::DecodeUtf8(text)) {
        // Splits a code point above 0xFFFF into its surrogate pair: 0x1F600 adds 0xD83D and then
        // 0xDE00.
        if (codePoint > 0xFFFF) add(0xD7C0 + (codePoint >> 10));
        add(codePoint > 0xFFFF ? 0xDC00 + (codePoint & 0x3FF) : codePoint);
    }
    return sums[0] + sums[1] * 1566083941;
}

/// Simulates one bot. Seeds are unsigned, so that their sums wrap around.
class BotSimulator {
public:
    // The bot and the archetype are kept by reference, so both must outlive the simulator.
    BotSimulator(const BotInstanceConfig& bot, const BotArchetype& archetype, int totalMinutes, uint32_t seed)
        : _bot(bot), _archetype(archetype), _totalMinutes(totalMinutes), _seed(seed) {}

    BotProgression Run() const {
        BotProgression progression{.BotId = _bot.BotId, .ArchetypeId = _bot.ArchetypeId};
        // A bot that has no time for one full session gets no matches, not even in guaranteed
        // sessions. Past this check, the room in PickSessionStartMinutes cannot be negative.
        if (RemainingMinutes() < _archetype.SessionLength) return progression;
        progression.SessionStartMinutes = PickSessionStartMinutes(ComputeSessionCount());
        progression.Matches = SimulateAllSessions(progression.SessionStartMinutes);
        return progression;
    }

private:
    int64_t RemainingMinutes() const { return _totalMinutes - _bot.StartMinute; }

    // The session starts use salt 0, and the matches of a session use the seed plus the session's
    // index.
    SeededRandom CreateBotScopedRandom(uint32_t salt) const {
        return SeededRandom(int(_seed + salt + StableHash(_bot.BotId)));
    }

    int64_t ComputeSessionCount() const {
        const BotSessionPolicy& policy = _bot.SessionPolicy;
        const int64_t remaining = RemainingMinutes();
        int64_t count = _archetype.NumSessions;
        // With a threshold of 1000 minutes, 500 left and 8 sessions, this gives 500 * 8 / 1000 =
        // 4. With more time left than the threshold the count stays as it is.
        if (policy.ApplyLateJoinScaling && policy.SessionModifierThresholdMinutes > 0)
            count = Math::RoundToInt(double(remaining) * double(count) /
                                     double(std::max<int64_t>(policy.SessionModifierThresholdMinutes, remaining)));
        const int64_t mostThatFit = _archetype.SessionLength > 0 ? remaining / _archetype.SessionLength : 0;
        // The cap comes after the minimum of one, so it wins when nothing fits. With 100 minutes
        // left and sessions of 30, at most 3 remain.
        return std::min(std::max<int64_t>(count, 1), mostThatFit);
    }

    /// The free sessions divide the bot's time evenly, each pushed later by up to a quarter of a part.
    std::vector<int> PickSessionStartMinutes(int64_t sessionCount) const {
        const BotSessionPolicy& policy = _bot.SessionPolicy;
        const int64_t lastStart = _totalMinutes - _archetype.SessionLength;
        if (lastStart < 0) return {0};

        std::vector<int> starts;
        if (policy.GuaranteedAtStart) starts.push_back(_bot.StartMinute);
        // Guaranteed sessions come out of the count: 5 with both leaves 3 free. A count of 1
        // leaves none free, but both guaranteed ones are still added.
        const int64_t freeCount =
            std::max<int64_t>(sessionCount - policy.GuaranteedAtStart - policy.GuaranteedAtEnd, 0);
        const int64_t room = lastStart - _bot.StartMinute;
        // One part more than there are free sessions keeps them off both ends. A room of 400 with
        // 3 free sessions gives parts of 100, so they start 100, 200 and 300 minutes after the
        // bot's start, plus the jitter.
        const int64_t interval = room / (freeCount + 1);
        const int maxJitter = std::max(1, Math::TruncateToInt(float(interval) * 0.25f));
        SeededRandom random = CreateBotScopedRandom(0);
        for (int64_t part = 1; part <= freeCount; ++part)
            starts.push_back(int(_bot.StartMinute + std::min(part * interval + random.Next(0, maxJitter), room)));
        if (policy.GuaranteedAtEnd) starts.push_back(int(lastStart));
        return starts;
    }

    std::vector<BotMatchResult> SimulateAllSessions(const std::vector<int>& starts) const {
        std::vector<BotMatchResult> matches;
        for (uint32_t session = 0; session < starts.size(); ++session)
            SimulateSession(starts[session], CreateBotScopedRandom(_seed + session), matches);
        // Sessions can overlap, and GetMatchesUpToMinute searches by minute, so the order must be
        // restored here. Losses come before wins within a minute, which settles ties that an
        // unstable sort would leave open.
        std::ranges::sort(matches, {},
                          [](const BotMatchResult& match) { return std::pair(match.Minute, match.IsWin); });
        return matches;
    }

    void SimulateSession(int64_t start, SeededRandom random, std::vector<BotMatchResult>& matches) const {
        const int attemptMinutes = _archetype.AttemptDurationMinutes;
        // The loop below would never end with a step of zero.
        if (attemptMinutes <= 0) return;
        const int64_t end = std::min(start + _archetype.SessionLength, _totalMinutes);
        // A match counts at the end of its attempt, and an attempt that would run past the session
        // is not played. A start at 100 with a session of 30 and attempts of 10 gives minutes 110,
        // 120 and 130. The result is drawn only for attempts that take place, so a new activity
        // rate also shifts later results.
        for (int64_t minute = start + attemptMinutes; minute <= end; minute += attemptMinutes)
            if (random.NextDouble() < _archetype.BaseActivityRate)
                matches.push_back({int(minute), random.NextDouble() < _archetype.SuccessProbability});
    }

    const BotInstanceConfig& _bot;
    const BotArchetype& _archetype;
    // 64 bits wide, so that the arithmetic on minutes above does not overflow an int.
    int64_t _totalMinutes;
    uint32_t _seed;
};

} // namespace

std::vector<BotProgression> BotProgressionEngine::CalculateBotProgressions(const BotSimulationConfig& config,
                                                                           const IBotArchetypeRepository& repository) {
    if (config.StartDateUtc == DateTime::MinValue() || config.EndDateUtc == DateTime::MinValue()) {
        Log::Info("Event start or end time is not set to a valid value. Bots will be empty.");
        return {};
    }
    if (config.EndDateUtc <= config.StartDateUtc) {
        Log::Error("Event end time must be after start time");
        return {};
    }

    const int totalMinutes = Math::TruncateToInt((config.EndDateUtc - config.StartDateUtc).TotalMinutes());
    std::vector<BotProgression> progressions;
    // The position feeds the seed and counts skipped bots too, so leaving one out does not change
    // the histories of the others.
    for (uint32_t position = 0; position < config.Bots.size(); ++position) {
        const BotInstanceConfig& bot = config.Bots[position];
        // GetById answers an unknown id with the first archetype, so the ids are compared to keep
        // a bot from playing as the wrong kind.
        const BotArchetype* archetype = repository.GetById(bot.ArchetypeId);
        if (archetype && archetype->Id == bot.ArchetypeId)
            progressions.push_back(BotSimulator(bot, *archetype, totalMinutes, uint32_t(config.Seed) + position).Run());
        else
            Log::Error("BotProgressionEngine: Archetype '{}' for bot '{}' not found in repository. Skipping bot.",
                       bot.ArchetypeId, bot.BotId);
    }
    return progressions;
}

// An empty text also leaves the earlier repository in place. A readable text without archetypes
// replaces it, and IsAvailable is then still true.
void BotsSystemProxy::Initialize(const std::string& json) {
    if (json.empty()) return Log::Error("[Bots System] Received null configuration JSON.");
    try {
        ArchetypeRepository = std::make_shared<BotArchetypeRepository>(BotArchetypeConfigProcessor::Process(json));
    } catch (const JsonError& error) {
        Log::Error("[Bots System] Failed to parse JSON configuration: {}", error.what());
    }
}

std::vector<BotProgression> BotsSystemProxy::CalculateBotProgressions(const BotSimulationConfig& config) {
    if (!IsAvailable()) throw std::logic_error("BotsSystemProxy is not initialized.");
    return BotProgressionEngine::CalculateBotProgressions(config, *ArchetypeRepository);
}

} // namespace pitfold
