#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pitfold {

/// How one kind of simulated opponent plays. Lengths are in minutes.
struct BotArchetype {
    std::string Id;
    /// The chance that it plays when it could, and that it then wins.
    float BaseActivityRate = 0;
    float SuccessProbability = 0;
    int AttemptDurationMinutes = 0;
    int SessionLength = 0;
    /// Over a whole event.
    int NumSessions = 0;
};

namespace BotArchetypeConfigProcessor {

/// Reads CENTRAL_BOT_CONFIG, in its order. Of two entries with one id the later counts. Throws `JsonError`.
std::vector<BotArchetype> Process(std::string_view json);

} // namespace BotArchetypeConfigProcessor

class IBotArchetypeRepository {
public:
    virtual ~IBotArchetypeRepository() = default;

    /// The first archetype for an unknown id, and null when there is none at all.
    virtual const BotArchetype* GetById(std::string_view id) const = 0;
    virtual const std::vector<BotArchetype>& GetAll() const = 0;
};

/// The archetypes of CENTRAL_BOT_CONFIG as the tunables stand; null, with an error that begins with `who`, when the
/// text cannot be read.
std::shared_ptr<IBotArchetypeRepository> LoadCentralArchetypes(std::string_view who);

class BotArchetypeRepository final : public IBotArchetypeRepository {
public:
    explicit BotArchetypeRepository(std::vector<BotArchetype> archetypes) : _archetypes(std::move(archetypes)) {}

    const BotArchetype* GetById(std::string_view id) const override;
    const std::vector<BotArchetype>& GetAll() const override { return _archetypes; }

private:
    std::vector<BotArchetype> _archetypes;
};

} // namespace pitfold
