/*
 * Plays three sessions on one data folder to check what survives when the disk is nearly full. The
 * first runs without a limit and records the starting level, the second wins two levels under the
 * room given by the parameter, and the third runs without the limit again to show what was really
 * saved. Each session quits before the next one opens the folder.
 */
#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

constexpr std::string_view Notice = "can't be saved";

struct Room {
    const char* Name;
    /// What the data folder may still take as the session starts.
    std::uintmax_t Bytes;
    /// Whether the saves can be written in that room.
    bool Enough;
};

class ANearlyFullDisk : public testing::TestWithParam<Room> {};

TEST_P(ANearlyFullDisk, KeepsTheLevelsWonOrTellsThePlayer) {
    const TempFolder folder;
    Json before;
    {
        DrivenGame game(folder.Path());
        game.Do("skip 10");
        game.Do("advance 1");
        game.Do("wait 5");
        before = game.State();
        game.Quit();
    }

    Json won;
    bool told = false;
    {
        DrivenGame game(folder.Path(), {"--disk-room", std::to_string(GetParam().Bytes)});
        game.Do("until home 120");
        for (int level = 0; level < 2; ++level) {
            won = game.Do("advance 1");
            // Once seen, the notice stays counted, even if a later look finds it gone.
            told = told || game.ShowsText(Notice);
        }
        game.Do("wait 5");
        told = told || game.ShowsText(Notice);
        if (!GetParam().Enough) EXPECT_THAT(game.Do("ui").Dump(), testing::HasSubstr(folder.Path().string()));
        const std::filesystem::path journal = folder.Path() / "services" / "services.db-wal";
        // The limit is 64 * 1024 = 65536 bytes, and a journal that doesn't exist counts as 0.
        EXPECT_LE(Files::Exists(journal) ? std::filesystem::file_size(journal) : 0, 64u << 10)
            << "the services' journal gives its room back";
        game.Quit();
    }

    DrivenGame game(folder.Path());
    game.Do("until home 120");
    const Json after = game.State();
    if (GetParam().Enough) {
        // One level for each of the two rounds above: a player who was at level 12 must come back
        // at 14.
        EXPECT_EQ(after["level"], before["level"].AsInt() + 2) << "the levels won are kept";
        EXPECT_EQ(after["coins"], won["coins"]);
        EXPECT_FALSE(told) << "there was room for every save";
    } else {
        EXPECT_TRUE(told) << "the player is told that the progress cannot be saved";
    }
}

INSTANTIATE_TEST_SUITE_P(FaultJourney, ANearlyFullDisk,
                         testing::Values(Room{"About1MB", 1'100'000, true}, Room{"About116KB", 116'000, true},
                                         Room{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace pitfold
