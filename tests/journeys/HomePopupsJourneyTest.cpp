#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/IPopupManager.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// What one home visit asked for and what it opened, by trigger.
struct Visit {
    std::vector<std::string> Asked;
    std::vector<std::string> Tried;
    std::vector<std::string> Opened;
};
using Visits = std::vector<Visit>;

Task<bool> ShowAndNote(std::function<Task<bool>()> show, std::shared_ptr<Visits> visits, size_t visit,
                       std::string name) {
    (*visits)[visit].Tried.push_back(name);
    const bool shown = co_await show();
    if (shown) (*visits)[visit].Opened.push_back(std::move(name));
    co_return shown;
}

/// Stands between the features and the game's own manager, and notes each request, and each popup that really opened,
/// by home visit.
class PopupWatch final : public IPopupManager {
public:
    PopupWatch(std::shared_ptr<IPopupManager> inner, std::shared_ptr<Visits> visits)
        : _inner(std::move(inner)), _visits(std::move(visits)) {}

    Task<> OnHomeAsync() override { return _inner->OnHomeAsync(); }
    Task<> RegisterRequest(AutoPopupRequest request) override {
        const std::string name = request.Entry().ToString();
        _visits->back().Asked.push_back(name);
        request.TryShowPopupCallback = [show = std::move(request.TryShowPopupCallback), visits = _visits,
                                        visit = _visits->size() - 1, name] {
            return ShowAndNote(show, visits, visit, name);
        };
        return _inner->RegisterRequest(std::move(request));
    }
    void Clear() override { _inner->Clear(); }
    void BeginHomeVisit() override {
        _visits->emplace_back();
        _inner->BeginHomeVisit();
    }

private:
    std::shared_ptr<IPopupManager> _inner;
    std::shared_ptr<Visits> _visits;
};

/// Plays home visits on four days of the week, first from level 45 and then from level 61, past the battle royale's
/// and the chain offers' levels, and notes what each visit asked for and opened. A long break starts the game afresh,
/// and with it the pop-up manager.
std::shared_ptr<Visits> PlayVisitsWhileManyEventsRun(const std::vector<JsonMember>& remoteValues) {
    const TempFolder folder;
    // A Friday, when the strike rush runs beside the weekly events.
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 8, 9), .Seed = 1,
                   .RemoteValues = remoteValues});
    EXPECT_TRUE(driver.Execute("skip 44")["ok"].AsBool());
    const auto visits = std::make_shared<Visits>(1);
    for (const char* command : {"advance 1", "advance 1", "advance 1", "away 172800", "advance 1", "advance 1",
                                "skip 15", "away 86400", "advance 1", "advance 1", "advance 1", "away 172800",
                                "advance 1", "advance 1"}) {
        if (IPopupManager::Instance && !std::dynamic_pointer_cast<PopupWatch>(IPopupManager::Instance))
            IPopupManager::Instance = std::make_shared<PopupWatch>(IPopupManager::Instance, visits);
        const Json answer = driver.Execute(command);
        EXPECT_TRUE(answer["ok"].AsBool()) << command << ": " << answer.Dump();
    }
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
    return visits;
}

TEST(HomePopupsJourney, WithTheManagerOffEveryPopupThatAFeatureAsksForOpensInTheVisitThatAsks) {
    const std::shared_ptr<Visits> visits = PlayVisitsWhileManyEventsRun({{"POPUP_MANAGER_ENABLED", Json(false)}});
    std::set<std::string> kinds;
    size_t busiest = 0;
    for (const Visit& visit : *visits) {
        EXPECT_THAT(visit.Tried, testing::UnorderedElementsAreArray(visit.Asked)) << "none is turned down";
        kinds.insert(visit.Opened.begin(), visit.Opened.end());
        busiest = std::max(busiest, visit.Opened.size());
    }
    EXPECT_GE(visits->size(), 8u);
    EXPECT_GE(kinds.size(), 3u) << "too few events asked for a popup: " << testing::PrintToString(kinds);
    EXPECT_GE(busiest, 2u) << "a busy visit opens each popup that was asked for, not only the first";
}

/// Home and the level lift their badges' bubbles, their lessons and the lessons' hands over themselves; a popup opened
/// over them is drawn over all of that, and what a popup lifts of its own is drawn over the popup.
TEST(HomePopupsJourney, APopupIsDrawnOverEveryBadgeBubbleAndHandOfHome) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 4, 9), .Seed = 1});
    ASSERT_TRUE(driver.Execute("skip 30")["ok"].AsBool());
    ASSERT_TRUE(driver.Execute("until home")["ok"].AsBool());
    const Ref<Node> canvas = UIManager::Instance()->Canvas->GetNode();
    // The highest order at which anything of that node is drawn, a lesson's hand being one above what it lifts.
    const auto drawnAt = [](const Ref<Node>& node) {
        const Ref<OnboardingPopup> lesson = node->Get<OnboardingPopup>();
        return std::max(Canvas::OrderOf(node), lesson ? lesson->LiftOrder() + 1 : 0);
    };
    const auto nodesOf = [&](const char* layer) {
        const Ref<Node> root = canvas->Find(layer);
        EXPECT_TRUE(root) << layer;
        std::vector<Ref<Node>> nodes;
        if (!root) return nodes;
        for (const Ref<RectTransform>& rect : root->GetAllInChildren<RectTransform>(Search::IncludeInactive))
            nodes.push_back(rect->GetNode());
        return nodes;
    };

    int popupsFrom = std::numeric_limits<int>::max();
    for (const char* layer : {"levelPopups", "homePopups", "sharedPopups", "rewardLayer"}) {
        const int order = Canvas::OrderOf(canvas->Find(layer));
        popupsFrom = std::min(popupsFrom, order);
        for (const Ref<Node>& node : nodesOf(layer))
            EXPECT_GE(Canvas::OrderOf(node), order) << node->Path() << " is drawn under its own popup";
    }
    size_t looked = 0;
    for (const char* layer : {"homeLayer", "levelLayer"})
        for (const Ref<Node>& node : nodesOf(layer)) {
            ++looked;
            // Home and the level come before the popups in the scene, so that at the same order they are drawn under.
            EXPECT_LE(drawnAt(node), popupsFrom) << node->Path() << " is drawn over the popups";
        }
    EXPECT_GT(looked, 500u) << "the badges, bubbles and lessons were all looked at";
}

TEST(HomePopupsJourney, AnAutomaticPopupWaitsForAnOlderPopupThatThePlayerOpened) {
    const TempFolder folder;
    // A Saturday, with the beginner pack, the no-ads offer and the strike rush all on.
    Driver driver({.DataFolder = folder.Path(),
                   .Clock = DateTime::Utc(2027, 1, 9, 10),
                   .Seed = 1,
                   .RemoteValues = {{"POPUP_MANAGER_ENABLED", Json(false)}}});
    ASSERT_TRUE(driver.Execute("skip 49")["ok"].AsBool());
    ASSERT_TRUE(driver.Execute("advance 1")["ok"].AsBool());

    struct Case {
        const char* badge;
        const char* wait;
        const char* back = "key Escape";
    };
    // The shop's page, which the player turns to from its tab, counts as much as a popup that they opened.
    for (const Case& c :
         {Case{"", "wait 1"}, Case{"BeginnerOfferButton", "wait 0.05"}, Case{"BeginnerOfferButton", "wait 1"},
          Case{"NoAdsButton", "wait 1"}, Case{"shopTab", "wait 1", "tap homeTab"}}) {
        const std::string name = std::string(c.badge) + " " + c.wait;
        if (*c.badge) ASSERT_TRUE(driver.Execute(std::string("tap ") + c.badge)["ok"].AsBool()) << name;
        ASSERT_TRUE(driver.Execute(c.wait)["ok"].AsBool());

        // A feature that asks late in a visit, as the strike rush does once its board has loaded.
        const auto opened = std::make_shared<bool>(false);
        (void)IPopupManager::Instance->RegisterRequest({TriggerSource::StrikeRush, TriggerType::EventStart, [opened] {
                                                            *opened = true;
                                                            return Task<bool>::Completed(true);
                                                        }});
        EXPECT_EQ(*opened, !*c.badge) << name;
        if (*c.badge) ASSERT_TRUE(driver.Execute(c.back)["ok"].AsBool()) << name;
        ASSERT_TRUE(driver.Execute("wait 1")["ok"].AsBool());
        EXPECT_TRUE(*opened) << name << ": it waited for the player's popup to close, and was not lost";
        ASSERT_THAT(FromJson<std::vector<std::string>>(driver.Execute("ui")["screens"]), IsEmpty()) << name;
    }
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
}

/// The parameter says whether the pop-up manager is switched on.
class HeldOnAnotherPage : public testing::TestWithParam<bool> {};

TEST_P(HeldOnAnotherPage, APopupComesToThePlayerAndTheChecksGoOn) {
    // Between two steps of the home checks the footer is locked with Play. A player who turned to another page just
    // before cannot come back to the main one, and must not wait there for a popup that waits for them.
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(),
                   .Clock = DateTime::Utc(2027, 1, 5, 10),
                   .Seed = 1,
                   .RemoteValues = {{"POPUP_MANAGER_ENABLED", Json(GetParam())}}});
    for (const char* command : {"skip 40", "advance 1", "until playButton", "tap ranksTab", "wait 1"})
        ASSERT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;
    const Ref<UIManager> ui = UIManager::Instance();
    ASSERT_EQ(ui->Footer->SelectedPage(), MenuPage::Leaderboards);

    ui->Home->LockStartButton(true);
    const auto opened = std::make_shared<bool>(false);
    (void)IPopupManager::Instance->RegisterRequest({TriggerSource::UpdatePrompt, TriggerType::Mandatory, [opened] {
                                                        *opened = true;
                                                        return Task<bool>::Completed(true);
                                                    }});
    // Switched on, the manager shows what was asked for in the last step of the checks.
    const Task<> pass = IPopupManager::Instance->OnHomeAsync();
    ASSERT_TRUE(driver.Execute("wait 1")["ok"].AsBool());
    EXPECT_TRUE(*opened) << "the popup waited for a player who could not come back";
    EXPECT_TRUE(pass.IsDone()) << "the checks did not go on";

    ui->Home->LockStartButton(false);
    for (const char* command : {"tap homeTab", "until playButton 10"})
        EXPECT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(HomePopupsJourney, HeldOnAnotherPage, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ManagerOn" : "ManagerOff";
                         });

} // namespace
} // namespace pitfold
