/*
 * Drives an online event through fetching, joining, ending and rejoining, with a scripted service
 * in place of the backend. A test sets the next answer with Answer, lets the service fetch it, and
 * then reads the outcome from the model's state, which model and service share. Time moves only
 * when a test advances Clock, and that decides when a cached event is due again and when it has
 * ended. The badge tests add a view model on the same pair and read the alert text from a toast on
 * the screen.
 */
#include "core/async/Wait.h"
#include "core/time/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/Rewards.h"
#include "game/meta/template/MetaFeatureTestSupport.h"
#include "game/meta/template/online/OnlineFeatureBadgeViewModel.h"
#include "game/meta/template/online/OnlineFeatureLogicService.h"
#include "game/progression/LevelCompletedData.h"

namespace pitfold {
namespace {

using enum MetaFeatureStatus;

class TestOnlineState final : public OnlineFeatureState {};

/// Answers each fetch with what the test put in `next`.
class ScriptedLogicService final : public OnlineFeatureLogicService {
public:
    using OnlineFeatureLogicService::OnlineFeatureLogicService;

    // It is called once per fetch, after any delay, and may return null or throw to play a
    // connection that failed.
    std::function<std::shared_ptr<OnlineFeatureDataResponse>()> next;
    /// The backend takes this long to answer.
    double delaySeconds = 0;
    // A fetch is counted as it starts, so one that later fails or times out counts too.
    int fetches = 0, progressed = 0;

protected:
    Task<std::shared_ptr<OnlineFeatureDataResponse>> FetchAsync(CancellationToken token) override {
        ++fetches;
        // The token is handed to the wait, so a fetch that is cancelled ends here and never calls
        // `next`.
        if (delaySeconds > 0) co_await WaitRealSeconds(delaySeconds, token);
        co_return next();
    }
    void TriggerProgression() override { ++progressed; }
};

struct Model final : OnlineFeatureModel {
    using OnlineFeatureModel::OnlineFeatureModel;
    TriggerSource AutoPopupTriggerSource() const override { return TriggerSource::TeamBattle; }
};

class OnlineFeatureTest : public MetaFeatureTest {
public:
    OnlineFeatureTest() {
        // The node stays inactive while the component is added, so StartOnAwake is already false
        // when the node becomes active.
        const Ref<Node> node = Node::Create("Connectivity");
        node->SetActive(false);
        node->Add<ConnectivityManager>()->StartOnAwake = false;
        node->SetActive(true);
        ConnectivityManager::Instance()->ToggleConnectivity(true, "");
        Await(PfdSaveGame::Instance->LoadOrCreateNewAsync<TestOnlineState>());
        // Twelve members is above the ten an event asks for, so tests start with a team that may
        // join.
        JoinTeam(12);
        auto config = std::make_shared<OnlineFeatureConfig>();
        config->Init(Id);
        model = std::make_shared<Model>(config, PfdSaveGame::Instance->Get<TestOnlineState>());
        // The service is given the same model the tests look at, so what a fetch stores is visible
        // through State().
        service = std::make_shared<ScriptedLogicService>(model, nullptr);
        Answer(200, "event-1", At(7, 8));
    }

    // The size is stored under the id the player's team has. A test that changes TeamID alone
    // therefore leaves the player in a team with no size set here.
    static void JoinTeam(int members) {
        auto& team = PfdSaveGame::Get<PlayFabTeamState>();
        team.TeamID = "team";
        team.CachedTeamEntries["team"].MembersCount = members;
    }
    /// The next fetch answers with this status, and an event when it is given one.
    void Answer(std::optional<int> status, std::string eventId = {}, DateTime expires = {}, DateTime created = {}) {
        // Everything is captured by value because the answer is used after this call has returned,
        // and it may be used for several fetches, each getting its own response object.
        service->next = [=] {
            auto response = std::make_shared<OnlineFeatureDataResponse>();
            response->StatusCode = status;
            response->EventId = eventId;
            // Without an expiry the response has no description but still carries its event id, as
            // in the conflict case, which names "event-2" and nothing more.
            if (expires != DateTime()) {
                response->DTO = std::make_shared<OnlineFeatureDTO>();
                response->DTO->EventId = eventId;
                response->DTO->CreatedAt = created;
                response->DTO->ExpiresAt = expires;
            }
            return response;
        };
    }
    // Hides the fixture's static State(), which returns the template test state instead of the
    // online one.
    OnlineFeatureState& State() const { return model->OnlineState(); }
    bool Fetch() { return Await(service->TryFetchDTOAsync()); }
    /// The player has joined an event and gathered something in it.
    void Joined() {
        // The event has to be fetched before Onboard, since a player cannot join while nothing is
        // fetched. The function returns void because ASSERT macros leave it with a plain return.
        ASSERT_TRUE(Fetch());
        service->Onboard();
        ASSERT_EQ(State().CurrentEventId, "event-1");
        State().CurrentEventData()->EventStatus = OnlineEventStatus::Ongoing;
    }

    std::shared_ptr<Model> model;
    std::shared_ptr<ScriptedLogicService> service;
};

TEST_F(OnlineFeatureTest, OnlyAnAnswerThatTheEventIsGoneDropsThePlayersEvent) {
    struct Case {
        const char* name;
        std::function<void(OnlineFeatureTest&)> answer;
        bool succeeds;
        bool keepsTheEvent;
    };
    // The description decides success for a 500, which succeeds with one and fails without. For
    // 404, 409 and 410 the code decides: a 404 fails and drops the event even with a description.
    // The conflict must stay last, because the checks after the loop read what it left behind.
    const Case cases[] = {
        {"a description", [](auto& test) { test.Answer(200, "event-1", At(7, 8)); }, true, true},
        {"a server error with a description", [](auto& test) { test.Answer(500, "event-1", At(7, 8)); }, true, true},
        {"a server error with no body", [](auto& test) { test.Answer(500); }, false, true},
        {"a refused connection", [](auto& test) { test.service->next = [] { return nullptr; }; }, false, true},
        {"a failure",
         [](auto& test) {
             // The return type is spelled out because a body that only throws would be deduced as
             // void, which does not fit `next`.
             test.service->next = []() -> std::shared_ptr<OnlineFeatureDataResponse> {
                 throw std::runtime_error("connection refused");
             };
         },
         false, true},
        {"not found", [](auto& test) { test.Answer(404, "event-1", At(7, 8)); }, false, false},
        {"gone", [](auto& test) { test.Answer(410); }, false, false},
        {"a conflict", [](auto& test) { test.Answer(409, "event-2"); }, false, false},
    };
    for (const Case& test : cases) {
        *PfdSaveGame::Instance->Get<TestOnlineState>() = TestOnlineState();
        Answer(200, "event-1", At(7, 8));
        Joined();
        test.answer(*this);
        EXPECT_EQ(Fetch(), test.succeeds) << test.name;
        EXPECT_EQ(State().CurrentEventId == "event-1", test.keepsTheEvent) << test.name;
        EXPECT_EQ(State().EventsData.contains("event-1"), test.keepsTheEvent) << test.name;
        // The cached description follows the fetch and not the event: after a 500 with no body the
        // player keeps the event, but its description is gone.
        EXPECT_EQ(State().CachedDTO != nullptr, test.succeeds) << test.name;
    }
    EXPECT_EQ(State().CachedRejectedEventId, "event-2");
    EXPECT_EQ(State().CachedResponseCode, 409);
    TakeErrors();
}

TEST_F(OnlineFeatureTest, AFetchThatTimesOutKeepsTheEvent) {
    Joined();
    // The scripted answer is still a 200 with a description, so a failure here can only come from
    // the wait.
    service->delaySeconds = 60;
    EXPECT_FALSE(Fetch());
    EXPECT_EQ(State().CurrentEventId, "event-1");
    EXPECT_FALSE(State().CachedDTO);
}

TEST_F(OnlineFeatureTest, ACachedEventIsFetchedAgainOnlyWhenItIsDue) {
    EXPECT_TRUE(Await(service->TryRefreshDTOAsync(false))) << "nothing cached yet";
    EXPECT_FALSE(Await(service->TryRefreshDTOAsync(false)));
    EXPECT_TRUE(Await(service->TryRefreshDTOAsync(true))) << "the home screen always fetches";
    // The forced fetch just before restarted the wait, and two and a half minutes are enough to
    // make the event due again.
    Clock::Advance(TimeSpan::FromMinutes(2.5));
    EXPECT_TRUE(Await(service->TryRefreshDTOAsync(false)));
    JoinTeam(12);
    // No time passes after the previous fetch, so the changed team id alone makes this one due.
    PfdSaveGame::Get<PlayFabTeamState>().TeamID = "another";
    EXPECT_TRUE(Await(service->TryRefreshDTOAsync(false))) << "a new team";
    // The four are the first fetch, the forced one, the one after the wait and the one for the new
    // team. The second call found a cached event and added none.
    EXPECT_EQ(service->fetches, 4);

    ConnectivityManager::Instance()->ToggleConnectivity(false, "");
    // Being offline outweighs even a forced refresh: it fails before FetchAsync is reached, so the
    // count stays at four.
    EXPECT_FALSE(Await(service->TryRefreshDTOAsync(true)));
    EXPECT_EQ(service->fetches, 4);
}

TEST_F(OnlineFeatureTest, TheStatusWaitsForTheEventAndAnEligibleTeam) {
    std::string reason;
    EXPECT_FALSE(model->CanOnboard()) << "nothing fetched";
    EXPECT_EQ(model->GetCurrentFeatureStatus(), Hidden);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(model->GetCurrentFeatureStatus(reason), WaitingToOnboard);
    EXPECT_EQ(reason, "TeamGardening event not started yet, original status - WaitingToOnboard - Player has not yet "
                      "onboarded");
    // Nine and ten are the two sides of the limit. One member short hides an event that has been
    // fetched, and the tenth lets the player join.
    JoinTeam(9);
    EXPECT_FALSE(model->CanOnboard());
    EXPECT_EQ(model->GetCurrentFeatureStatus(), Hidden);
    JoinTeam(10);
    service->Onboard();
    EXPECT_EQ(model->GetCurrentFeatureStatus(), Ongoing);

    // A player in the event whose description is no longer cached, after a restart, sees nothing until it comes.
    State().CachedDTO.reset();
    EXPECT_EQ(model->GetCurrentFeatureStatus(reason), Hidden);
    EXPECT_THAT(reason, testing::HasSubstr("event not fetched"));

    Answer(410);
    // The state is emptied before the fetch, so Hidden comes from the 410 itself. The reason text
    // is what tells "event gone" from "event not fetched", as the status is the same.
    State().Clear();
    Fetch();
    EXPECT_EQ(model->GetCurrentFeatureStatus(reason), Hidden);
    EXPECT_THAT(reason, testing::HasSubstr("event gone"));
}

TEST_F(OnlineFeatureTest, AnEventThatNeedsTheNetworkKeepsItsStatusOfflineAndSaysWhy) {
    Joined();
    model->Config->RequiresOnlineConnection = true;
    ConnectivityManager::Instance()->ToggleConnectivity(false, "");
    std::string reason;
    EXPECT_EQ(model->GetCurrentFeatureStatus(reason), Ongoing);
    // The reason is cut at its last " - ", so the comparison covers the offline notice and the
    // original status but not the explanation after them.
    EXPECT_EQ(reason.substr(0, reason.rfind(" - ")),
              "TeamGardening offline when online required, returning original status - Ongoing");
}

TEST_F(OnlineFeatureTest, AnEventEndsOnceItsFinalRewardsAreGrantedAndSeen) {
    Joined();
    service->LevelStarted(true);
    service->LevelCompleted({});
    EXPECT_EQ(service->progressed, 1);

    Answer(200, "event-1", Now().AddMinutes(1));
    // Three minutes do two things: the unforced refresh becomes due, and the event that expires
    // after one minute is two minutes over when its description arrives.
    Clock::Advance(TimeSpan::FromMinutes(3));
    Await(service->RefreshOnlineDataAsync(false));
    EXPECT_EQ(model->GetCurrentFeatureStatus(), Finished);
    // The refresh alone brought the event to its granted rewards; OnlineEventEnd has not been
    // called by the test yet.
    EXPECT_EQ(State().CurrentEventData()->EventStatus, OnlineEventStatus::FinalRewardsGranted);
    EXPECT_TRUE(model->ShouldShowFinishedScreen());
    service->OnlineEventEnd();
    EXPECT_EQ(State().CurrentEventData()->EventStatus, OnlineEventStatus::FinalRewardsGranted) << "only once";

    service->LevelCompleted({});
    EXPECT_EQ(service->progressed, 1) << "an ended event takes no more progress";
    // Closing the finished screen is what turns granted rewards into claimed ones.
    service->FinishedScreenClosed();
    EXPECT_EQ(State().CurrentEventData()->EventStatus, OnlineEventStatus::FinalRewardsClaimed);
}

// An event joined on a clock that ran ahead is set aside once the clock is back before the window ahead of it, and
// joined again when the clock reaches it: the same event, with its record, counted once among those played.
TEST_F(OnlineFeatureTest, AnEventSetAsideAndJoinedAgainIsCountedOnce) {
    // The clock reads 4 January 09:00, so the event is created on 3 February at 09:00 and expires
    // two days later.
    const DateTime ahead = Now().AddDays(30);
    Answer(200, "event-1", ahead.AddDays(2), ahead);
    // A player who joins a team in its event has its record with no onboarding: the badge's onboarding counts it.
    ASSERT_TRUE(Fetch());
    State().CurrentEventId = "event-1";
    // Called for its effect and not its result: it makes the record for the id set above. Joining
    // then still counts the event, so a record that exists is not taken as proof that it was
    // counted.
    State().CurrentEventData();
    Joined();
    ASSERT_EQ(State().TotalEventsPlayed, 1);

    Await(service->RefreshOnlineDataAsync(true));
    ASSERT_EQ(State().CurrentEventId, "") << "set aside";
    ASSERT_TRUE(State().EventsData.contains("event-1")) << "with its record";

    // The answer kept the times it was given, so thirty days bring the clock exactly to the
    // event's creation, and an event can be joined from that moment on.
    Clock::Advance(TimeSpan::FromDays(30));
    ASSERT_TRUE(Fetch());
    service->Onboard();
    EXPECT_EQ(State().CurrentEventId, "event-1");
    EXPECT_EQ(State().TotalEventsPlayed, 1);
    service->Onboard();
    EXPECT_EQ(State().TotalEventsPlayed, 1) << "an onboarding again in the event joined";

    // Both times are worked out before the clock moves. Seven days later the second event has just
    // begun, and the first ran out five days before.
    Answer(200, "event-2", Now().AddDays(9), Now().AddDays(7));
    Clock::Advance(TimeSpan::FromDays(7));
    ASSERT_TRUE(Fetch());
    service->Onboard();
    EXPECT_EQ(State().CurrentEventId, "event-2");
    EXPECT_EQ(State().TotalEventsPlayed, 2) << "the next event counts";
}

/// A badge on the online feature, with the alert on the screen.
class OnlineFeatureBadgeTest : public OnlineFeatureTest {
public:
    OnlineFeatureBadgeTest() {
        // The toast must be on the screen before the first tap, since Tap reads the alert from its
        // label.
        _toast = Prefab<>(Assets::Load<Template>("screens/common/toast")).Instantiate();
        // The first command only counts, so a test can tell that a tap got as far as onboarding
        // without opening a screen.
        badge->RegisterCommands(
            [this]() -> Task<> {
                ++onboardings;
                return {};
            },
            {});
    }

    /// Taps the badge as it shows now, and gives what the alert says then.
    std::string Tap() {
        // The label is emptied first, so an empty result means that this tap gave no alert and not
        // that an older text was read.
        _toast->GetInChildren<TextLabel>()->SetText("");
        badge->CacheData();
        Await(badge->OnBadgeClickAsync());
        return _toast->GetInChildren<TextLabel>()->GetText();
    }

    // Built after the base class constructor and before this class's own body, so model and
    // service exist by then and the body can register commands on it.
    std::shared_ptr<OnlineFeatureBadgeViewModel> badge = std::make_shared<OnlineFeatureBadgeViewModel>(model, service);
    int onboardings = 0;

private:
    Ref<Node> _toast;
};

TEST_F(OnlineFeatureBadgeTest, ATapChecksTheTeamAndTheEventBeforeItOpensAnything) {
    const std::string noConnection = "Connect to the internet to join this event.";
    const std::string tooSmall = "Your team needs 10 members to join this event.";
    struct Case {
        const char* name;
        std::function<void(OnlineFeatureBadgeTest&)> setUp;
        MetaFeatureStatus status;
        std::string alert;
        // Counts the fetches of the setup and the tap together. Joining takes one, and a tap adds
        // a second only when the cached event is due, as in the last case.
        int fetches;
        int onboardings;
        bool highlighted;
        /// Only a team that may join is called to start.
        bool start = false;
    };
    // A joined player whose team is too small, or who has no team, goes back to waiting and is not
    // onboarded by a tap. Only the small team gets an alert.
    const Case cases[] = {
        {"waiting, a team that may join", [](auto& test) { test.Fetch(); }, WaitingToOnboard, "", 1, 1, true, true},
        {"joined, then the team shrank",
         [](auto& test) {
             test.Joined();
             JoinTeam(5);
         },
         WaitingToOnboard, tooSmall, 1, 0, false},
        {"joined, in no team",
         [](auto& test) {
             test.Joined();
             PfdSaveGame::Get<PlayFabTeamState>().TeamID.clear();
         },
         WaitingToOnboard, "", 1, 0, false},
        {"joined, and the fetch on the tap fails",
         [](auto& test) {
             test.Joined();
             Clock::Advance(TimeSpan::FromMinutes(2.5));
             test.Answer(500);
         },
         Ongoing, noConnection, 2, 0, true, true},
    };
    for (const Case& test : cases) {
        // The cases share one fixture, so the state, the team, the answer and both counters are
        // put back each time. The clock is not, which works because only the last case advances
        // it.
        State().Clear();
        State().LastOnboardingTime = {};
        JoinTeam(12);
        Answer(200, "event-1", At(7, 8));
        service->fetches = 0;
        onboardings = 0;
        test.setUp(*this);
        // The badge's fields are checked before the tap, so the last case still shows Ongoing: its
        // failing fetch has yet to happen.
        badge->CacheData();
        EXPECT_EQ(badge->FeatureStatus, test.status) << test.name;
        EXPECT_EQ(badge->ShouldHighlight, test.highlighted) << test.name;
        EXPECT_EQ(badge->CanStart, test.start) << test.name;
        EXPECT_EQ(Tap(), test.alert) << test.name;
        EXPECT_EQ(service->fetches, test.fetches) << test.name;
        EXPECT_EQ(onboardings, test.onboardings) << test.name;
    }
}

} // namespace
} // namespace pitfold
