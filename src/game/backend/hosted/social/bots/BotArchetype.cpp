/*
 * Reads the archetype JSON into a flat list and serves lookups in it by id. The structs below
 * mirror the nesting of the text, from file to entries to parameter sets. Process flattens them,
 * and LoadCentralArchetypes puts the result into a repository or turns a failure into null.
 */
#include "game/backend/hosted/social/bots/BotArchetype.h"

#include "game/backend/hosted/social/bots/BotTunables.h"
#include "game/config/tunables/ABTestManager.h"

namespace pitfold {
namespace {

struct BotArchetypeParameterSet {
    void Describe(Fields& fields) {
        fields("BASE_ACTIVITY_RATE", archetype.BaseActivityRate);
        fields("SUCCESS_PROBABILITY", archetype.SuccessProbability);
        fields("ATTEMPT_DURATION_MIN", archetype.AttemptDurationMinutes);
        fields("SESSION_LENGTH", archetype.SessionLength);
        fields("NUM_SESSIONS", archetype.NumSessions);
    }

    BotArchetype archetype;
};

struct BotArchetypeConfigEntry {
    void Describe(Fields& fields) {
        fields("BotID", botId);
        fields("ArchetypeParameters", parameterSets);
    }

    int botId = 0;
    /// Only the first is used.
    std::vector<BotArchetypeParameterSet> parameterSets;
};

struct BotArchetypeConfigFile {
    void Describe(Fields& fields) { fields("BotArchetypeConfigs", entries); }

    // Optional, so that Process can reject a text without the list, yet accept an empty list as no
    // archetypes.
    std::optional<std::vector<BotArchetypeConfigEntry>> entries;
};

} // namespace

std::vector<BotArchetype> BotArchetypeConfigProcessor::Process(std::string_view json) {
    const auto file = FromJson<BotArchetypeConfigFile>(Json::Parse(json));
    if (!file.entries) throw JsonError("\"BotArchetypeConfigs\" is missing.");

    std::vector<BotArchetype> archetypes;
    for (const BotArchetypeConfigEntry& entry : *file.entries) {
        // Skipped before the search below, so an entry without parameters does not replace an
        // earlier one with its id.
        if (entry.parameterSets.empty()) continue;
        BotArchetype archetype = entry.parameterSets.front().archetype;
        archetype.Id = std::to_string(entry.botId);
        // A repeated id overwrites in place: ids 1, 2, 1 give the order 1, 2, with the last
        // entry's values in front. The order matters because GetById falls back to the front.
        const auto earlier = std::ranges::find(archetypes, archetype.Id, &BotArchetype::Id);
        (earlier == archetypes.end() ? archetypes.emplace_back() : *earlier) = std::move(archetype);
    }
    return archetypes;
}

// The pointer leads into the repository's own vector, so it must not outlive the repository. A
// caller that needs an exact match has to compare the id of the result.
const BotArchetype* BotArchetypeRepository::GetById(std::string_view id) const {
    if (_archetypes.empty()) return nullptr;
    const auto found = std::ranges::find(_archetypes, id, &BotArchetype::Id);
    return found == _archetypes.end() ? &_archetypes.front() : &*found;
}

std::shared_ptr<IBotArchetypeRepository> LoadCentralArchetypes(std::string_view who) {
    try {
        const std::string json = BotTunables::CentralBotSystemConfig(*Require(ABTestManager::Instance, "the tunables"));
        return std::make_shared<BotArchetypeRepository>(BotArchetypeConfigProcessor::Process(json));
    } catch (const std::runtime_error& error) {
        Log::Error("{}: Failed to parse JSON configuration: {}", who, error.what());
        return nullptr;
    }
}

} // namespace pitfold
