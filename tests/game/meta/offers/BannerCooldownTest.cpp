#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "game/gameflow/SegmentationManager.h"
#include "game/meta/offers/placement/BannerConfigOfferSelector.h"
#include "game/save/states/StoreState.h"
#include "game/util/ITime.h"
#include "platform/store/StoreEvents.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

/// The loss screens' banner keeps a pack away for its cooldown after it was bought. The game goes by the services'
/// clock once they have answered, while the device's own clock may stand anywhere.
class BannerCooldownTest : public SavedGameTest {
protected:
    BannerCooldownTest() : _time(ITime::Default) {}
    ~BannerCooldownTest() override { ITime::Default = _time; }

    /// The services answer with `services` while the device's clock shows `device`.
    static void Answer(DateTime services, DateTime device) {
        Clock::Set(device);
        const auto time = std::make_shared<PlayfabTime>();
        time->UpdateBaseTime(services);
        ITime::Default = time;
    }

private:
    std::shared_ptr<ITime> _time;
};

TEST_F(BannerCooldownTest, APurchaseKeepsItsPackAwayForTheCooldownOnTheServicesClockWhereverTheDevicesStands) {
    constexpr int Cooldown = 4320;
    const StoreProduct pack{.Id = "app.pitfold.iap.tivvys_gift_v1", .Price = 1.99f};
    const DateTime services = DateTime::Utc(2027, 3, 8, 12);
    const std::pair<const char*, TimeSpan> leads[] = {
        {"the right clock", {}},
        {"a device clock a day behind", TimeSpan::FromDays(-1)},
        {"a device clock a week behind", TimeSpan::FromDays(-7)},
        {"a device clock a year ahead", TimeSpan::FromDays(365)},
    };
    for (const auto& [what, lead] : leads) {
        PfdSaveGame::Get<StoreState>().IapHistory = {};
        Answer(services, services + lead);
        SegmentationManager::AddPurchaseToHistory(pack);
        StoreState& store = PfdSaveGame::Get<StoreState>();
        for (const auto& [minutes, kept] : {std::pair{1, true}, {Cooldown - 1, true}, {Cooldown + 1, false}}) {
            Clock::Set(services + lead + TimeSpan::FromMinutes(minutes));
            EXPECT_EQ(BannerConfigOfferSelector::IsInCooldown(store, pack.Id, Cooldown), kept)
                << what << ", " << minutes << " minutes after the purchase";
        }
        EXPECT_FALSE(BannerConfigOfferSelector::IsInCooldown(store, "app.pitfold.iap.other", Cooldown)) << what;
    }
}

TEST_F(BannerCooldownTest, APackBoughtOnTheServicesClockStaysAwayWithinItsCooldownOnAClockSetBackHoweverFar) {
    constexpr int Cooldown = 4320;
    const StoreProduct pack{.Id = "app.pitfold.iap.tivvys_gift_v1", .Price = 1.99f};
    const DateTime services = DateTime::Utc(2027, 3, 8, 12);
    // Bought on the services' clock, or offline on the device's own, which may have run ahead: only the first is
    // known to be a real moment once the clock stands more than a month before it.
    const std::tuple<const char*, bool, TimeSpan, bool> cases[] = {
        {"bought on their clock, set back a day", true, TimeSpan::FromDays(1), true},
        {"bought on their clock, set back two months", true, TimeSpan::FromDays(60), true},
        {"bought on their clock, set back a year", true, TimeSpan::FromDays(365), true},
        {"bought offline, set back a day", false, TimeSpan::FromDays(1), true},
        {"bought offline, set back two months", false, TimeSpan::FromDays(60), false},
    };
    for (const auto& [what, answered, back, kept] : cases) {
        StoreState& store = PfdSaveGame::Get<StoreState>();
        store.IapHistory = {};
        store.LatestPurchaseOnServicesClock.reset();
        if (answered) {
            Answer(services, services);
        } else {
            ITime::Default = std::make_shared<PlayfabTime>();
            Clock::Set(services);
        }
        SegmentationManager::AddPurchaseToHistory(pack);
        // A later start, offline, on the device's clock set back.
        ITime::Default = std::make_shared<PlayfabTime>();
        Clock::Set(services - back);
        EXPECT_EQ(BannerConfigOfferSelector::IsInCooldown(store, pack.Id, Cooldown), kept) << what;
        // Back on the right clock, the cooldown runs out as it would have.
        Answer(services + TimeSpan::FromMinutes(Cooldown + 1), services + TimeSpan::FromMinutes(Cooldown + 1));
        EXPECT_FALSE(BannerConfigOfferSelector::IsInCooldown(store, pack.Id, Cooldown)) << what << ", right again";
    }
}

TEST_F(BannerCooldownTest, APackBoughtOnAnAnswerOfTheServicesAYearAheadHoldsTheBannerNoLongerThanItsCooldownOnTheRightClock) {
    constexpr int Cooldown = 4320;
    const StoreProduct pack{.Id = "app.pitfold.iap.tivvys_gift_v1", .Price = 1.99f};
    const DateTime services = DateTime::Utc(2027, 3, 8, 12);
    for (const int days : {4, 30, 60, 200}) {
        StoreState& store = PfdSaveGame::Get<StoreState>();
        store.IapHistory = {};
        store.LatestPurchaseOnServicesClock.reset();
        Answer(services + TimeSpan::FromDays(365), services);
        SegmentationManager::AddPurchaseToHistory(pack);
        const DateTime later = services + TimeSpan::FromDays(days);
        Answer(later, later);
        EXPECT_FALSE(BannerConfigOfferSelector::IsInCooldown(store, pack.Id, Cooldown)) << days << " days on";
        // Nor once they are out of reach again, on the right clock.
        ITime::Default = std::make_shared<PlayfabTime>();
        Clock::Set(later + TimeSpan::FromMinutes(1));
        EXPECT_FALSE(BannerConfigOfferSelector::IsInCooldown(store, pack.Id, Cooldown)) << days << " days on, offline";
    }
}

TEST_F(BannerCooldownTest, AStampThatAnEarlierBuildWroteOnADeviceClockFarAheadHoldsThePackBackNoLonger) {
    constexpr int Cooldown = 4320;
    const std::string pack = "app.pitfold.iap.tivvys_gift_v1";
    const DateTime services = DateTime::Utc(2027, 3, 8, 12);
    const std::tuple<const char*, TimeSpan, bool> stamps[] = {
        {"a year ahead", TimeSpan::FromDays(365), false},
        {"two months ahead", TimeSpan::FromDays(60), false},
        {"a day ahead, as a clock set back a day finds it", TimeSpan::FromDays(1), true},
        {"an hour before", TimeSpan::FromHours(-1), true},
    };
    Answer(services, services);
    for (const auto& [what, ahead, kept] : stamps) {
        StoreState& store = PfdSaveGame::Get<StoreState>();
        store.IapHistory = {};
        store.IapHistory.Purchases.push_back({pack, 1.99f, (services + ahead).ToBinary()});
        EXPECT_EQ(BannerConfigOfferSelector::IsInCooldown(store, pack, Cooldown), kept) << what;
    }
}

} // namespace
} // namespace pitfold
