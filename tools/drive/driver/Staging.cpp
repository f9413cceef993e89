/*
 * Puts a spawner of its own in the game's place and reloads the scene, so that the reload builds
 * the caller's layout. Load changes the level's record before the reload, while the player's level
 * and lives are set in the midst of it, when the game asks for items. SkipLevels uses no spawner:
 * it moves the saved progress on and reloads. Load does not put the former spawner back.
 */
#include "drive/driver/Staging.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "game/config/IApp.h"
#include "game/gameflow/GameManager.h"
#include "game/levelcontent/ground/GroundBuilder.h"
#include "game/levelcontent/ground/GroundElement.h"
#include "game/levelcontent/spawn/ItemSpawnService.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

// Game time, for each wait on its own. Play waits three times, for the load, the old scene's end
// and the level, so it can take 90 seconds.
constexpr double MaxStartSeconds = 30;
constexpr int LevelSeconds = 300;

/// Spawns the staged layout in place of whichever the game loaded.
class StagedSpawnService final : public Service, public IItemSpawnService {
public:
    explicit StagedSpawnService(Staging::Setup setup) : _setup(std::move(setup)) {}

    // The request is a copy, so it can be altered here before the real service gets it.
    Task<std::shared_ptr<LevelState>> SpawnItems(ItemSpawnRequest request) override {
        // Only now: the reload would have set the level back to what the player has really reached.
        PlayerState& player = PfdSaveGame::Get<PlayerState>();
        // The save counts completed levels: level 12 on screen is 11 here. The request gets the
        // same number, so that both agree.
        player.SetLevel(request.CurrentPlayerLevel = _setup.LevelNumber - 1);
        player.SetLives(IApp::Settings().MaxLives());
        player.StartWithoutHome = true;

        // Without a ground of its own, the layout lies on the ground that the game loaded.
        // Otherwise the old elements go first, and the wait ensures that the new ground is
        // complete before items are spawned.
        if (const std::optional<GroundConfig> ground = _setup.Layout.GroundConfig) {
            const Ref<GroundBuilder> builder = LevelManager::Instance()->GroundBuilder;
            for (const auto& element : builder->GetAllInChildren<GroundElement>())
                element->GetNode()->Destroy();
            co_await builder->Rebuild("staged", ground, request.LevelData->GridUsed, ground->GroundSkin);
        }
        // A fresh copy each time, so that another reload starts from the untouched layout.
        request.Level = std::make_shared<Level>(_setup.Layout);
        co_return co_await _real->SpawnItems(request);
    }

    Task<> SpawnSpecialItems(SpecialItemSpawnRequest request) override { return _real->SpawnSpecialItems(request); }

private:
    Staging::Setup _setup;
    std::shared_ptr<ItemSpawnService> _real = std::make_shared<ItemSpawnService>();
};

void AwaitLoaded() {
    if (!Frames::RunUntil([] { return GameProbe::Phase() != "loading"; }, MaxStartSeconds))
        throw std::runtime_error("The game did not start: " + GameProbe::Ui().Dump());
}

// The reference turns null once the old manager is destroyed. Without this wait, the next look at
// the phase could still see the old scene.
void LeaveScene() {
    const Ref<GameManager> old = GameManager::Instance();
    GameManager::ReloadScene();
    Frames::RunUntil([&] { return !old; }, MaxStartSeconds);
}

} // namespace

// Keeps one entry per item id: placing a, b, a gives two entries, the first with two positions.
void Staging::Setup::Place(const std::string& itemId, Vec3 position) {
    std::vector<LevelItemInstantiateData>& entries = Layout.InstantiateData;
    auto entry = std::ranges::find(entries, itemId, &LevelItemInstantiateData::itemId);
    // Inserting may move the vector's storage, so the iterator is taken anew from the result.
    if (entry == entries.end()) entry = entries.insert(entry, {itemId});
    entry->itemData.push_back({.pos = position, .sk = true});
}

void Staging::Load(Setup setup) {
    AwaitLoaded();
    LevelData& record = *ProgressionService::Instance()->GetActiveLevelData();
    record.Type = LevelDifficultyType::Normal;
    record.DurationInSeconds = LevelSeconds;
    // Comes after the defaults, so that the caller can override them, and before `setup` is moved
    // away.
    if (setup.Adjust) setup.Adjust(record);

    IItemSpawnService::Instance = std::make_shared<StagedSpawnService>(std::move(setup));
    LeaveScene();
}

void Staging::Play(Setup setup) {
    Load(std::move(setup));
    if (!Frames::RunUntil([] { return GameProbe::Phase() == "playing"; }, MaxStartSeconds))
        throw std::runtime_error("The staged level did not start: " + GameProbe::Ui().Dump());
}

// From 5 completed levels, a count of 3 leads to 8, with the pack's progress updated once for
// each.
void Staging::SkipLevels(int count) {
    AwaitLoaded();
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    for (int i = 0; i < count; ++i) {
        const int completed = player.Level() + 1;
        ProgressionService::Instance()->UpdatePackProgression();
        player.SetLevel(completed);
    }
    PfdSaveGame::SetDirty<PlayerState>();
    LeaveScene();
    AwaitLoaded();
}

} // namespace pitfold
