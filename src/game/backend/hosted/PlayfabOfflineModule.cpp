/*
 * Readies a start from what the device holds: it fills in a missing country, then has the cache
 * and leaderboard modules load their saved caches.
 */
#include "game/backend/hosted/PlayfabOfflineModule.h"

#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "platform/device/Region.h"

namespace pitfold {

void PlayfabOfflineModule::LoadFromLocalData(PlayfabManager& manager) const {
    AccountState& account = PfdSaveGame::Get<AccountState>();
    // A country already known is kept. One taken from the device's region is both saved and
    // recorded as UpdateCustomData.
    if (account.Country.empty()) {
        account.Country = Device::Region();
        PfdSaveGame::SetDirty<AccountState>();
        PlayerDataRecords::Record(GameRecordType::UpdateCustomData);
    }
    PfdSaveGame::SetDirty<PlayFabState>();
    manager.CacheModule->LoadSavedCache();
    manager.LeaderboardModule->LoadSavedCache();
}

} // namespace pitfold
