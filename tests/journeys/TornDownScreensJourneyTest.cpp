#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// A screen that opens by itself with a prize to claim goes, before the player has it, in one of the ways that a
/// screen can go early: the game restarts after a long absence, or is killed or closed and started again. The next
/// game must offer the same prize again, by itself, and leave the feature free to go on.
enum class Teardown { LongAbsence, Kill, Quit };

std::string NameOf(Teardown way) {
    switch (way) {
    case Teardown::LongAbsence: return "LongAbsence";
    case Teardown::Kill: return "Kill";
    case Teardown::Quit: return "Quit";
    }
    return "?";
}

class TornDownScreensJourney : public EngineTest, public testing::WithParamInterface<Teardown> {
protected:
    Json Saved(const std::string& state) const {
        const Files::Path folder = Files::ListFolders(DataFolder() / "Tarvo/SaveGame").at(0);
        return Json::Parse(Files::Read(folder / (state + ".save")));
    }

    /// Takes the game down the chosen way while the screen shows, and answers the game that goes on.
    std::unique_ptr<DrivenGame> TakeDown(std::unique_ptr<DrivenGame> game, const std::vector<std::string>& later) {
        switch (GetParam()) {
        case Teardown::LongAbsence:
            // The old home goes a moment after the game comes back.
            game->Do("away 10800");
            game->Do("wait 5");
            game->Do("until home");
            return game;
        case Teardown::Kill: game->Kill(); break;
        case Teardown::Quit: game->Quit(); break;
        }
        game.reset();
        auto next = std::make_unique<DrivenGame>(DataFolder(), later);
        next->Do("until home");
        return next;
    }
};

/// The climb of the solo race, over a short ladder, is won: its screen opens by itself at home with its chests.
TEST_P(TornDownScreensJourney, AWonClimbsScreenComesBackWithItsChests) {
    auto game = std::make_unique<DrivenGame>(DataFolder(), DrivenGame::ShortClimbOptions("2026-03-06T09:00:00Z"));
    ASSERT_TRUE(game->WinAShortClimb()) << game->Do("ui").Dump();
    EXPECT_EQ(Saved("RaceSoloEventState")["State"]["CurrentEntryState"]["EndState"].AsInt(), 1) << "won";

    game = TakeDown(std::move(game), DrivenGame::ShortClimbOptions("2026-03-06T13:00:00Z"));
    ASSERT_TRUE(game->OpensByItself("RaceSoloScreen", "claimAllButton")) << game->Do("ui").Dump();
    game->Do("wait 4");
    game->Press("RaceSoloScreen/claimAllButton");
    game->Do("wait 6");
    const Json entry = Saved("RaceSoloEventState")["State"]["CurrentEntryState"];
    EXPECT_EQ(entry["CheckpointRewardsClaimedIndices"].Size(), 3u) << entry.ToText();
    EXPECT_THAT(game->Errors(), IsEmpty());
}

/// A keen player wins the first flash duel within its hour, and the duels' window ends while the game is away: the
/// result opens by itself at home with the first stage's chest, once the window is over.
TEST_P(TornDownScreensJourney, AWonDuelsResultComesBackWithItsChest) {
    auto game = std::make_unique<DrivenGame>(DataFolder(), DrivenGame::DuelsOptions("2026-03-02T09:00:00Z"));
    ASSERT_TRUE(game->WinTheFirstDuels()) << game->Do("ui").Dump();

    game = TakeDown(std::move(game), DrivenGame::DuelsOptions("2026-03-04T18:00:00Z"));
    ASSERT_TRUE(game->OpensByItself("FlashEventProgression", "claimAllButton")) << game->Do("ui").Dump();
    game->Press("FlashEventProgression/claimAllButton");
    // The chest takes a tap to open before its claim collects it.
    for (int tap = 0; tap < 3 && game->Try("until ChestRewards/claimButton 3")["ok"].AsBool(); ++tap) {
        game->Do("wait 2");
        game->Try("tap ChestRewards/claimButton");
    }
    game->Do("wait 3");
    const Json state = Saved("FlashEventState")["LocalState"];
    EXPECT_EQ(state["PreviousEntryState"]["StageRewardsClaimedCount"].AsInt(), 1) << state.ToText();
    // Paid, the window's entry is left, so that the next window can be joined.
    EXPECT_FALSE(state["IsParticipating"].AsBool()) << state.ToText();
    EXPECT_THAT(game->Errors(), IsEmpty());
}

/// The Sub Race's first stage is won in five levels: its screen opens by itself with the stage's chest.
TEST_P(TornDownScreensJourney, AWonRacesScreenComesBackWithItsChest) {
    const auto options = [](const char* time) {
        return std::vector<std::string>{"--clock", time, "--remote", "SEASON_PASS_ENABLED=false"};
    };
    auto game = std::make_unique<DrivenGame>(DataFolder(), options("2026-03-02T09:00:00Z"));
    ASSERT_TRUE(game->WinASubRaceStage()) << game->Do("ui").Dump();

    game = TakeDown(std::move(game), options("2026-03-02T13:00:00Z"));
    ASSERT_TRUE(game->OpensByItself("ClassicRaceProgression", "claimButton")) << game->Do("ui").Dump();
    game->Do("wait 3");
    game->Press("claimButton");
    game->Do("until ChestRewards");
    game->Do("wait 5");
    game->Press("claimButton");
    // The race goes on: the next stage is offered.
    EXPECT_TRUE(game->OpensByItself("ClassicRaceOnboarding", "joinButton")) << game->Do("ui").Dump();
    EXPECT_TRUE(game->ShowsText("Stage 2"));
    EXPECT_THAT(game->Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachWay, TornDownScreensJourney,
                         testing::Values(Teardown::LongAbsence, Teardown::Kill, Teardown::Quit),
                         [](const testing::TestParamInfo<Teardown>& info) { return NameOf(info.param); });

} // namespace
} // namespace pitfold
