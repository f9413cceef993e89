#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "core/data/Fields.h"
#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::SizeIs;

class NotificationsJourney : public EngineTest {
protected:
    /// What waits on the device, by the id of its catalogue entry.
    std::map<std::string, Json> Pending() const {
        std::map<std::string, Json> pending;
        const std::optional<std::string> text = Files::TryRead(DataFolder() / "notifications.json");
        if (!text) return pending;
        const Json device = Json::Parse(*text);
        for (const Json& notification : device["pending"].Items())
            pending[notification["intentData"].AsString()] = notification;
        return pending;
    }
    static DateTime FireTime(const Json& notification) { return FromJson<DateTime>(notification["fireTime"]); }

    static bool Asks(DrivenGame& game) { return game.ShowsText("Stay in the loop"); }
    /// From the first start, which goes straight into the first level, to a home screen with nothing to show.
    static void SkipToHome(DrivenGame& game) {
        game.Do("until playing");
        game.Do("skip 4");
        GoHome(game);
    }
    static void GoHome(DrivenGame& game) {
        game.Do("until home");
        game.Do("wait 3");
    }
};

TEST_F(NotificationsJourney, AtLevel10TheConsentPopupAsksOnceAndYesSendsTheRemindersWhenThePlayerLeaves) {
    {
        DrivenGame game(DataFolder());
        game.Do("until playing");
        game.Do("skip 8");
        GoHome(game);
        EXPECT_FALSE(Asks(game)) << "before daily rewards open";
        game.Do("skip 1");
        GoHome(game);
        // The daily rewards open first, for their first day.
        game.Press("day1");
        game.Press("DailyRewardsPanel/closeButton");
        game.Do("wait 2");
        ASSERT_TRUE(Asks(game));
        EXPECT_FALSE(game.Try("until NotificationsPopup/closeButton 0.5")["ok"].AsBool()) << "only its two answers";
        // The game closed while it asks is no answer.
        game.Quit();
    }
    EXPECT_THAT(Pending(), IsEmpty()) << "no choice, no notifications";
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / "Local Notifications" / "LocalNotificationsSettings.json"));
    {
        DrivenGame game(DataFolder(), {"--clock", "2027-01-05T09:00:00Z"});
        GoHome(game);
        ASSERT_TRUE(Asks(game)) << "closing the game was no answer";
        game.TakeEvents("notification_request_enabled");
        game.Press("enableButton");
        EXPECT_THAT(game.TakeEvents("notification_request_enabled"), SizeIs(1));
        // Nothing is scheduled until the home screen has settled.
        game.Do("wait 2");
        EXPECT_FALSE(Asks(game));
        game.Quit();
    }
    // Quitting is leaving: the reminders wait on the game's channel, each at its distance from the same moment.
    const std::map<std::string, Json> pending = Pending();
    ASSERT_TRUE(pending.contains("inactive_8h_reminder"));
    const DateTime left = FireTime(pending.at("inactive_8h_reminder")).AddHours(-8);
    EXPECT_GT(left, DateTime(2027, 1, 5, 9, 0, 0, DateTimeKind::Local));
    struct Reminder {
        const char* id;
        double hours;
    };
    for (const auto& [id, hours] :
         {Reminder{"inactive_24h_reminder", 24}, Reminder{"inactive_72h_reminder", 72},
          Reminder{"inactive_7d_reminder", 7 * 24}, Reminder{"inactive_10d_reminder", 10 * 24},
          Reminder{"inactive_30d_reminder", 30 * 24}}) {
        ASSERT_TRUE(pending.contains(id)) << id;
        EXPECT_EQ(FireTime(pending.at(id)), left.AddHours(hours)) << id;
    }
    for (const auto& [id, notification] : pending) {
        EXPECT_EQ(notification["channel"], Json("pfd_channel_main")) << id;
        EXPECT_FALSE(notification["title"].AsString().starts_with("notification_")) << id << " has its text";
    }
    {
        DrivenGame game(DataFolder(), {"--clock", "2027-01-05T10:00:00Z"});
        GoHome(game);
        EXPECT_THAT(Pending(), IsEmpty()) << "a start takes back what the last run left";
        EXPECT_FALSE(Asks(game)) << "answered once, for good";
        game.Do("away 3600");
        EXPECT_THAT(Pending(), IsEmpty()) << "coming back takes them back";
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Quit();
    }
}

/// What opened by itself in one home visit, in order, as the player answered it.
struct HomeVisit {
    std::vector<std::string> Opened;
    /// The day of the week of daily gifts that the visit paid, if it opened them.
    int DayPaid = 0;
    bool Asked = false;
};

/// A player who sends the question away, joins what is offered and plays two short sessions a day, closing the game
/// each time. The week starts on a Monday, an hour into the Sub Race's first window.
class QuestionSentAway : public NotificationsJourney {
protected:
    static std::string At(int day, int hour) { return fmt::format("2026-03-{:02}T{:02}:00:00Z", 1 + day, hour); }

    /// The season pass, whose lesson takes a visit of its own once, is left to its own journeys.
    void Launch(const std::string& clock) {
        if (Game) {
            EXPECT_THAT(Game->Errors(), IsEmpty());
            Game->Quit();
        }
        Game.emplace(DataFolder(), std::vector<std::string>{"--clock", clock, "--remote", "SEASON_PASS_ENABLED=false"});
    }

    /// Until home is free, with Play to press, for three seconds in a row. The question is sent away with `away`.
    HomeVisit Settle(const std::string& away = "Escape") {
        HomeVisit visit;
        Game->Do("until home 120");
        for (int second = 0, calm = 0; second < 90 && calm < 3; ++second) {
            Game->Do("wait 1");
            const Json ui = Game->Do("ui");
            const std::vector<std::string> screens = FromJson<std::vector<std::string>>(ui["screens"]);
            if (screens.empty()) {
                const std::vector<std::string> buttons = FromJson<std::vector<std::string>>(ui["buttons"]);
                calm = std::ranges::count(buttons, "playButton") > 0 ? calm + 1 : 0;
                continue;
            }
            calm = 0;
            if (visit.Opened.empty() || visit.Opened.back() != screens.front()) visit.Opened.push_back(screens.front());
            if (screens.front() == "NotificationsPopup") {
                visit.Asked = true;
                Game->Do("key " + away);
            } else if (screens.front() == "DailyRewardsPanel") {
                // Only the day on offer takes a tap; the panel can be closed once it is taken.
                for (int day = 1; day <= 7; ++day) {
                    if (Game->Try("until DailyRewardsPanel/closeButton 0.5")["ok"].AsBool()) break;
                    if (Game->Try(fmt::format("tap day{}", day))["ok"].AsBool() &&
                        Game->Try("until DailyRewardsPanel/closeButton 1")["ok"].AsBool())
                        visit.DayPaid = day;
                }
                Game->Try("tap DailyRewardsPanel/closeButton");
            } else {
                Answer(screens.front());
            }
        }
        return visit;
    }

    /// As a keen player: joins what is offered, takes what is given, and closes the rest.
    void TakePart(const std::string&) {
        for (const char* button : {"joinButton", "claimButton", "continueButton", "tapToContinue", "closeButton"})
            if (Game->Try(fmt::format("tap {}", button))["ok"].AsBool()) return;
        Game->Do("key Escape");
    }

    /// Wins a level, or loses it, and comes back home through what its end shows.
    HomeVisit PlayALevel() {
        Game->Do("start");
        Game->Do("play");
        // Through the pages of a win, or what a loss offers before it lets the player go, and an ad on the way.
        for (int step = 0; step < 30 && Game->State()["phase"] != Json("home"); ++step) {
            if (!Game->Try("tap continueButton")["ok"].AsBool() && !Game->Try("tap tapToContinue")["ok"].AsBool() &&
                !Game->Try("tap closeButton")["ok"].AsBool())
                Game->Do("key Escape");
            Game->Do("wait 1");
        }
        return Settle();
    }

    Json Saved(const std::string& file) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
            if (entry.path().filename() == file) return Json::Parse(Files::Read(entry.path()));
        return {};
    }
    bool IsInARace() { return Saved("ClassicRaceEventState.save")["State"]["IsParticipatingInRace"] == Json(true); }

    std::optional<DrivenGame> Game;
    /// How the player answers a screen that opens by itself, but for the gift and the question.
    std::function<void(const std::string&)> Answer = [this](const std::string& screen) { TakePart(screen); };
};

TEST_F(QuestionSentAway, TheQuestionIsAskedOnceAndEachMorningOpensItsGiftAndTheRacesResultByThemselves) {
    Launch(At(1, 9));
    Game->Do("until playing");
    Game->Do("skip 9");
    const HomeVisit first = Settle();
    EXPECT_THAT(first.Opened, testing::ElementsAre("DailyRewardsPanel", "NotificationsPopup"));
    EXPECT_EQ(first.DayPaid, 1);
    EXPECT_THAT(Game->TakeEvents("notification_request_disabled"), SizeIs(1)) << "Escape said no";
    // The Sub Race opens at level 32.
    Game->Do("skip 23");
    Settle();
    PlayALevel();
    // The gift's days are calendar days: the first claimed is the week's first day, and each morning claims the next.
    std::optional<int64_t> firstDayClaimed;
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(fmt::format("day {}", day));
        std::vector<HomeVisit> visits;
        if (day > 1) {
            const bool raceOver = IsInARace();
            Launch(At(day, 9));
            visits.push_back(Settle());
            if (raceOver) {
                ASSERT_FALSE(visits[0].Opened.empty()) << "the race that ended overnight";
                EXPECT_EQ(visits[0].Opened.front(), "ClassicRaceProgression") << "the race's result comes first";
            }
            visits.push_back(PlayALevel());
            visits.push_back(PlayALevel());
            // The morning's first visit that no result takes opens the gift.
            std::string morning;
            for (const HomeVisit& visit : visits)
                morning += testing::PrintToString(visit.Opened);
            const auto gift = std::ranges::find_if(visits, [](const HomeVisit& visit) { return visit.DayPaid > 0; });
            ASSERT_NE(gift, visits.end()) << "no gift opened by itself this morning: " << morning;
            EXPECT_EQ(gift->DayPaid, day) << morning;
            EXPECT_TRUE(std::all_of(visits.begin(), gift, [](const HomeVisit& visit) { return !visit.Opened.empty(); }))
                << "a free visit without the gift: " << morning;
        }
        Launch(At(day, 19));
        visits.push_back(Settle());
        visits.push_back(PlayALevel());
        // The gift waits behind the race's result, and behind a question that a won level may bring, but it opens
        // by itself on each day, and the week goes on.
        std::string opened;
        for (const HomeVisit& visit : visits) {
            EXPECT_FALSE(visit.Asked);
            opened += testing::PrintToString(visit.Opened);
        }
        EXPECT_THAT(Game->Errors(), IsEmpty());
        Game->Quit();
        const Json gifts = Saved("DailyRewardsState.save");
        if (!firstDayClaimed) firstDayClaimed = gifts["LastDayClaimed"].AsInt64();
        EXPECT_EQ(gifts["LastDayClaimed"].AsInt64(), *firstDayClaimed + day - 1) << opened;
        EXPECT_EQ(gifts["ConsecutiveDaysClaimed"], Json(day)) << opened;
        Game.reset();
    }
    EXPECT_THAT(Pending(), IsEmpty()) << "no means none";
}

TEST_F(QuestionSentAway, ThePadsBSaysNoToo) {
    Launch(At(1, 9));
    Game->Do("until playing");
    Game->Do("skip 9");
    EXPECT_TRUE(Settle("PadB").Asked);
    EXPECT_THAT(Game->TakeEvents("notification_request_disabled"), SizeIs(1));
    Launch(At(2, 9));
    const HomeVisit morning = Settle();
    EXPECT_FALSE(morning.Asked);
    EXPECT_EQ(morning.DayPaid, 2) << testing::PrintToString(morning.Opened);
}

/// A screen that opens by itself the first time, as a popup that takes the visit, and how the player sends it away.
struct Introduction {
    /// As the pop-up manager's records name its source.
    const char* Source;
    const char* Screen;
    const char* WayOut;
    /// How often it may take a visit of its own in these three days.
    int TakesAVisit = 1;
};

TEST_F(QuestionSentAway, IntroductionsSentAwayByEachWayOutComeBackInTheirTurnAndLeaveEachMorningItsGift) {
    // A Wednesday, when the flash duels and the cooking party run beside the daily events, for a player who joins
    // none of them.
    const Introduction introductions[] = {
        {"dailyrewards", "DailyRewardsPanel", "its day"},
        {"notificationspermission", "NotificationsPopup", "Escape"},
        {"submarinerace", "ClassicRaceOnboarding", "PadB"},
        {"zezevozuvav", "FlashEventOnboarding", "closeButton"},
        {"cookingparty", "SoloEventScreen", "Escape"},
        {"chainedoffers", "ChainOffersJungle", "PadB"},
        // Closed, it asks again after one day of play, and then after three, as its rule says.
        {"rateus", "RateUsPopup", "closeButton", 2},
    };
    // A result or a prize is taken.
    Answer = [&](const std::string& screen) {
        const auto known = std::ranges::find(introductions, screen, &Introduction::Screen);
        if (known == std::end(introductions)) {
            for (const char* button : {"claimButton", "continueButton", "tapToContinue", "closeButton"})
                if (Game->Try(fmt::format("tap {}", button))["ok"].AsBool()) return;
            Game->Do("key Escape");
            return;
        }
        const std::string way = known->WayOut;
        if (way == "closeButton" && Game->Try(fmt::format("tap {}/closeButton", screen))["ok"].AsBool()) return;
        Game->Do("key " + (way == "PadB" ? way : std::string("Escape")));
    };
    std::map<std::string, int> visitsTaken;
    const auto note = [&](const std::string& when) {
        for (const Json& shown : Game->TakeEvents("pop_up_open"))
            if (shown["trigger_type"] == Json("mandatory")) {
                const std::string source = shown["trigger_event"].AsString();
                ++visitsTaken[source];
                EXPECT_TRUE(std::ranges::count(introductions, source, &Introduction::Source) > 0)
                    << source << " took a visit " << when << "; say how it is sent away";
            }
    };
    const auto morning = [&](int day) {
        SCOPED_TRACE(fmt::format("day {}", day));
        // Behind the results that waited overnight, which come first.
        const std::vector<HomeVisit> visits = {Settle(), PlayALevel(), PlayALevel()};
        note(fmt::format("on day {}", day));
        EXPECT_TRUE(std::ranges::any_of(visits, [day](const HomeVisit& visit) { return visit.DayPaid == day; }))
            << "the gift opens by itself in the morning's first visits: " << testing::PrintToString(visits[0].Opened)
            << testing::PrintToString(visits[1].Opened) << testing::PrintToString(visits[2].Opened);
    };

    Launch("2027-01-06T09:00:00Z");
    Game->Do("until playing");
    Game->Do("skip 9");
    Settle();
    Game->Do("skip 45");
    Settle();
    for (int level = 0; level < 3; ++level)
        PlayALevel();
    note("on day 1");
    // Closed for the night, and started again in the morning.
    Launch("2027-01-07T09:00:00Z");
    morning(2);
    // Put away for the night.
    Game->Do("away 86400");
    morning(3);

    for (const Introduction& introduction : introductions)
        EXPECT_LE(visitsTaken[introduction.Source], introduction.TakesAVisit) << introduction.Source;
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

TEST_F(NotificationsJourney, TheSettingsSwitchTurnsThemOnAndOffAndLeadsToTheDeviceWhenItRefuses) {
    {
        DrivenGame game(DataFolder());
        SkipToHome(game);
        game.Press("settingsButton");
        game.Press("notificationsButton");
        EXPECT_THAT(game.TakeEvents("toggle_notifications"), Contains(Json::Object({{"enabled", true}})));
        game.Quit();
    }
    EXPECT_TRUE(Pending().contains("inactive_8h_reminder"));
    {
        DrivenGame game(DataFolder());
        GoHome(game);
        game.Press("settingsButton");
        game.Press("notificationsButton");
        game.Quit();
    }
    EXPECT_THAT(Pending(), IsEmpty());

    // The player forbids the game's notifications in the device's own settings.
    Json device = Json::Parse(Files::Read(DataFolder() / "notifications.json"));
    device.Set("permission", 2);
    Files::Write(DataFolder() / "notifications.json", device.Dump());
    {
        DrivenGame game(DataFolder());
        GoHome(game);
        game.Press("settingsButton");
        game.Press("notificationsButton");
        EXPECT_THAT(game.TakeEvents("toggle_notifications"), IsEmpty()) << "refused, the choice is not touched";
        game.Do("until EnableNotificationsPopup");
        game.Press("openSettingsButton");
        game.Do("away 30");
        game.Press("notificationsButton");
        EXPECT_THAT(game.TakeEvents("toggle_notifications"), Contains(Json::Object({{"enabled", true}})));
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Quit();
    }
    EXPECT_TRUE(Pending().contains("inactive_8h_reminder"));
}

} // namespace
} // namespace pitfold
