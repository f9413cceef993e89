/*
 * Upgrades an opened save by moving fields between states, according to rules tagged with the
 * version that introduced them. Run compares each tag with the version recorded in the save,
 * applies the rules that are newer, and records the application's version.
 */
#include "game/save/migration/SaveMigrations.h"

#include "core/text/Version.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/ISaveGame.h"
#include "game/save/migration/FieldMoveRule.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SaveMigrationsState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"

namespace pitfold::SaveMigrations {
namespace {

// The member keeps its name in the new state, so one name serves both sides.
std::shared_ptr<ISaveMigrationRule> Move(const char* version, StateType from, const char* member, StateType to) {
    return std::make_shared<FieldMoveRule>(version, from, member, to, member, true);
}

template <class From, class To>
std::shared_ptr<ISaveMigrationRule> Move(const char* version, const char* member) {
    return Move(version, StateType::Of<From>(), member, StateType::Of<To>());
}

/// From a state that a folder above the save places, by its slot.
template <class To>
std::shared_ptr<ISaveMigrationRule> MoveOutOf(const char* slot, const char* version, const char* member) {
    // The state's type is looked up when Rules is called, so the slot must be registered by then.
    return Move(version, Require(FeatureRegistry::Global().StateIn(slot), slot)->Type, member, StateType::Of<To>());
}

} // namespace

std::vector<std::shared_ptr<ISaveMigrationRule>> Rules() {
    return {
        MoveOutOf<AccountState>("PlayFab", "6.4.0", "DisplayName"),
        MoveOutOf<AccountState>("PlayFab", "6.4.0", "Country"),
        MoveOutOf<AccountState>("PlayFab", "6.4.0", "AvatarPictureId"),
        MoveOutOf<AccountState>("PlayFab", "6.4.0", "AvatarFrameId"),
        Move<PlayerState, AccountState>("6.4.0", "FirstTryWinCount"),
        Move<SegmentationState, StoreState>("8.0.0", "IapHistory"),
    };
}

// Parsed versions are compared because as plain text "10.0.0" would sort before "8.0.0".
bool IsVersionGreaterOrEqual(std::string_view first, std::string_view second) {
    if (first.empty() || second.empty()) throw std::invalid_argument("Version strings cannot be null.");
    return Version::Parse(first) >= Version::Parse(second);
}

Task<> Run(std::shared_ptr<ISaveGame> saveGame, std::string applicationVersion) {
    const auto state = Require(Require(saveGame, "the save")->Get<SaveMigrationsState>(), "SaveMigrationsState");
    const std::string applied = state->AppliedMigrationsVersion;
    if (applied == applicationVersion) co_return;

    for (const auto& rule : Rules()) {
        try {
            // A save at "7.0.0" skips the "6.4.0" rules and gets the "8.0.0" one. Emptiness is
            // tested first because the comparison throws on it; a save with no recorded version
            // gets every rule.
            if (applied.empty() || !IsVersionGreaterOrEqual(applied, rule->VersionAdded()))
                co_await rule->ApplyAsync(*saveGame);
        } catch (const std::exception& error) {
            const ISaveMigrationRule& failed = *rule;
            Log::Error("[SaveSystemMigrations] Rule '{}' failed: {}", TypeName(typeid(failed)), error.what());
        }
    }
    state->AppliedMigrationsVersion = applicationVersion;
    // This only marks the record for writing; Run does not save it itself.
    saveGame->SetDirty<SaveMigrationsState>();
}

} // namespace pitfold::SaveMigrations
