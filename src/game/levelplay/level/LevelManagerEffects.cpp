/*
 * Marks, resizes, swallows and adds items of the running level in response to bonuses and bombs.
 * CompassTargetItems is an ordered list in which an item's place decides whether its marker shows,
 * so list and markers have to be changed together. The area effects loop over a separate list from
 * GetAllItemsInRange, so swallowing an item cannot upset the loop. The loss after a bomb and the
 * bag's throw run over time, and the level may change while they wait.
 */
#include "core/math/Random.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemList.h"
#include "game/levelcontent/items/SpawnSettings.h"
#include "game/levelplay/balance/ClampedAt.h"
#include "game/levelplay/compass/Indicator.h"
#include "game/levelplay/compass/OffScreenIndicator.h"
#include "game/levelplay/compass/Target.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/ILevelHud.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/levelplay/level/LevelScreens.h"

namespace pitfold {
namespace {

constexpr size_t MaxCompassMarkers = 10;
constexpr float OutOfSightHeight = 1000;
constexpr float ResizeSeconds = 0.5f;
/// A bomb is harmless for the first seconds of the timer.
constexpr int BombGraceSeconds = 3;
constexpr float SecondsFromBombToLoss = 2;

/// Where a bonus from the bag lands when it is not thrown on an item: one row for each pass that needs them, and in it
/// one place for each kind of bonus.
const std::vector<std::vector<Vec3>> _winstreakBonusSpawnPositions{
    {{-1.02606f, 1, 2.819078f}, {1.02606f, 1, 2.819078f}},
    {{2.458014f, 1, 1.721255f}, {-2.44319f, 1, 1.737125f}},
    {{-2.989329f, 1, -0.2616439f}, {2.984427f, 1, -0.2827997f}},
    {{2.298785f, 1, -1.928766f}, {-1.910341f, 1, -2.310277f}},
    {{-0.9029511f, 1, -2.861683f}, {0.9939549f, 1, -2.828221f}},
};
/// How each of those bonuses is then turned about the vertical, in degrees.
const std::vector<std::vector<float>> _winstreakBonusSpawnRotations{
    {75, 120}, {150, 45}, {0, -165}, {-135, -30}, {-70, -100},
};
/// Bonuses are thrown on items that lie ahead of the start, and in view of it.
constexpr float MinLandingZ = 4;
// Measured from the world origin, like the flight time in ThrowOnItem: an item at (3, 0, 12) is
// about 12.4 away and qualifies, one at (12, 0, 12) is about 17 away and does not.
constexpr float MaxLandingDistance = 15;
constexpr float BagJumpPower = 5;
constexpr float BagItemScale = 0.5f;

/// Moats and walls belong to the level: nothing blows them up or resizes them.
std::vector<Ref<FallingItem>> WithoutFixtures(std::vector<Ref<FallingItem>> items) {
    std::erase_if(items, [](const Ref<FallingItem>& item) { return item->alwaysStatic; });
    return items;
}

void ShowCompass(bool shown) {
    LevelScreens::ShowCompass(shown);
}

void RemoveMarker(Ref<FallingItem> item) {
    if (const Ref<Target> marker = item ? item->Get<Target>() : nullptr) marker->Remove();
}

// Tests each item again because ShrinkSurroundingItems calls this a second time after its delay,
// when some may be gone.
void ResizeSoon(const std::vector<Ref<FallingItem>>& items, float size) {
    for (const Ref<FallingItem>& item : items)
        if (item && item->IsAlive()) item->DoScale(size, ResizeSeconds, Random::Range(0.0f, 1.0f));
}

void JumpAndWake(Ref<FallingItem> bonus, Vec3 to, float seconds) {
    Tween::Jump(bonus->GetNode(), to, BagJumpPower, 1, seconds).OnComplete([bonus] { bonus->WakeUp(true); });
    bonus->SetSpawningScale(BagItemScale);
}

void ThrowToPlace(Ref<FallingItem> bonus, Vec3 position, float yaw) {
    constexpr float jumpSeconds = 0.5f;
    constexpr float turnSeconds = 0.3f;
    JumpAndWake(bonus, position, jumpSeconds);
    Tween::Rotate(bonus->GetNode(), Vec3(0, yaw, 0), turnSeconds);
}

// Aims above the item's position by its height plus one unit. The flight takes 0.25 s for every 3
// units from the origin, so 12 units take 1 s; the growth lasts 2 s and goes on after such a
// landing.
void ThrowOnItem(Ref<FallingItem> bonus, const FallingItem& landing) {
    constexpr float secondsPerUnit = 0.25f / 3;
    constexpr float startScale = 0.3f;
    constexpr float growSeconds = 2;
    const Vec3 over = landing.Position() + Math::Up * (landing.SpawnSettings()->Dimensions.y + 1);
    JumpAndWake(bonus, over, glm::length(landing.Position()) * secondsPerUnit);
    bonus->GetNode()->SetLocalScale(startScale);
    Tween::Scale(bonus->GetNode(), BagItemScale, growSeconds);
}

} // namespace

// May be called while the compass is on: listed items keep their places, and new ones are added
// behind them, nearest to the hole first among themselves.
void LevelManager::EnableCompass() {
    ShowCompass(true);
    const std::unordered_set listed(CompassTargetItems.begin(), CompassTargetItems.end());
    std::vector<Ref<FallingItem>> targets = _levelState->Items;
    std::erase_if(targets, [&](const auto& item) {
        return !item || listed.contains(item) || EvaluateFallingItemForCompass(item);
    });

    const Vec3 hole = LevelScene::Player()->Position();
    std::ranges::stable_sort(targets, {},
                             [hole](const auto& item) { return Math::SquaredLength(item->Position() - hole); });
    CompassTargetItems.insert(CompassTargetItems.end(), targets.begin(), targets.end());
    RefreshCompassMarkers();

    // Stops the ongoing sound of an earlier call, whose source would be out of reach once
    // _compassSource is overwritten below.
    StopCompassSound();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_Compass_On);
    _compassSource = ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_Compass_Ongoing);
}

void LevelManager::DisableCompass() {
    std::ranges::for_each(std::exchange(CompassTargetItems, {}), RemoveMarker);
    ShowCompass(false);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_Compass_Off);
    StopCompassSound();
}

void LevelManager::StopCompassSound() {
    if (const Ref<AudioSource> source = std::exchange(_compassSource, nullptr)) source->Stop();
}

// Turns places into visibility: of 12 entries, 0 to 9 get a marker, created if need be, while 10
// and 11 have theirs switched off if they have one.
void LevelManager::RefreshCompassMarkers() {
    for (size_t index = 0; index < CompassTargetItems.size(); ++index) {
        const Ref<FallingItem> item = CompassTargetItems[index];
        if (!item) continue;
        if (index < MaxCompassMarkers)
            item->GetNode()->GetOrAdd<Target>()->SetEnabled(true);
        else if (const Ref<Target> marker = item->Get<Target>())
            marker->SetEnabled(false);
    }
}

// An item matters when it is an open goal itself or when its SpawnData names one. True means
// reject, as EnableCompass needs for its erase_if.
bool LevelManager::EvaluateFallingItemForCompass(Ref<FallingItem> item) const {
    const auto isGoal = [this](const FallingItemSpawnData& held) { return _levelState->IsGoalOpen(held.ItemId); };
    return !IsGoalItem(item) && std::ranges::none_of(item->Definition()->SpawnData, isGoal);
}

void LevelManager::AddItemToCompass(Ref<FallingItem> item, Ref<Indicator> customIndicator, bool showArrow,
                                    bool showBox) {
    ShowCompass(true);
    // Removing first keeps the item from being listed twice, and the front place puts it among
    // those whose markers show.
    std::erase(CompassTargetItems, item);
    CompassTargetItems.insert(CompassTargetItems.begin(), item);

    const Ref<Target> marker = item->GetNode()->GetOrAdd<Target>();
    if (customIndicator) {
        // The old indicator is switched off while the marker still refers to it. The event follows
        // the swap, so listeners find the new one.
        if (marker->indicator) marker->indicator->Activate(false);
        marker->indicator = customIndicator;
        customIndicator->Activate(true);
        OffScreenIndicator::TargetStateChanged.Raise(marker, true);
    }
    marker->NeedDistanceText = false;
    marker->NeedArrowIndicator = showArrow;
    marker->NeedBoxIndicator = showBox;
    marker->SetEnabled(true);
}

void LevelManager::RemoveItemFromCompass(Ref<FallingItem> item) {
    RemoveMarker(item);
    std::erase(CompassTargetItems, item);
}

void LevelManager::CheckCompass(Ref<FallingItem> item) {
    const auto listed = std::ranges::find(CompassTargetItems, item);
    // Swallowing an unlisted item ends here; otherwise, with an empty list, each swallowed item
    // would hide the compass again.
    if (listed == CompassTargetItems.end()) return;
    if (size_t(listed - CompassTargetItems.begin()) < MaxCompassMarkers) RefreshCompassMarkers();
    RemoveItemFromCompass(item);
    if (CompassTargetItems.empty()) ShowCompass(false);
}

void LevelManager::ExplodeSurroundingItems(float sizeRatio) {
    for (const Ref<FallingItem>& item : WithoutFixtures(GetAllItemsInRange(LevelScene::Player()->Size() * sizeRatio))) {
        _explosionParticles.Instantiate(item->Position())->SetActive(true);
        OnValidateItem(item);
        item->GetNode()->SetPosition(item->Position() + Math::Up * OutOfSightHeight);
    }
}

// A scaleFactor of 2 shrinks items to 0.5; it must not be zero. The delayed call has its own copy
// of the list, so the same items go back to size 1 wherever the hole is by then.
void LevelManager::ShrinkSurroundingItems(float sizeRatio, float scaleFactor, float duration) {
    const std::vector<Ref<FallingItem>> items =
        WithoutFixtures(GetAllItemsInRange(LevelScene::Player()->Size() * sizeRatio));
    ResizeSoon(items, 1 / scaleFactor);
    Tween::After(this, duration, [items] { ResizeSoon(items, 1); });
}

void LevelManager::EnlargeSurroundingItems(float sizeRatio, float scaleFactor) {
    const Ref<Hole> hole = LevelScene::Player();
    LevelScene::Hud()->ShowRedFlag();
    hole->Gigantism();
    for (const Ref<FallingItem>& item : WithoutFixtures(GetAllItemsInRange(hole->Size() * sizeRatio)))
        item->ActivateGiant(scaleFactor);
}

// Ignored once the end screen is open or while the player is invincible. In a 60 s level with 58 s
// left, 2 s have passed and nothing happens; with 57 left it goes off.
void LevelManager::PlayerExplode() {
    IGameManager* const game = IGameManager::Instance();
    if (LevelScreens::IsEndOfLevelOpen() || game->LocalPlayer()->IsInvincible) return;
    if (game->CompleteLevelDuration() - game->Duration() < BombGraceSeconds) return;
    LevelScene::Hud()->ShowRedFlag();
    game->Explode();
    StartRoutine(DelayedPlayerLostByExplosion(SecondsFromBombToLoss));
}

Routine LevelManager::DelayedPlayerLostByExplosion(float delay) {
    // Several bombs may go off within the delay, but only the first routine gets past this line,
    // so they cost one loss. Clearing the flag after the wait lets a later bomb count again.
    if (std::exchange(_exploded, true)) co_return;
    co_await WaitSeconds(delay);
    _exploded = false;
    IGameManager::Instance()->GameLostExploded();
}

// The first pass uses the fixed places; later ones use random items, each once, and the places
// again when none are left. With two kinds, three passes and one usable item, pass 0 fills row 0,
// pass 1 throws one bonus on the item and one to row 1, and pass 2 fills row 2.
Task<> LevelManager::SpawnBagBonusItemFrom(Vec3 position, int winStreak) {
    // Copied before any bonus is added, so no bonus is thrown on another from the same call.
    std::vector<Ref<FallingItem>> landings = _levelState->Items;
    std::erase_if(landings, [](const Ref<FallingItem>& item) {
        return !item || item->Position().z < MinLandingZ || glm::length(item->Position()) > MaxLandingDistance;
    });

    int row = 0;
    for (int pass = 0; pass < winStreak; ++pass) {
        bool usedRow = false;
        for (int kind = 0; kind < BonusPrefabsList->ItemsCount(); ++kind) {
            const Ref<FallingItem> original =
                co_await FallingItemList::LoadWithDefinitionAsync(BonusPrefabsList->GetDefinitionAt(kind));
            const Ref<FallingItem> bonus =
                Instantiate(Require(original, "the bag's bonus"), {position, Random::Rotation(), LevelContainer});
            bonus->StartAsKinematic = true;
            _levelState->Items.push_back(bonus);

            if (const Ref<FallingItem> landing = pass == 0 || landings.empty() ? nullptr : Random::Pick(landings)) {
                std::erase(landings, landing);
                ThrowOnItem(bonus, *landing);
            } else {
                ThrowToPlace(bonus, ClampedAt(ClampedAt(_winstreakBonusSpawnPositions, row, {}), kind, {}),
                             ClampedAt(ClampedAt(_winstreakBonusSpawnRotations, row, {}), kind, {}));
                usedRow = true;
            }
        }
        if (usedRow) ++row;
    }
}

} // namespace pitfold
