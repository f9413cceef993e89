#include "game/meta/offers/store/StorePurchases.h"

#include "core/Log.h"
#include "engine/ui/text/Strings.h"
#include "game/ads/NoAdsService.h"
#include "game/meta/offers/DailyOffersServices.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopServices.h"
#include "game/meta/offers/StoreProducts.h"
#include "game/meta/offers/purchase/IAPAnalyticsModule.h"
#include "game/meta/offers/purchase/PlayfabIAPModule.h"
#include "game/meta/offers/shop/UIIAPShop.h"
#include "game/meta/offers/shop/UIPurchaseResult.h"
#include "game/meta/offers/shop/UIPurchaseResultScreen.h"
#include "game/meta/offers/store/UIStorePurchaseSheet.h"
#include "game/meta/offers/timedoffer/IAPTimedSpecialOfferManager.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/StoreState.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/screens/UIManager.h"
#include "platform/store/LocalStore.h"

namespace pitfold::StorePurchases {
namespace {

/// The products whose failures a screen tells itself, once for each holder.
std::multiset<std::string>& ToldByCaller() {
    static std::multiset<std::string> products;
    return products;
}

/// Pays the goods of an order that the player state does not hold yet, with its order: the id, what this device keeps
/// of it and the goods are one change, since paying starts a sync, and whatever a sync or a save takes from here on
/// holds them together.
void Pay(const StoreProduct& product, const std::string& orderId, std::optional<DateTime> boughtAt, bool again) {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    player.GrantedPurchases.push_back(orderId);
    std::vector<OrderDeliveredHere>& here = player.OrdersDeliveredHere;
    // Paid on this progress, it is to go up again whatever went up before.
    if (const auto kept = std::ranges::find(here, orderId, &OrderDeliveredHere::OrderId); kept != here.end()) {
        kept->Sent = false;
    } else {
        here.push_back({.OrderId = orderId,
                        .ProductId = product.Id,
                        .Bought = boughtAt.value_or(ShopServices::ServerTime()),
                        .Sent = false});
        if (here.size() > PlayerState::MaxOrdersDeliveredHere)
            here.erase(here.begin(), here.end() - std::ptrdiff_t(PlayerState::MaxOrdersDeliveredHere));
    }
    PfdSaveGame::SetDirty<PlayerState>();
    // A limit of the offer that sold it goes with the goods, not with a screen that a quit may close first.
    DailyOffersServices::TimedOffer().OnDelivered(product.Id, boughtAt);
    PlayfabIAPModule::PurchaseOnPlayFab(product, !again);
}

bool IsGranted(const PlayerState& player, const std::string& orderId) {
    return std::ranges::find(player.GrantedPurchases, orderId) != player.GrantedPurchases.end();
}

/// Until the goods are on disk the purchase stays the store's to offer again. What the player changed while the save
/// ran may still be waiting for the next one: only the write that holds the goods matters.
Task<> SaveTheGoods(const char* reason) {
    const std::shared_ptr<ISaveGame> save = ShopServices::Save();
    const std::uint64_t granted = save->LastChange(typeid(PlayerState));
    co_await save->ForcefullySaveAllStatesAsync(reason);
    if (!save->HasWritten(typeid(PlayerState), granted)) throw std::runtime_error("The purchase could not be saved.");
}

void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
    if (ToldByCaller().contains(product.Id)) return;
    const char* key = reason == PurchaseFailureReason::PlayerCancelled ? "purchase_cancelled_by_player"
                      : reason == PurchaseFailureReason::AlreadyOwned  ? "purchase_already_owned"
                                                                        : "purchase_failed_message";
    UIIAPShop::ShowPurchaseCanceled(std::string(EnumName(reason)), Strings::Get(key));
}

void OnNoAdsReported(bool ownsNoAds) {
    // The store's records outlive a reinstall, and a save lost in between.
    if (ownsNoAds && PfdSaveGame::TryGet<StoreState>()) NoAdsService::SetNoAds(true);
}

/// At each start of the game scene, so that what a crash left pending is paid before the player plays on.
class StoreBoot final : public IBootedFeature {
public:
    StoreBoot() {
        const std::shared_ptr<IStore>& store = ShopServices::Store();
        if (!store) return;
        std::vector<std::string> ids;
        for (const auto& [suffix, price] : StoreSettings::Load().Prices) ids.push_back(StoreProducts::Id(suffix));
        store->Initialize(std::move(ids), Deliver);
        PayWhatTheProgressLacks();
        if (store->OwnsNoAds()) OnNoAdsReported(true);
    }
    void Dispose() override {}
};

Json EndOfLevelShopInfo() {
    Json products = Json::Array();
    if (const Ref<UIManager> ui = ShopServices::Screens(); ui && ui->EndOfLevel)
        for (const Json& product : ui->EndOfLevel->ShopData()) products.Add(product);
    return products;
}

/// Its own page of the home screen fills itself each time it is turned to.
void HomePageSelected(std::string_view page) {
    if (page != "IAP") return;
    if (const Ref<UIIAPShop> shop = UIIAPShop::HomePage()) shop->Show(false);
}

/// The catalogue of the packs, and the store that sells them.
void CreateServices() {
    IIAPCatalogService::Instance = std::make_shared<IAPCatalogService>();
    CreateStore();
}

const FeatureRegistrar Registered({
    .Name = "Shop",
    .Boot = [] { return std::make_shared<StoreBoot>(); },
    .CreateServices = CreateServices,
    .Screens = {{UIStorePurchaseSheet::Id, "screens/shop/store_sheet"},
                {UIPurchaseResultScreen::Id, "screens/shop/purchase_result"}},
    .SceneScreens = {UIIAPShop::SceneName, UIIAPShop::PopupPlaceName, UIPurchaseSuccess::SceneName,
                     UIPurchaseCanceled::SceneName},
    .LevelEndBlocks =
        {
            {"eol_shop_open", [] { return Json(EndOfLevelShopInfo().Size() > 1 ? 1 : 0); }},
            {"eol_shop_info", EndOfLevelShopInfo},
            {"eol_banner_info",
             [] {
                 const Ref<UIManager> ui = ShopServices::Screens();
                 return ui && ui->EndOfLevel ? ui->EndOfLevel->IAPPlacementAnalytic() : Json();
             }},
        },
    .HostedServicesStarted = IAPAnalyticsModule::Initialize,
    .HomePageSelected = HomePageSelected,
    .CoinsForced =
        [](int coins) {
            if (const Ref<UIIAPShop> shop = UIIAPShop::HomePage()) shop->SetCoins(coins, 0);
        },
    .ShopOverScreen = UIIAPShop::OpenPopupShop,
});

} // namespace

void CreateStore() {
    if (ShopServices::Store()) return;
    const auto store = std::make_shared<LocalStore>(StoreSettings::Load(), UIStorePurchaseSheet::Confirm);
    IStore::Instance = store;
    StoreEvents::PurchaseFailed.Subscribe(Forever, OnPurchaseFailed);
    store->NoAdsReported.Subscribe(Forever, OnNoAdsReported);
}

Task<> Deliver(StoreProduct product, std::string orderId, std::optional<DateTime> boughtAt) {
    if (!IsGranted(PfdSaveGame::Get<PlayerState>(), orderId)) Pay(product, orderId, boughtAt, false);
    co_await SaveTheGoods("purchase");
}

Task<> PayWhatTheProgressLacks() {
    const std::shared_ptr<PlayerState> held = PfdSaveGame::TryGet<PlayerState>();
    if (!held) co_return;
    PlayerState& player = *held;
    std::vector<OrderDeliveredHere> owed;
    // One that went up is on the services' progress, or was on it: a copy that holds its goods without its order,
    // such as one whose coins came by the older road, has had it already.
    for (const OrderDeliveredHere& order : player.OrdersDeliveredHere)
        if (!IsGranted(player, order.OrderId) && order.Sent == false) owed.push_back(order);
    if (owed.empty()) co_return;
    const std::shared_ptr<IStore>& store = ShopServices::Store();
    for (const OrderDeliveredHere& order : owed) {
        Log::Info("[Store] Paying {} of {} again: the progress kept holds neither it nor its goods.", order.OrderId,
                  order.ProductId);
        const std::optional<StoreProduct> known = store ? store->GetProduct(order.ProductId) : std::nullopt;
        Pay(known.value_or(StoreProduct{.Id = order.ProductId}), order.OrderId, order.Bought, true);
    }
    try {
        co_await SaveTheGoods("purchase paid again");
    } catch (const std::exception& error) {
        // What this device keeps of them is in the same write: the next start pays them again.
        Log::Error("[Store] The purchases paid again could not be saved: {}", error.what());
    }
}

FailureToldByCaller::FailureToldByCaller(std::string productId) : _productId(std::move(productId)) {
    ToldByCaller().insert(_productId);
}

FailureToldByCaller::~FailureToldByCaller() {
    ToldByCaller().erase(ToldByCaller().find(_productId));
}

} // namespace pitfold::StorePurchases
