#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "game/framework/IPopupManager.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

using Visits = std::vector<std::vector<std::string>>;

Task<bool> ShowAndNote(std::function<Task<bool>()> show, std::shared_ptr<Visits> visits, size_t visit,
                       std::string name) {
    const bool shown = co_await show();
    if (shown) (*visits)[visit].push_back(std::move(name));
    co_return shown;
}

/// Stands between the features and the game's own manager, and notes each popup that really opened, by home visit.
class PopupWatch final : public IPopupManager {
public:
    PopupWatch(std::shared_ptr<IPopupManager> inner, std::shared_ptr<Visits> visits)
        : _inner(std::move(inner)), _visits(std::move(visits)) {}

    Task<> OnHomeAsync() override { return _inner->OnHomeAsync(); }
    Task<> RegisterRequest(AutoPopupRequest request) override {
        const std::string name = request.Entry().ToString();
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
    void NoteTutorialShown() override { _inner->NoteTutorialShown(); }

private:
    std::shared_ptr<IPopupManager> _inner;
    std::shared_ptr<Visits> _visits;
};

TEST(HomePopupsJourney, EachHomeVisitOpensAtMostOnePopupWhileManyEventsRun) {
    const TempFolder folder;
    // A Friday, when the strike rush runs beside the weekly events.
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 8, 9), .Seed = 1});
    ASSERT_TRUE(driver.Execute("skip 44")["ok"].AsBool());
    const auto visits = std::make_shared<Visits>(1);

    // Visits on four days of the week, first from level 45 and then from level 61, past the battle royale's and
    // the chain offers' levels. A long break starts the game afresh, and with it the pop-up manager.
    for (const char* command : {"advance 1", "advance 1", "advance 1", "away 172800", "advance 1", "advance 1",
                                "skip 15", "away 86400", "advance 1", "advance 1", "advance 1", "away 172800",
                                "advance 1", "advance 1"}) {
        if (IPopupManager::Instance && !std::dynamic_pointer_cast<PopupWatch>(IPopupManager::Instance))
            IPopupManager::Instance = std::make_shared<PopupWatch>(IPopupManager::Instance, visits);
        const Json answer = driver.Execute(command);
        ASSERT_TRUE(answer["ok"].AsBool()) << command << ": " << answer.Dump();
    }

    std::set<std::string> kinds;
    for (const std::vector<std::string>& visit : *visits) {
        EXPECT_LE(visit.size(), 1u) << testing::PrintToString(visit);
        kinds.insert(visit.begin(), visit.end());
    }
    EXPECT_GE(visits->size(), 8u);
    EXPECT_GE(kinds.size(), 3u) << "too few events asked for a popup: " << testing::PrintToString(kinds);
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
}

TEST(HomePopupsJourney, NoAutomaticPopupOpensOverAnOlderPopupThatThePlayerOpened) {
    const TempFolder folder;
    // A Saturday, with the beginner pack, the no-ads offer and the strike rush all on.
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 9, 10), .Seed = 1});
    ASSERT_TRUE(driver.Execute("skip 49")["ok"].AsBool());
    ASSERT_TRUE(driver.Execute("advance 1")["ok"].AsBool());

    struct Case {
        const char* badge;
        const char* wait;
    };
    for (const Case& c : {Case{"", "wait 1"}, Case{"BeginnerOfferButton", "wait 0.05"},
                          Case{"BeginnerOfferButton", "wait 1"}, Case{"NoAdsButton", "wait 1"}}) {
        const std::string name = std::string(c.badge) + " " + c.wait;
        if (*c.badge) ASSERT_TRUE(driver.Execute(std::string("tap ") + c.badge)["ok"].AsBool()) << name;
        ASSERT_TRUE(driver.Execute(c.wait)["ok"].AsBool());

        // A feature that asks late in a visit, as the strike rush does once its board has loaded; on a visit where no
        // other request has waited its turn for long (two visits whose checks ended forget those that did not ask).
        for (int visit = 0; visit < 2; ++visit) {
            IPopupManager::Instance->Clear();
            IPopupManager::Instance->BeginHomeVisit();
        }
        bool opened = false;
        (void)IPopupManager::Instance->RegisterRequest({TriggerSource::StrikeRush, TriggerType::EventStart, [&] {
                                                            opened = true;
                                                            return Task<bool>::Completed(true);
                                                        }});
        EXPECT_EQ(opened, !*c.badge) << name;
        if (*c.badge) ASSERT_TRUE(driver.Execute("key Escape")["ok"].AsBool()) << name;
        ASSERT_TRUE(driver.Execute("wait 1")["ok"].AsBool());
        ASSERT_THAT(FromJson<std::vector<std::string>>(driver.Execute("ui")["screens"]), IsEmpty()) << name;
    }
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
}

} // namespace
} // namespace pitfold
