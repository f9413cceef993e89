#include "game/backend/sync/UnsentProgress.h"

#include "core/Log.h"
#include "core/data/CanonicalJson.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold::UnsentProgress {
namespace {

/// What a start or a session counts of itself: another device's progress is none the poorer for lacking this one's.
const std::map<std::string, std::vector<std::string>, std::less<>>& OwnCounts() {
    static const std::map<std::string, std::vector<std::string>, std::less<>> counts = {
        {"Main", {"SessionsCount", "DaysPlayedCount", "RecordData", "RecordDataSavedTime"}},
        {"PersistentSettings", {"LaunchTime", "LastLaunchTime"}},
        {"Segmentation", {"TotalTimePlayedInSeconds", "CurrentSessionPlayTimeInSeconds"}},
    };
    return counts;
}

/// A hash is only compared with another of the same state: 64 bits of it tell a change well enough.
constexpr size_t HashLength = 16;
constexpr const char* NoForm = "none";

/// Empty for a state whose form cannot be had: it then counts as changed, and nothing is kept of it.
std::string HashOfState(IGameState& state) {
    const std::string key(state.ServerStateKey());
    try {
        return HashOf(key, StateSyncService::FormThatGoesUp(key, state));
    } catch (const std::exception& error) {
        Log::Exception(error, "UnsentProgress");
        return {};
    }
}

/// Null when none is kept.
const std::string* SentHash(const PlayerState& player, const std::string& key) {
    if (!player.FormsSent || !player.FormsSent->contains(key)) return nullptr;
    return &player.FormsSent->at(key);
}

void Keep(PlayerState& player, const std::string& key, std::string hash) {
    if (hash.empty()) return;
    if (!player.FormsSent) player.FormsSent.emplace();
    (*player.FormsSent)[key] = std::move(hash);
    PfdSaveGame::SetDirty<PlayerState>();
}

void MarkForTheNextWrite(const std::string& key) {
    for (const std::shared_ptr<IGameState>& state : PfdSaveGame::Instance->GetAll())
        if (state->ServerStateKey() == key) PfdSaveGame::Instance->SetDirty(TypeOf(*state));
}

} // namespace

std::string HashOf(const std::string& key, const std::optional<Json>& form) {
    if (!form) return NoForm;
    Json kept = *form;
    if (const auto own = OwnCounts().find(key); own != OwnCounts().end())
        for (const std::string& member : own->second)
            kept.Remove(member);
    return JTokenExtensions::GetCanonicalHash(kept).substr(0, HashLength);
}

OrderedMap<std::string, std::string> FormsOf(const SerializedStatesMap& map, const std::vector<std::string>& except) {
    OrderedMap<std::string, std::string> forms;
    if (!PfdSaveGame::Instance) return forms;
    for (const std::shared_ptr<IGameState>& state : PfdSaveGame::Instance->GetAll()) {
        const std::string key(state->ServerStateKey());
        if (key.empty() || std::ranges::find(except, key) != except.end()) continue;
        const auto found = map.find(key);
        try {
            forms[key] = found == map.end() ? NoForm : HashOf(key, found->second);
        } catch (const std::exception& error) {
            Log::Exception(error, "UnsentProgress");
        }
    }
    return forms;
}

void Acknowledged(const OrderedMap<std::string, std::string>& held) {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    if (!player || held.empty()) return;
    for (const auto& [key, hash] : held) {
        // What the services now hold is written with its hash. A state that the game changed without marking it for
        // the next write, such as a fetch time or a rank moved at home, went up as it stood; left unwritten, the next
        // start would read its file as it stood before, older than the services' copy, and count it as changed.
        if (const std::string* sent = SentHash(*player, key); !sent || *sent != hash) MarkForTheNextWrite(key);
        Keep(*player, key, hash);
    }
}

std::vector<std::string> Changed() {
    std::vector<std::string> changed;
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    if (!player) return changed;
    StateSyncService::FollowTheClock();
    for (const std::shared_ptr<IGameState>& state : PfdSaveGame::Instance->GetAll()) {
        const std::string key(state->ServerStateKey());
        if (key.empty()) continue;
        const std::string* sent = SentHash(*player, key);
        if (const std::string now = HashOfState(*state); !sent || now.empty() || *sent != now) changed.push_back(key);
    }
    return changed;
}

bool IsUnchanged(IGameState& state) {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    const std::string* sent = player ? SentHash(*player, std::string(state.ServerStateKey())) : nullptr;
    const std::string now = sent ? HashOfState(state) : std::string();
    return !now.empty() && *sent == now;
}

void Taken(IGameState& state) {
    if (const auto player = PfdSaveGame::TryGet<PlayerState>(); player && !state.ServerStateKey().empty())
        Keep(*player, std::string(state.ServerStateKey()), HashOfState(state));
}

void Bookkeeping(IGameState& state, const std::function<void()>& change, bool taken) {
    const bool wasUnchanged = taken || IsUnchanged(state);
    change();
    if (wasUnchanged) Taken(state);
}

} // namespace pitfold::UnsentProgress
