#include <gmock/gmock.h>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;

/// The keys of a keyboard, or the buttons of a game pad, that a player without a mouse works the game with.
struct InputDevice {
    const char* Name;
    const char* Steering;
    const char* Press;
    const char* Back;
    /// The driver's commands that move the focus one step down, and up.
    std::vector<const char*> Down;
    std::vector<const char*> Up;
};

const InputDevice Keyboard{"Keyboard", "keys", "Enter", "Escape", {"key Down"}, {"key Up"}};
/// Tab walks the focus in reading order, and Shift+Tab back, as a desktop player expects.
const InputDevice Tab{"Tab", "keys", "Enter", "Escape", {"key Tab"}, {"key Shift+Tab"}};
const InputDevice Pad{"Pad", "pad", "PadA", "PadB", {"key PadDown"}, {"key PadUp"}};
const InputDevice PadStick{
    "PadStick", "pad", "PadA", "PadB", {"stick 0 -1", "wait 0.2", "stick 0 0"}, {"stick 0 1", "wait 0.2", "stick 0 0"}};

/// A new player, from the first level on, who never touches the pointer.
class KeysJourney : public testing::TestWithParam<InputDevice> {
protected:
    KeysJourney() { Game.Do("until playing"); }
    void TearDown() override { EXPECT_THAT(Game.Errors(), IsEmpty()); }

    void Key(const char* name) {
        Game.Do(fmt::format("key {}", name));
        Game.Do("wait 0.5");
    }
    std::vector<std::string> Screens() { return FromJson<std::vector<std::string>>(Game.Do("ui")["screens"]); }
    void Step(const std::vector<const char*>& commands) {
        for (const char* command : commands)
            Game.Do(command);
        Game.Do("wait 0.5");
    }

    const TempFolder Data;
    DrivenGame Game{Data.Path()};
};

TEST_P(KeysJourney, ALevelIsWonAndTheNextOneStartedWithoutThePointer) {
    const InputDevice hands = GetParam();
    ASSERT_EQ(Game.Do(fmt::format("play {}", hands.Steering))["phase"], "won");

    // Whatever shows between the levels, its main button leads on.
    for (int presses = 0; presses < 30 && Game.State()["level"] == 1; ++presses)
        Key(hands.Press);
    for (int presses = 0; presses < 30 && Game.State()["phase"] != "playing"; ++presses)
        Key(hands.Press);
    const Json state = Game.State();
    EXPECT_EQ(state["phase"], "playing");
    EXPECT_EQ(state["level"], 2);
}

TEST_P(KeysJourney, BackPausesALevelAndTheFocusWalksThePauseMenu) {
    const InputDevice hands = GetParam();
    Game.Do("wait 2");
    Key(hands.Back);
    EXPECT_THAT(Screens(), testing::ElementsAre("GamePause"));
    Key(hands.Back);
    EXPECT_THAT(Screens(), IsEmpty());

    // The first step of the focus lands on the main button, Resume; two more reach Quit.
    Key(hands.Back);
    for (int step = 0; step < 3; ++step) {
        for (const char* command : hands.Down)
            Game.Do(command);
        Game.Do("wait 0.5");
    }
    Key(hands.Press);
    EXPECT_THAT(Screens(), testing::ElementsAre("GameQuitConfirm"));
    Key(hands.Press);
    EXPECT_THAT(Screens(), IsEmpty());
    EXPECT_EQ(Game.State()["phase"], "playing");
}

TEST_P(KeysJourney, TheNameFieldIsLeftForItsButtonAndTakenAgainWithoutThePointer) {
    const InputDevice hands = GetParam();
    Game.Do("advance 3");
    Game.Do("wait 2");
    Game.Press("profileButton");
    Game.Do("until nameInputField");
    Game.Do("wait 1");

    // The field has the focus as the popup opens; a step down leaves it for "That's me!", which wants a name first.
    Step(hands.Down);
    Key(hands.Press);
    EXPECT_TRUE(Game.ShowsText("Please type a name first."));
    Step(hands.Up);
    Key(hands.Press);
    Game.Do("type Bob");
    Step(hands.Down);
    Key(hands.Press);
    EXPECT_THAT(Screens(), Contains("editPopup")) << "named";
    EXPECT_TRUE(Game.ShowsText("Bob"));

    // Back leaves the editor for the card, whose one way on, Edit, is what the press then takes.
    Key(hands.Back);
    EXPECT_THAT(Screens(), testing::ElementsAre("Profile"));
    Key(hands.Press);
    EXPECT_THAT(Screens(), Contains("editPopup")) << "the card's Edit";
}

INSTANTIATE_TEST_SUITE_P(KeysJourney, KeysJourney, testing::Values(Keyboard, Tab, Pad, PadStick),
                         [](const auto& info) { return std::string(info.param.Name); });

/// The pages of the footer, which have no main button and no close button of their own.
/// Every page that takes Enter shows which button it would press, before the focus has been moved there and after a
/// press of the pointer has taken it away: the ring is round that button, and Enter presses it. While a level is
/// steered nothing is ringed, and Enter presses nothing.
TEST(FocusRingJourney, EveryPageThatTakesEnterRingsTheButtonThatEnterPresses) {
    const TempFolder data;
    DrivenGame game(data.Path(), {"--clock", "2027-01-04T08:30:00Z"});
    const auto focus = [&game] {
        const Json ui = game.Do("ui");
        return ui["focus"].IsString() ? ui["focus"].AsString() : std::string();
    };
    const auto screens = [&game] { return FromJson<std::vector<std::string>>(game.Do("ui")["screens"]); };
    const auto enter = [&game] {
        game.Do("key Enter");
        game.Do("wait 1");
    };
    game.Do("until playing");
    game.Do("wait 2");
    EXPECT_EQ(focus(), "") << "steering";
    enter();
    EXPECT_THAT(screens(), IsEmpty()) << "Enter does not pause a level that is steered";

    game.Do("key Escape");
    game.Do("wait 1");
    EXPECT_EQ(focus(), "continueButton") << "the pause menu";
    enter();
    EXPECT_THAT(screens(), IsEmpty()) << "Enter went on with the level";

    ASSERT_EQ(game.Do("play")["phase"], "won");
    game.Do("until continueButton");
    game.Do("wait 1");
    EXPECT_EQ(focus(), "continueButton") << "the level's end";
    enter();

    game.Do("skip 8");
    game.Do("until DailyRewardsPanel");
    game.Do("wait 1");
    EXPECT_EQ(focus(), "day1") << "the week of gifts, whose one button is today's";
    enter();
    EXPECT_TRUE(game.Do("until DailyRewardsPanel/closeButton 3")["ok"].AsBool()) << "Enter claimed the day";
    EXPECT_EQ(focus(), "closeButton");
    enter();

    // The question that the ring was missing from: Enter gave "Yes, please" unseen.
    game.Do("until NotificationsPopup");
    game.Do("wait 1");
    EXPECT_EQ(focus(), "enableButton") << "the notifications question";
    game.Do("touch 5 480");
    game.Do("wait 0.5");
    EXPECT_EQ(focus(), "enableButton") << "after a press of the pointer beside the popup";
    game.Do("shot " + (data.Path() / "question.png").string());
    enter();
    EXPECT_THAT(screens(), testing::Not(Contains("NotificationsPopup")));

    game.Do("until playButton");
    game.Do("wait 2");
    EXPECT_EQ(focus(), "playButton") << "home";
    game.Do("key Down");
    game.Do("wait 0.5");
    const std::string moved = focus();
    EXPECT_NE(moved, "") << "the focus moved on";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// The back key answers at once on every page, also while its opening plays: the season pass's stages, the chain
/// offers' slots and the strike rush's board switch their input off for seconds as they animate, and a popup springs
/// in. Each is left by Escape pressed a tenth of a second after its tap, and opens and closes again as before.
TEST(BackKeyJourney, EscapeLeavesEveryPageAtOnceWhileItsOpeningPlays) {
    const TempFolder data;
    DrivenGame game(data.Path(), {"--clock", "2027-01-08T09:00:00Z"});
    const auto screens = [&game] { return FromJson<std::vector<std::string>>(game.Do("ui")["screens"]); };
    const auto settle = [&] {
        game.Do("until home");
        ASSERT_TRUE(game.CloseOthersUntil("playButton"));
        game.Do("wait 3");
        ASSERT_TRUE(game.CloseOthersUntil(""));
    };
    // A Friday at level 62, with every event of the week joined.
    game.Do("until playing");
    game.Do("skip 61");
    settle();
    game.Do("advance 2");
    settle();

    const struct {
        const char* Badge;
        const char* Screen;
    } pages[] = {
        {"SeasonPassButton", "SeasonPassScreen"},
        {"ChainOffersButton", "ChainOffersJungle"},
        {"StrikeRushButton", "StrikeRush"},
        {"settingsButton", "Settings"},
    };
    for (const auto& [badge, screen] : pages) {
        for (const char* time : {"the first", "again"}) {
            game.Press(badge);
            game.Do("wait 0.1");
            ASSERT_THAT(screens(), Contains(screen)) << badge;
            game.Do("key Escape");
            game.Do("wait 0.5");
            EXPECT_THAT(screens(), testing::Not(Contains(screen))) << badge << ", " << time << " time";
            settle();
        }
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(TabPagesJourney, BackLeadsHomeFromATabPageAndTheFirstStepStartsAtTheLeftOfTheTabs) {
    const TempFolder data;
    DrivenGame game(data.Path());
    game.Do("advance 3");
    const auto buttons = [&game] { return FromJson<std::vector<std::string>>(game.Do("ui")["buttons"]); };
    const auto key = [&game](const char* name) {
        game.Do(fmt::format("key {}", name));
        game.Do("wait 1");
    };

    game.Press("packsTab");
    game.Do("wait 1");
    // Only the tabs can be pressed here: the first Down lands on the first of them, the shop's.
    key("Down");
    key("Enter");
    EXPECT_THAT(buttons(), testing::Contains("buyPackButton")) << "the shop opens";
    key("Escape");
    EXPECT_THAT(buttons(), testing::Contains("playButton")) << "back home";
    key("Escape");
    EXPECT_THAT(buttons(), testing::Contains("playButton")) << "home stays";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(FocusJourney, ALevelPausesWhenTheWindowLosesTheFocus) {
    const TempFolder data;
    DrivenGame game(data.Path());
    game.Do("until playing");
    game.Do("wait 2");
    game.Do("away 1");
    game.Do("until GamePause 2");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// A player who has only Escape, or only the pad's B, besides what steers: every screen from a level's end to home
/// takes its one way on from that key, and none of them is a purchase.
class BackOnlyJourney : public testing::Test {
protected:
    void TearDown() override { EXPECT_THAT(Game.Errors(), IsEmpty()); }

    std::vector<std::string> Buttons() { return FromJson<std::vector<std::string>>(Game.Do("ui")["buttons"]); }
    std::vector<std::string> Screens() { return FromJson<std::vector<std::string>>(Game.Do("ui")["screens"]); }
    /// Presses `key` until the level is being played again, or home shows Play with nothing over it (still so a moment
    /// later, since home may have pop-ups on the way).
    void BackUntil(const char* key, const std::string& phase) {
        const auto arrived = [&] {
            if (Game.State()["phase"].AsString() != phase) return false;
            return phase != "home" || (Screens().empty() && testing::Value(Buttons(), Contains("playButton")));
        };
        for (int presses = 0; presses < 40; ++presses) {
            if (arrived()) {
                Game.Do("wait 2");
                if (arrived()) return;
            }
            Game.Do(fmt::format("key {}", key));
            Game.Do("wait 1");
        }
        ADD_FAILURE() << key << " never led to " << phase << "; showing " << Game.Do("ui").Dump();
    }
    void Lose() {
        Game.Do("play pad 3");
        Game.Do("until lost 240");
    }

    const TempFolder Data;
    DrivenGame Game{Data.Path(), {"--size", "540x960"}};
};

TEST_F(BackOnlyJourney, AWonLevelIsLeftForPlayWithEscapeAndALostOneWithB) {
    Game.Do("until playing");
    // The first levels have no home: a loss is replayed at once, by the free retry.
    Lose();
    BackUntil("Escape", "playing");
    EXPECT_EQ(Game.State()["level"], 1);

    // The sixth level opens with the lesson of a booster, whose one way on is to use it.
    Game.Do("advance 5");
    Game.Do("start");
    Game.Do("until onboarding");
    Game.Do("key Escape");
    Game.Do("wait 1");
    EXPECT_THAT(Screens(), IsEmpty()) << "the lesson's booster is used";

    // A level in the middle of its pack, and the last of the pack, whose next pack is shown before the way on.
    int coins = 0;
    for (int level : {6, 10}) {
        if (level == 10) {
            Game.Do("advance 3");
            coins = Game.State()["coins"].AsInt();
            Game.Do("start");
        }
        ASSERT_EQ(Game.Do("play")["phase"], "won") << level;
        BackUntil("Escape", "home");
        EXPECT_EQ(Game.State()["level"], level + 1);
    }

    Game.Do("start");
    Lose();
    BackUntil("PadB", "home");
    const Json state = Game.State();
    EXPECT_EQ(state["level"], 11);
    EXPECT_GE(state["coins"].AsInt(), coins) << "B bought nothing on the way";
}

/// At the level that the profile's name is asked for, the popup has no way to close; a player with the pad alone, who
/// cannot type, keeps the name that the game gave and goes on.
TEST_F(BackOnlyJourney, TheForcedNameIsPassedWithThePadAlone) {
    Game.Do("until playing");
    Game.Do("skip 17");
    // The lesson that points at the profile, then the popup itself, whose field has the focus.
    Game.Do("until lesson 20");
    BackUntil("PadB", "home");
    Game.Press("profileButton");
    Game.Do("until Profile");
    EXPECT_THAT(Screens(), testing::Not(Contains("playerNamePopup"))) << "asked once";
    EXPECT_TRUE(Game.ShowsText("Player ")) << "the name that the game gave";
}

} // namespace
} // namespace pitfold
