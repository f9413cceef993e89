/*
 * Reads and changes the player's level, coins and pack entries in the PlayerState of the open save
 * game. Entering a pack appends its entry, so the list runs in the order of entering and its end
 * is the active pack. Winning a level raises the player's level and the active entry's count
 * together. Both operations mark the state dirty.
 */
#include "game/progression/PlayerDataProgression.h"

#include "core/data/CountLimits.h"
#include "game/progression/LevelPackData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "platform/services/CrashReporter.h"

namespace pitfold {
namespace {

PlayerState& Player() {
    return PfdSaveGame::Get<PlayerState>();
}

PackBasedProgressionData& NewestEntry() {
    return *Require(Player().CurrentPackProgression(), "the player's pack entry");
}

} // namespace

const std::shared_ptr<PlayerDataProgression>& PlayerDataProgression::Instance() {
    static const auto instance = std::make_shared<PlayerDataProgression>();
    return instance;
}

int PlayerDataProgression::CompletedLevels() const {
    return PfdSaveGame::TryGet<PlayerState>() ? Player().Level() : 0;
}

Event<int, int>& PlayerDataProgression::OnCoinsChanged() const {
    return Player().CoinsChanged;
}

int PlayerDataProgression::Coins() const {
    return PfdSaveGame::TryGet<PlayerState>() ? Player().Coins() : 0;
}

const std::vector<PackBasedProgressionData>& PlayerDataProgression::ProgressionData() const {
    return Player().ProgressionData();
}

DynamicDifficultyPlayerData& PlayerDataProgression::DynamicDifficultyData() const {
    return Player().DynamicDifficultyData;
}

const PackBasedProgressionData& PlayerDataProgression::ActivePackProgression() const {
    return NewestEntry();
}

const PackBasedProgressionData& PlayerDataProgression::PreviousPackProgression() const {
    const std::vector<PackBasedProgressionData>& entries = ProgressionData();
    // With entries A, B, C this gives B. A player with a single entry gets that one, so the caller
    // has a valid reference either way.
    return entries.size() < 2 ? NewestEntry() : entries[entries.size() - 2];
}

bool PlayerDataProgression::HasProgressionForPack(std::string_view packId) const {
    return GetProgressionForPack(packId) != nullptr;
}

const PackBasedProgressionData* PlayerDataProgression::GetProgressionForPack(std::string_view packId) const {
    return Player().GetProgressionForPack(packId);
}

void PlayerDataProgression::CompleteCurrentLevel(const LevelPackData& currentPack, bool forceFinishPack) {
    Player().SetLevel(Player().Level() + 1);
    PackBasedProgressionData& entry = NewestEntry();
    // As the player's level, the pack's counts stop at the last level that the bounds know.
    entry.CurrentLevel = std::min(entry.CurrentLevel + 1, CountLimits::MaxLevel);
    // CurrentLevel already counts the level just won: in a pack of 10, the win that takes it from
    // 9 to 10 adds a completion. The flag adds one to a pack that is left early.
    if (forceFinishPack || entry.CurrentLevel >= currentPack.LevelCount())
        entry.Completed = std::min(entry.Completed + 1, CountLimits::MaxLevel);
    PfdSaveGame::SetDirty<PlayerState>();

    CrashReporter::SetCustomKey("Pack Id", entry.PackId);
    CrashReporter::SetCustomKey("Pack Progression Level", std::to_string(entry.CurrentLevel));
    CrashReporter::SetCustomKey("Times Pack Completed  ", std::to_string(entry.Completed));
}

void PlayerDataProgression::SetActivePack(const std::string& newPackId, bool newPackIsCorePack,
                                          bool activePackIsCorePack) {
    PackBasedProgressionData entered{.PackId = newPackId};
    std::vector<PackBasedProgressionData>& entries = Player().ProgressionData();
    // The last entry is the pack being left. An endless one is dropped, so only core packs stay
    // behind as history. This must precede the search below, whose iterator the removal could
    // invalidate.
    if (!activePackIsCorePack && !entries.empty()) entries.pop_back();

    const auto earlier = std::ranges::find(entries, entered.PackId, &PackBasedProgressionData::PackId);
    // A core pack that is entered again moves to the end and keeps only its Completed count: A, B
    // becomes B, A, with A's level count starting afresh. The count is copied before erase
    // destroys the old entry.
    if (newPackIsCorePack && earlier != entries.end()) {
        entered.Completed = earlier->Completed;
        entries.erase(earlier);
    }
    entries.push_back(std::move(entered));
    PfdSaveGame::SetDirty<PlayerState>();
}

void PlayerDataProgression::Initialize(const std::string& initialPackId) {
    PlayerState& player = Player();
    // A player who has a level but no entries is not new, and is left for
    // MigratePlayerToNewProgression to fill in.
    if (player.Level() == 0 && player.ProgressionData().empty()) player.ProgressionData().push_back({initialPackId});
}

} // namespace pitfold
