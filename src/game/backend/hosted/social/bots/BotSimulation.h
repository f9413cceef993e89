#pragma once

#include "core/time/DateTime.h"

// What goes into the bots' simulation, and what comes out. Minutes count from the start of the event.

namespace pitfold {

/// One bot, as a feature's own configuration lists it.
struct BotParticipantConfig {
    void Describe(Fields& fields);

    /// Its archetype.
    int BotID = 0;
    int InitialPoints = 0;
    bool SessionAtStart = false;
    bool SessionAtEnd = false;
};

struct BotSessionPolicy {
    /// A session that starts at the bot's first minute, and one that ends with the event.
    bool GuaranteedAtStart = false;
    bool GuaranteedAtEnd = false;
    /// A bot with less time left than the threshold plays proportionally fewer sessions.
    bool ApplyLateJoinScaling = false;
    int SessionModifierThresholdMinutes = 0;
};

struct BotInstanceConfig {
    std::string BotId;
    std::string ArchetypeId;
    int StartMinute = 0;
    BotSessionPolicy SessionPolicy;
};

struct BotSimulationConfig {
    DateTime StartDateUtc;
    DateTime EndDateUtc;
    std::vector<BotInstanceConfig> Bots;
    int Seed = 0;
    /// For the feature; the simulation does not read it.
    int PlayerJoinTime = 0;
};

class ISimulationConfigProvider {
public:
    virtual ~ISimulationConfigProvider() = default;
    virtual BotSimulationConfig CreateConfig(DateTime startDateUtc, DateTime endDateUtc) = 0;
};

struct BotMatchResult {
    bool operator==(const BotMatchResult&) const = default;

    /// When it ended.
    int Minute = 0;
    bool IsWin = false;
};

/// One bot's whole history.
struct BotProgression {
    std::vector<BotMatchResult> GetMatchesUpToMinute(int minute) const;
    /// For the log.
    std::string ToString() const;

    std::string BotId;
    std::string ArchetypeId;
    /// Earliest first.
    std::vector<BotMatchResult> Matches;
    std::vector<int> SessionStartMinutes;
};

} // namespace pitfold
