/*
 * Builds the JSON of support details about the installation and the player. The details are
 * collected anew on each call, in a fixed order: installation, player, then whatever the
 * registered account callback adds. They go under customMetadata, and the spender category is
 * repeated under cifs when there is an ABTestManager.
 */
#include "game/ui/settings/SupportMetadata.h"

#include "core/text/Text.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/StoreState.h"
#include "game/ui/ScreenTunables.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/privacy/Identifiers.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

void AddInstallation(Json& details) {
    // An unknown module version is sent as empty text.
    details.Set("Nimbra Version", SdkInfo::GetModuleVersionString(SdkInfo::CoreModuleId).value_or(""));
    details.Set("Cohortex ID", Config::COHORTEX_ID.Value());
    details.Set("Engine Version", ApplicationInfo::EngineVersion());
    details.Set("Install Id", Identifiers::InstallId());
    details.Set("IDFA", Identifiers::Idfa());
    details.Set("IDFV", Identifiers::Idfv());
    details.Set("GAID", Identifiers::Gaid());
    details.Set("ASID", Identifiers::Asid());
}

void AddPlayer(Json& details) {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // May be null; the pack id is then empty and both numbers are sent as the text 0.
    const PackBasedProgressionData* progression = player.CurrentPackProgression();
    details.Set("Pack Id", progression ? progression->PackId : "");
    details.Set("Pack Progression Level", std::to_string(progression ? progression->CurrentLevel : 0));
    details.Set("Times Pack Completed", std::to_string(progression ? progression->Completed : 0));
    details.Set("Player Id", IPlayerIdentity::Default ? IPlayerIdentity::Default->GetPlayerId() : "");
    details.Set("Player Creation Time", player.AccountCreationDate.ToString("MM/dd/yyyy HH:mm:ss"));
    details.Set("Player Name", PfdSaveGame::Get<AccountState>().DisplayName());
    details.Set("Player Team", PfdSaveGame::Get<PlayFabTeamState>().TeamName);
    // One purchased product on record is enough to count as a payer.
    details.Set("Is Payer", Text::ToString(!PfdSaveGame::Get<StoreState>().PurchasedProducts.empty()));
    if (ABTestManager::Instance)
        details.Set("Spender Category", ScreenTunables::HelpshiftIapSegment(*ABTestManager::Instance));
}

// A static inside the function is created on first use, so a callback can be registered during
// static initialization in whatever order the files run.
std::function<void(Json&)>& AccountMetadata() {
    static std::function<void(Json&)> addAccount;
    return addAccount;
}

} // namespace

Json GetHelpshiftFAQMetadata() {
    Json details = Json::Object({{"in_game_location", "settings"}});
    AddInstallation(details);
    AddPlayer(details);
    // Runs after the other details are set, so the callback sees them and can replace them.
    if (AccountMetadata()) AccountMetadata()(details);
    Json metadata = Json::Object({{"customMetadata", details}});
    // The same test as in AddPlayer, so Spender Category has been set when it is read here.
    if (ABTestManager::Instance) {
        const Json category = Json::Object({{"type", "dropdown"}, {"value", details["Spender Category"]}});
        metadata.Set("cifs", Json::Object({{"spender_category", category}}));
    }
    return metadata;
}

// There is room for one callback: a later call replaces the earlier one, and an empty function
// switches it off.
void AddAccountMetadataWith(std::function<void(Json& details)> addAccount) {
    AccountMetadata() = std::move(addAccount);
}

} // namespace pitfold
