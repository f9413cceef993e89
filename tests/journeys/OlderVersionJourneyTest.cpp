/*
 * Writes only an older version's preferences into the data folder, starts the game on it twice,
 * then opens the resulting save directly. The game's state shows level and coins; the save files
 * show bonuses and the account's name and picture.
 */
#include "core/io/Files.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/PlayerState.h"
#include "support/DrivenGame.h"
#include "support/OlderPlayerPreferences.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

class OlderVersionJourney : public EngineTest {
protected:
    /// Only while no game runs.
    void OpenSavedGame() {
        const auto serializer = PfdSaveGame::CreateSerializer();
        // The game creates this folder, so one must have run first: with no folder in the list,
        // at(0) throws.
        const Files::Path folder = Files::ListFolders(DataFolder() / "Tarvo/SaveGame").at(0);
        Await(PfdSaveGame::InitializeAsync(PfdSaveGame::CreateMultiFileHandler(folder, serializer), serializer));
    }
};

TEST_F(OlderVersionJourney, AFolderWithOnlyTheOlderPreferencesStartsAsThatPlayerAndStaysSo) {
    Files::Write(DataFolder() / "preferences.json", OlderPlayerPreferences().Dump(true));
    // The second start claims nothing, so its 1384 coins (1234 + 150) must come from what the
    // first left on disk; importing the preferences afresh would show 1234 again.
    for (int start = 0; start < 2; ++start) {
        DrivenGame game(DataFolder());
        // The week of gifts goes on where the older version left it, at its fourth day's 150 coins; past level 10,
        // the player is asked once about notifications.
        if (start == 0) {
            game.Do("until DailyRewardsPanel");
            // Read before the claim, so that the carried-over balance is checked apart from the
            // gift.
            EXPECT_EQ(game.State()["coins"], 1234);
            game.ClaimTodaysDailyReward();
            game.Press("disableButton");
        }
        game.Do("until playButton");
        const Json state = game.State();
        EXPECT_EQ(state["level"], 14) << "start " << start;
        EXPECT_EQ(state["coins"], 1234 + 150) << "start " << start;
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Quit();
    }

    // Both games have quit and gone out of scope by now, as OpenSavedGame requires, and Get below
    // reads what it loads.
    OpenSavedGame();
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    EXPECT_EQ(player.GetBonusInventoryCount("Magnet"), 4);
    EXPECT_EQ(player.GetBonusInventoryCount("Chrono"), 2);
    const AccountState& account = PfdSaveGame::Get<AccountState>();
    EXPECT_EQ(account.DisplayName(), "Marta");
    EXPECT_EQ(account.AvatarPictureId(), "ap_07");
    EXPECT_EQ(account.AvatarFrameId(), "af_02");
}

} // namespace
} // namespace pitfold
