/*
 * Chooses the pack and level to play by comparing the packs of a levels source with the player's
 * entries. On a win, UpdatePackProgression lets Decide judge whether to stay, PackToMoveTo turn
 * that verdict into a pack, and the player progression record it. GetLevelDatasForecast runs the
 * same two steps on local variables, so looking ahead changes nothing saved. Lookups by id give
 * null for an unknown pack. Initialize must have finished first, since the packs are empty until
 * the source has loaded.
 */
#include "game/progression/ProgressionService.h"

#include <ranges>

#include "core/Log.h"
#include "game/config/PackBasedProgressionData.h"
#include "game/progression/LevelsSources.h"
#include "game/progression/PlayerDataProgression.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

using Pack = std::shared_ptr<LevelPackData>;

Pack FindById(const LevelPackList& packs, std::string_view packId) {
    // The projection dereferences each pack, so the lists must hold no null; DocumentLevelsSource
    // removes them. If an id occurs twice, the first pack wins.
    const auto found = std::ranges::find(packs, packId, &LevelPackData::PackId);
    return found == packs.end() ? nullptr : *found;
}

// An index outside the list gives null, which lets callers step one past either end without a
// check of their own.
Pack At(const LevelPackList& packs, int index) {
    return index >= 0 && index < std::ssize(packs) ? packs[size_t(index)] : nullptr;
}

int ClampedLevelIndex(const LevelPackData& pack, int index) {
    // An empty pack has no index to clamp to, and std::clamp is undefined when the upper bound,
    // here -1, lies below the lower. In a pack of 10, index 12 becomes 9.
    if (pack.LevelDatas.empty()) throw std::out_of_range("The pack \"" + pack.PackId + "\" has no levels.");
    return std::clamp(index, 0, pack.LevelCount() - 1);
}

} // namespace

const std::shared_ptr<ProgressionService>& ProgressionService::Instance() {
    static const auto instance = std::make_shared<ProgressionService>(
        ITime::Default, std::make_shared<DvrLevelsSource>(), PlayerDataProgression::Instance());
    return instance;
}

ProgressionService::ProgressionService(std::shared_ptr<ITime> time, std::shared_ptr<ILevelsSource> levelsSource,
                                       std::shared_ptr<IPlayerProgression> playerProgression)
    : _time(std::move(time)), _levelsSource(std::move(levelsSource)), _playerProgression(std::move(playerProgression)) {
    LevelsSource = _levelsSource;
}

Task<> ProgressionService::Initialize() {
    // The load must come before the first core pack is looked up. The flag is set last, so after
    // an attempt that threw, the next call loads again.
    if (!_isInitialized) co_await _levelsSource->Initialize();
    // Also after a restart: it may have put a new player in the place of a deleted one.
    _playerProgression->Initialize(Require(At(CoreLevelPacks(), 0), "the first core pack")->PackId);
    _isInitialized = true;
}

void ProgressionService::UpdatePackProgression() {
    const Pack active = Require(GetActivePack(), "the active pack");
    // The level is read before the win is recorded, and the same number goes to both Decide and
    // PackToMoveTo, so the two judge the unlocks alike.
    const int level = _playerProgression->CurrentLevel();
    const PackProgressionResult result =
        GetNextPackProgressionResult(level, _playerProgression->ActivePackProgression().CurrentLevel, *active);
    if (result == PackProgressionResult::StayInCurrentPack)
        return _playerProgression->CompleteCurrentLevel(*active, false);

    _playerProgression->CompleteCurrentLevel(*active, true);
    const Pack next = PackToMoveTo(result, level, GetLastPlayedCorePack());
    // The last argument is worked out before the call, so it still describes the pack being left.
    // SetActivePack needs that to know whether to drop its entry.
    _playerProgression->SetActivePack(next->PackId, GetCorePack(next->PackId) != nullptr, IsActivePackCorePack());
}

PackProgressionResult ProgressionService::GetNextPackProgressionResult(int playerLevel, int levelInPack,
                                                                       const LevelPackData& activePack) const {
    return Decide(playerLevel, levelInPack, activePack, GetLastPlayedCorePack());
}

// The last played core pack is a parameter, not read from the player, so that the forecast can
// pass the one it has reached in its simulation. A finished pack never yields StayInCurrentPack.
PackProgressionResult ProgressionService::Decide(int playerLevel, int levelInPack, const LevelPackData& activePack,
                                                 const Pack& lastPlayed) const {
    using enum PackProgressionResult;
    // levelInPack is the index of the level being won, before the win is counted: in a pack of 10,
    // winning index 9 finishes it.
    const bool finished = levelInPack >= activePack.LevelCount() - 1;
    const Pack next = lastPlayed ? GetNextCorePack(lastPlayed->PackId, playerLevel) : nullptr;

    const int activeIndex = GetCorePackIndex(activePack.PackId);
    // The active pack is not a core pack. A core pack that is due and was never entered interrupts
    // it at once, even halfway through; otherwise it is played to its end, and then the last
    // unlocked core pack is replayed.
    if (activeIndex < 0) {
        if (next && !_playerProgression->HasProgressionForPack(next->PackId)) return MoveToNextUnlockedCorePack;
        return finished ? MoveToLastUnlockedCorePackAsEndless : StayInCurrentPack;
    }
    const Pack lastUnlocked = GetLastUnlockedCorePackAssumingLevel(playerLevel);
    // No later core pack is open, so the end of this one leads to the endless pack. The comparison
    // also covers an active pack that lies beyond the last unlocked one.
    if (!lastUnlocked || activeIndex >= GetCorePackIndex(lastUnlocked->PackId))
        return finished ? MoveToEndlessPack : StayInCurrentPack;
    // An earlier core pack is left as soon as the one after the last played is unlocked, finished
    // or not. If the second pack unlocks at level 5, a win at player level 5 moves on, though the
    // first has 10 levels.
    return finished || next ? MoveToNextUnlockedCorePack : StayInCurrentPack;
}

Pack ProgressionService::PackToMoveTo(PackProgressionResult result, int level, const Pack& lastPlayed) const {
    // Stays null for MoveToEndlessPack, so that the last line answers with the endless pack. That
    // lookup throws when it finds none, so the result is never null.
    Pack pack;
    if (result == PackProgressionResult::MoveToNextUnlockedCorePack)
        pack = lastPlayed ? GetNextCorePack(lastPlayed->PackId, level) : nullptr;
    else if (result != PackProgressionResult::MoveToEndlessPack)
        pack = GetLastUnlockedCorePackAssumingLevel(level);
    // With unlock levels out of order, the core pack that is due may still be locked.
    return pack ? pack : GetPlayableEndlessLevelPack();
}

std::vector<std::shared_ptr<LevelData>> ProgressionService::GetLevelDatasForecast(int playerLevel) const {
    const int current = _playerProgression->CurrentLevel();
    if (playerLevel < current) {
        Log::Error("Trying to get level data for a level that has been completed. This is impossible to predict.");
        return {};
    }
    Pack pack = Require(GetActivePack(), "the active pack");
    // Clamped as in GetActiveLevelData, so the forecast opens with the level that is really
    // played.
    int index = ClampedLevelIndex(*pack, _playerProgression->ActivePackProgression().CurrentLevel);
    std::vector forecast{pack->LevelDatas[size_t(index)]};
    if (playerLevel == current) return forecast;

    Pack lastPlayed = GetLastPlayedCorePack();
    for (int level = current; level <= playerLevel; ++level) {
        // Decide gets the index of the level being won, and the increment then points at the one
        // after it. On a move the index starts again at 0.
        const PackProgressionResult result = Decide(level, index++, *pack, lastPlayed);
        if (result != PackProgressionResult::StayInCurrentPack) {
            pack = PackToMoveTo(result, level, lastPlayed);
            index = 0;
            // Follows the rule of GetLastPlayedCorePack: an endless pack does not change which
            // core pack was played last.
            if (GetCorePack(pack->PackId)) lastPlayed = pack;
        }
        // Staying means that the pack was not finished, so the raised index is still inside it.
        // The checked access throws when the pack just entered has no levels.
        forecast.push_back(pack->LevelDatas.at(size_t(index)));
    }
    return forecast;
}

const LevelPackList& ProgressionService::CoreLevelPacks() const {
    return _levelsSource->CoreLevelPacks();
}

bool ProgressionService::IsActivePackCorePack() const {
    return GetCorePack(_playerProgression->ActivePackProgression().PackId) != nullptr;
}

bool ProgressionService::IsActiveLevelEndlessLoop() const {
    // A core pack counts as a loop once it has been completed, because it is then being replayed.
    return !IsActivePackCorePack() || _playerProgression->ActivePackProgression().CompletedAtLeastOnce();
}

std::shared_ptr<LevelData> ProgressionService::GetActiveLevelData() const {
    const Pack pack = Require(GetActivePack(), "the active pack");
    const int index = _playerProgression->ActivePackProgression().CurrentLevel;
    // The saved count can lie beyond the pack, for instance when a newer remote document has
    // shortened it. The player then gets the last level instead of an exception.
    const int clamped = ClampedLevelIndex(*pack, index);
    if (clamped != index)
        Log::Error("Active pack {} has no level data for current level {}. Available levels: {}. "
                   "The value will be clamped to: {}",
                   pack->PackId, index, pack->LevelCount(), clamped);
    return pack->LevelDatas[size_t(clamped)];
}

Pack ProgressionService::GetActivePack() const {
    const Pack pack = GetPack(_playerProgression->ActivePackProgression().PackId);
    // An entry may name a pack that the current document no longer has. The first endless pack
    // stands in for it, and the result is null only if there is none, which is why callers check
    // it.
    return pack ? pack : GetLegacyEndlessLevelPack();
}

Pack ProgressionService::GetLastUnlockedCorePack() const {
    return GetLastUnlockedCorePackAssumingLevel(_playerProgression->CompletedLevels());
}

Pack ProgressionService::GetLastUnlockedCorePackAssumingLevel(int level) const {
    // Searches from the end, so the furthest unlocked pack wins even if one before it is still
    // locked.
    for (const Pack& pack : CoreLevelPacks() | std::views::reverse)
        if (IsPackUnlocked(pack, level)) return pack;
    return nullptr;
}

Pack ProgressionService::GetLastPlayedCorePack() const {
    // The newest entries come last. Endless packs, and core packs that the document no longer
    // lists, are passed over.
    for (const PackBasedProgressionData& entry : _playerProgression->ProgressionData() | std::views::reverse)
        if (Pack pack = GetCorePack(entry.PackId)) return pack;
    return nullptr;
}

Pack ProgressionService::GetNextInOrderCorePack(std::string_view packId) const {
    const int index = GetCorePackIndex(packId);
    // The check is needed because an unknown id has index -1, and adding 1 would turn it into the
    // first pack.
    return index < 0 ? nullptr : At(CoreLevelPacks(), index + 1);
}

Pack ProgressionService::GetPrecedingCorePack(std::string_view packId) const {
    // No check is needed here: the first pack leads to -1 and an unknown id to -2, and At gives
    // null for both.
    return At(CoreLevelPacks(), GetCorePackIndex(packId) - 1);
}

Pack ProgressionService::GetNextCorePack(std::string_view startFromPack, int assumePlayerLevel) const {
    const Pack next = GetNextInOrderCorePack(startFromPack);
    return IsPackUnlocked(next, assumePlayerLevel) ? next : nullptr;
}

bool ProgressionService::IsPackUnlocked(const Pack& pack, int playerLevel) const {
    // Reaching the unlock level exactly is enough, but the pack must be released too. A null pack
    // counts as locked, so the result of a lookup can be passed straight in.
    return pack && playerLevel >= pack->UnlockLevel && IsPackReleased(pack);
}

bool ProgressionService::IsPackUnlocked(const Pack& pack) const {
    return IsPackUnlocked(pack, _playerProgression->CompletedLevels());
}

bool ProgressionService::IsPackUnlocked(std::string_view packId) const {
    return IsPackUnlocked(GetPack(packId));
}

bool ProgressionService::IsPackReleased(const Pack& pack) const {
    return pack && _time->UtcNow() > pack->ReleaseDate();
}

bool ProgressionService::IsPackReleased(std::string_view packId) const {
    return IsPackReleased(GetPack(packId));
}

Pack ProgressionService::GetCorePack(std::string_view packId) const {
    return FindById(CoreLevelPacks(), packId);
}

Pack ProgressionService::GetEndlessPack(std::string_view packId) const {
    return FindById(_levelsSource->EndlessLevelPacks(), packId);
}

int ProgressionService::GetCorePackIndex(std::string_view packId) const {
    const LevelPackList& packs = CoreLevelPacks();
    const auto found = std::ranges::find(packs, packId, &LevelPackData::PackId);
    // Decide depends on -1 for an id outside the core packs, as its sign that the active pack is
    // an endless one.
    return found == packs.end() ? -1 : int(found - packs.begin());
}

Pack ProgressionService::GetPack(std::string_view packId) const {
    // Core packs come first, so an id that is in both lists means the core pack.
    const Pack core = GetCorePack(packId);
    return core ? core : GetEndlessPack(packId);
}

Pack ProgressionService::GetPlayableEndlessLevelPack() const {
    // Takes the released pack nearest the end of the list, so an endless pack added there takes
    // over once its release date has passed.
    for (const Pack& pack : _levelsSource->EndlessLevelPacks() | std::views::reverse)
        if (IsPackReleased(pack)) return pack;
    throw std::runtime_error("No released endless pack found");
}

Pack ProgressionService::GetLegacyEndlessLevelPack() const {
    // The first endless pack, whether it is released or not; null if the list is empty.
    return At(_levelsSource->EndlessLevelPacks(), 0);
}

} // namespace pitfold
