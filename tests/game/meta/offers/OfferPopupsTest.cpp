#include <gmock/gmock.h>

#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/meta/offers/beginneroffer/UIIAPBeginnerOffer.h"
#include "game/meta/offers/noads/UIAdsChoicePopups.h"
#include "platform/store/IStore.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::HasSubstr;

/// Knows every product from the start, as a store does once it is ready.
class ReadyStore final : public IStore {
public:
    void Initialize(std::vector<std::string>, DeliveryHandler) override {}
    bool IsReady() const override { return true; }
    // Answers any id with a product that carries the same id, so the product_id in a tracked event
    // shows which id the popup asked for.
    std::optional<StoreProduct> GetProduct(const std::string& id) const override {
        return StoreProduct{.Id = id, .Price = 3.99f, .CurrencyCode = "EUR", .LocalizedPriceString = "3,99 €"};
    }
    bool IsAvailable(const std::string&) const override { return true; }
    Task<bool> Buy(std::string, std::string) override { return Task<bool>::Completed(false); }
    bool IsPurchasing() const override { return false; }
    bool OwnsNoAds() const override { return false; }
};

class OfferPopupsTest : public SavedGameTest {
protected:
    // Runs after _canvas is spawned, since members are initialized before the constructor body;
    // the popups are built in the test bodies, when the store is in place.
    OfferPopupsTest() { IStore::Instance = std::make_shared<ReadyStore>(); }
    ~OfferPopupsTest() override { IStore::Instance.reset(); }

    Ref<Node> _canvas = Spawn(R"({"use": "kit/canvas"})");
};

TEST_F(OfferPopupsTest, EachOpeningTellsOfTheProductThatTheCardShowsBeforeTheCardWasEverShown) {
    struct Case {
        const char* Opening;
        const char* Screen;
        std::function<void(Ref<Node>)> Open;
        const char* Product;
    };
    const Case cases[] = {
        {"the no-ads popup with a continuation", "screens/shop/no_ads_offer",
         [](Ref<Node> popup) { popup->Get<UINoAdsOfferPopup>()->Open([] {}); }, "app.pitfold.iap.noads"},
        {"the no-ads popup alone", "screens/shop/no_ads_offer",
         [](Ref<Node> popup) { popup->Get<UINoAdsOfferPopup>()->Open(); }, "app.pitfold.iap.noads"},
        {"the no-ads popup from a home check", "screens/shop/no_ads_offer",
         [](Ref<Node> popup) { popup->Get<UINoAdsOfferPopup>()->OpenAsync(); }, "app.pitfold.iap.noads"},
        {"the beginner offer", "screens/shop/beginner_offer",
         [](Ref<Node> popup) { popup->Get<UIIAPBeginnerOffer>()->OpenAsync(); }, "app.pitfold.iap.beginner.pack"},
    };
    for (const Case& test : cases) {
        const Ref<Node> popup = Prefab<>(std::string(test.Screen)).Instantiate(_canvas);
        TrackedEvents events;
        // No frame is run between this call and Take, so the event has to be sent within the
        // opening call itself, also by OpenAsync.
        test.Open(popup);
        const std::vector<Json> opened = events.Take("iap_window_opened");
        // Ends the test when nothing was sent, since opened[0] would read past an empty list.
        ASSERT_EQ(opened.size(), 1u) << test.Opening;
        EXPECT_EQ(opened[0]["product_id"].AsString(), test.Product) << test.Opening;
        EXPECT_THAT(TakeWarnings(), testing::Not(testing::Contains(HasSubstr("Product cannot be null"))))
            << test.Opening;
        popup->Destroy();
        RunFrames(1);
    }
}

TEST_F(OfferPopupsTest, TheBeginnerBadgeSaysOfflineThatTheOfferNeedsAConnectionAndOpensNothing) {
    const Ref<Node> toast = Prefab<>(std::string("screens/common/toast")).Instantiate();
    const Ref<UIIAPBeginnerOffer> popup =
        Prefab<>(std::string("screens/shop/beginner_offer")).Instantiate(_canvas)->Get<UIIAPBeginnerOffer>();
    const Ref<UIBeginnerOfferBadge> badge =
        Prefab<>(std::string("screens/shop/beginner_badge")).Instantiate(_canvas)->Get<UIBeginnerOfferBadge>();
    Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
    // Stopped before the toggle, so that a running check cannot overwrite the forced offline
    // state.
    ConnectivityManager::Instance()->StopConnectionCheck();
    ConnectivityManager::Instance()->ToggleConnectivity(false, "test");
    ASSERT_TRUE(toast && popup && badge);

    badge->OnClickButton();
    RunFrames(2);
    EXPECT_EQ(toast->Find("messageText")->Get<TextLabel>()->GetText(),
              LocalizedStringsDatabase::OfferErrorNoConnection.Get());
    // The popup was built beforehand so that the badge has something it could open; Closed then
    // shows that the click was held back.
    EXPECT_EQ(popup->State(), UIOpenCloseComponent::States::Closed);
    TakeWarnings();
}

} // namespace
} // namespace pitfold
