/*
 * Checks that the store catalogue, the shop's product lists and their change announcements follow
 * the remote values behind them, and that unreadable values leave the last good content standing.
 * A test sets a remote value as text, or announces a list through a fake service, and then looks
 * at the objects that listen. Remote values and singleton services outlive a test, so what a test
 * changes there has to be put back.
 */
#include <gmock/gmock.h>

#include "game/config/tunables/DVR.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopViewModel.h"
#include "platform/store/LocalStore.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class StoreCatalogueTest : public EngineTest {
protected:
    // Runs even when an ASSERT ends a test early, so a later test in the same process doesn't
    // start on a made-up catalogue.
    ~StoreCatalogueTest() override { DVR::PlayfabStoreCatalogBundles().SetValue(ShippedCatalogue()); }

    static std::string ShippedCatalogue() {
        return Assets::ReadJson("config/remote/PLAYFAB_STORE_CATALOG_BUNDLES").Dump();
    }
};

TEST_F(StoreCatalogueTest, ReadsBundlesAndKeepsTheLastGoodCatalogueThroughABadValue) {
    // Three shapes of bundle: no CustomProperties, an empty featureItemsId and a filled one. They
    // let the checks below tell an absent list from an empty one.
    DVR::PlayfabStoreCatalogBundles().SetValue(R"({
        "plain": {"Name": "Plain", "Content": {"GC": 10}},
        "sale": {"Name": "Sale", "Content": {"GC": 20, "Compass": 1},
                 "CustomProperties": {"discount": 35, "isDiscounted": true, "type": 1, "featureItemsId": []}},
        "star": {"Name": "Star", "Content": {}, "CustomProperties": {"featureItemsId": ["GC"], "iconId": "small"}}})");
    IAPCatalogService catalogue;

    const std::optional<StoreItemData> plain = catalogue.TryGetStoreItemById("plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Name, "Plain");
    EXPECT_FALSE(plain->FeatureItemsId) << "absent stays absent";
    EXPECT_FALSE(catalogue.GetBundleCustomData("plain"));

    const std::optional<StoreItemData> sale = catalogue.TryGetStoreItemById("sale");
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->Discount, 35.0f);
    EXPECT_TRUE(sale->IsDiscounted);
    EXPECT_EQ(sale->Type, IAPType::CoinsPack);
    ASSERT_TRUE(sale->FeatureItemsId);
    EXPECT_THAT(*sale->FeatureItemsId, IsEmpty());
    EXPECT_THAT(*catalogue.TryGetStoreItemById("star")->FeatureItemsId, ElementsAre("GC"));

    const std::optional<CatalogItemData> bundle = catalogue.TryGetBundleById("sale");
    ASSERT_TRUE(bundle);
    ASSERT_EQ(bundle->Content.size(), 2u);
    // Sorted by name, Compass would come before GC, so this tells document order from a sorted
    // map.
    EXPECT_EQ(bundle->Content.begin()->first, "GC") << "in the catalogue's order";

    EXPECT_FALSE(catalogue.HasBundleId("unknown"));
    EXPECT_FALSE(catalogue.TryGetStoreItemById("unknown"));
    EXPECT_FALSE(catalogue.GetBundleCustomData("unknown"));
    EXPECT_THAT(TakeErrors(), IsEmpty()) << "an unknown id is no error";

    // The values range from text that doesn't parse to well-formed JSON of the wrong shape, such
    // as a Content that is a number. The same catalogue object lives through them all, so "plain"
    // can only come from the value set at the top.
    for (const char* bad : {"{", "null", "", R"({"x": {"Content": 5}})"}) {
        DVR::PlayfabStoreCatalogBundles().SetValue(bad);
        EXPECT_TRUE(catalogue.HasBundleId("plain")) << bad;
        EXPECT_FALSE(TakeErrors().empty()) << bad;
    }
}

TEST_F(StoreCatalogueTest, ShipsAPriceAndABundleForEveryProductThatTheShopLists) {
    DVR::PlayfabStoreCatalogBundles().SetValue(ShippedCatalogue());
    IAPCatalogService catalogue;
    const StoreSettings settings = StoreSettings::Load();
    const Json shipped = Json::Parse(ShippedCatalogue());
    // An exact count: adding or removing a shipped bundle means changing this number, and the one
    // for "No Ads" below.
    EXPECT_EQ(shipped.Size(), 64u);
    for (const JsonMember& bundle : shipped.Members()) {
        if (!bundle.Name.starts_with(settings.ProductPrefix)) continue;
        // Prices are keyed without the prefix: the product prefix + "beginner.pack" is looked up
        // as "beginner.pack".
        EXPECT_TRUE(settings.Prices.contains(bundle.Name.substr(settings.ProductPrefix.size()))) << bundle.Name;
    }

    int noAdsBundles = 0;
    for (const JsonMember& bundle : shipped.Members()) noAdsBundles += bundle.Value["Content"].Contains("No Ads");
    EXPECT_EQ(noAdsBundles, 4);

    for (ShopViewModel* model : {&ShopViewModel::WindowViewModelInstance(), &ShopViewModel::PopupViewModelInstance()}) {
        // Without this, an empty list would pass the loop below with nothing checked.
        EXPECT_FALSE(model->Products().empty());
        for (const std::string& id : model->Products())
            if (id != "noads_regular_and_special_packs") EXPECT_TRUE(catalogue.HasBundleId(id)) << id;
    }
    EXPECT_EQ(ShopViewModel::WindowViewModelInstance().Products().front(), settings.ProductPrefix + "beginner.pack");
}

class FakeShopCatalog final : public IShopCatalogService {
public:
    std::shared_ptr<const ShopCatalog> GetWindowShopCatalog() const override { return Window; }
    std::shared_ptr<const ShopCatalog> GetPopupShopCatalog() const override { return Popup; }
    void Announce(ShopCatalogKind kind, std::shared_ptr<const ShopCatalog> catalog) {
        (kind == ShopCatalogKind::Window ? Window : Popup) = catalog;
        // Raised after the member is replaced, so a listener that asks the getters sees the new
        // list.
        ContentUpdated.Raise(kind, catalog);
    }

    std::shared_ptr<const ShopCatalog> Window = std::make_shared<ShopCatalog>(ShopCatalog{{"a"}});
    std::shared_ptr<const ShopCatalog> Popup = std::make_shared<ShopCatalog>(ShopCatalog{{"b"}});
};

TEST_F(StoreCatalogueTest, AShopLayoutAnnouncesEachNewListOfItsOwnKindOnce) {
    FakeShopCatalog service;
    ShopViewModel window(ShopCatalogKind::Window, service);
    std::vector<std::vector<std::string>> announced;
    window.ProductsUpdated.Subscribe(Forever, [&](const std::vector<std::string>& products) {
        announced.push_back(products);
    });
    EXPECT_THAT(window.Products(), ElementsAre("a"));
    EXPECT_TRUE(window.HasContentChanged()) << "before the screen first builds";
    window.UpdateLastDisplayedProducts();
    EXPECT_FALSE(window.HasContentChanged());

    // Announces the very pointer already held, which counts as no change. The next calls show that
    // identity decides, not content: a fresh object holding the same "a" is announced.
    service.Announce(ShopCatalogKind::Window, service.Window);
    service.Announce(ShopCatalogKind::Popup, std::make_shared<ShopCatalog>(ShopCatalog{{"c"}}));
    EXPECT_THAT(announced, IsEmpty()) << "the same list again, and the other kind's";
    EXPECT_FALSE(window.HasContentChanged());

    service.Announce(ShopCatalogKind::Window, std::make_shared<ShopCatalog>(ShopCatalog{{"a"}}));
    service.Announce(ShopCatalogKind::Window, std::make_shared<ShopCatalog>(ShopCatalog{{}}));
    ASSERT_EQ(announced.size(), 2u) << "a value read anew is a new list, even with the same ids";
    EXPECT_THAT(announced[1], IsEmpty());
    // The screen last displayed "a", and the list is now empty.
    EXPECT_TRUE(window.HasContentChanged());
}

TEST_F(StoreCatalogueTest, AShopLayoutThatCannotBeReadKeepsTheListAndStillAnnouncesIt) {
    auto& service = CohortexShopCatalogService::Instance();
    std::vector<ShopCatalogKind> announced;
    const SubscriptionId subscription = service.ContentUpdated.Subscribe(
        Forever, [&](ShopCatalogKind kind, const std::shared_ptr<const ShopCatalog>&) { announced.push_back(kind); });
    const auto before = service.GetPopupShopCatalog();
    DVR::IapShopContentSmaller().SetValue("null");
    DVR::IapShopContentSmaller().SetValue("[");
    EXPECT_EQ(service.GetPopupShopCatalog(), before);
    // Two unreadable values, but one error between them.
    EXPECT_EQ(TakeErrors().size(), 1u);
    DVR::IapShopContentSmaller().SetValue(R"({"Products": []})");
    EXPECT_THAT(service.GetPopupShopCatalog()->Products, IsEmpty());
    // One announcement for each of the three SetValue calls, including the two that kept the old
    // list.
    EXPECT_THAT(announced, ElementsAre(ShopCatalogKind::Popup, ShopCatalogKind::Popup, ShopCatalogKind::Popup));
    // The handler holds a reference to the local `announced`, and the service is a singleton, so
    // it must be removed before the test returns. The fixture doesn't restore this layout value
    // either. An ASSERT added above could skip both steps.
    service.ContentUpdated.Unsubscribe(subscription);
    DVR::IapShopContentSmaller().SetValue(Assets::ReadJson("config/remote/IAP_SHOP_CONTENT_SMALLER").Dump());
}

} // namespace
} // namespace pitfold
