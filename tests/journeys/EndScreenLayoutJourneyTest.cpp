#include <gmock/gmock.h>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// An event's end screen that opens by itself at home with a prize to claim, and how a new player gets there.
struct EndScreen {
    const char* Name;
    std::vector<std::string> Options;
    bool (DrivenGame::*Reach)();
    /// The screen, and its claim once it can be pressed.
    const char* Screen;
    const char* Claim;
};

const EndScreen EndScreens[] = {
    {"FlashDuels", DrivenGame::DuelsOptions("2026-03-02T09:00:00Z"), &DrivenGame::WinTheFirstDuels,
     "FlashEventProgression", "claimAllButton"},
    {"SubRace", {"--clock", "2026-03-02T09:00:00Z", "--remote", "SEASON_PASS_ENABLED=false"},
     &DrivenGame::WinASubRaceStage, "ClassicRaceProgression", "claimButton"},
    {"SoloRace", DrivenGame::ShortClimbOptions("2026-03-06T09:00:00Z"), &DrivenGame::WinAShortClimb,
     "RaceSoloScreen", "claimAllButton"},
};

class EndScreenLayoutJourney : public EngineTest,
                               public testing::WithParamInterface<std::tuple<EndScreen, const char*>> {};

/// Once it has opened, the end screen lays out cleanly in the window's shape: no text cut, no button off the screen,
/// and no popup's title over home's lives and coins, which its claim pays into.
TEST_P(EndScreenLayoutJourney, ShowsItsPrizeWithNothingCutOrCovered) {
    const auto& [end, size] = GetParam();
    std::vector<std::string> options = end.Options;
    options.insert(options.end(), {"--size", size});
    DrivenGame game(DataFolder(), options);
    ASSERT_TRUE((game.*end.Reach)()) << game.Do("ui").Dump();
    game.Do(fmt::format("until {}/{}", end.Screen, end.Claim));
    game.Do("wait 2");
    const Json ui = game.Do("ui");
    EXPECT_THAT(ui["screens"].Items(), testing::Contains(Json(end.Screen)));
    EXPECT_THAT(ui["problems"].Items(), IsEmpty());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kind, EndScreenLayoutJourney,
                         testing::Combine(testing::ValuesIn(EndScreens),
                                          testing::Values("1280x720", "720x1280", "540x960")),
                         [](const testing::TestParamInfo<std::tuple<EndScreen, const char*>>& info) {
                             std::string size = std::get<1>(info.param);
                             std::erase(size, 'x');
                             return std::string(std::get<0>(info.param).Name) + "At" + size;
                         });

} // namespace
} // namespace pitfold
