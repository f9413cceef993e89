/*
 * Picks the loss screen's offers from a remote configuration and carries out taps on them. For
 * each configured condition ChooseEntry finds at most one entry that fits the player; SelectOffers
 * then drops it if it does not apply, is bought out, is unknown to the store or is in cooldown.
 * ToIAPOffer builds the offer as a copy of the registry's, refilled with the catalogue's goods.
 * The tap behaviours later run the purchase and report the outcome through OfferPurchases.
 */
#include "game/meta/offers/placement/BannerConfigOfferSelector.h"

#include "core/text/Text.h"
#include "engine/ui/text/Strings.h"
#include "game/framework/RewardsSettingsHelper.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopServices.h"
#include "game/meta/offers/StoreProducts.h"
#include "game/meta/offers/purchase/PurchaseHelper.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/util/ITime.h"
#include "platform/store/IStore.h"

#include "game/meta/seasonpass/ISeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/util/async/Timer.h"
namespace pitfold {

REGISTER_TYPE(DirectPurchaseBannerTapBehaviour);
REGISTER_TYPE(OpenSeasonPassBannerTapBehaviour);

namespace {

constexpr int Saturday = 6;
constexpr int Sunday = 0;

bool Usable(const std::optional<IAPEntry>& entry) {
    return entry && entry->enabled;
}

} // namespace

namespace {

/// The season pass's offer is for a player who has the pass and has not bought it, while the season runs.
bool SeasonPassOfferApplies(const IAPEntry& entry) {
    // Products without the premium suffix pass untouched. For the pass itself, a missing
    // controller lets the offer through while the feature is available, and a missing timer counts
    // as a season still running.
    if (StoreProducts::Suffix(entry.sku) != SeasonPassProxy::PremiumProductSuffix) return true;
    if (!SeasonPassProxy::IsAvailable()) return false;
    const auto controller = SeasonPassProxy::Controller();
    return !controller ||
           (!controller->IsPremiumActive() && !(controller->PassTimer() && controller->PassTimer()->IsTimeOut()));
}

} // namespace

BannerConfigOfferSelector::BannerConfigOfferSelector(std::optional<IAPPlacementBannerConfigData> config,
                                                     std::shared_ptr<const IAPRegistry> registry)
    : _config(std::move(config)), _registry(std::move(registry)) {}

// The order of the checks is the priority. On a Wednesday with no lives left and three losses,
// no_lives wins; if it is absent or disabled, double_loss is taken, as 3 > 1. one_loss asks
// nothing of the player and so comes last. The pointer leads into _config and is good only while
// the selector lives.
const IAPEntry* BannerConfigOfferSelector::ChooseEntry(const IAPConditionEntry& condition) const {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    const int day = int(ShopServices::ServerTime().DayOfWeek());
    if (Usable(condition.special_offer) && (day == Saturday || day == Sunday)) return &*condition.special_offer;
    if (Usable(condition.no_lives) && player.Lives() == 0) return &*condition.no_lives;
    if (Usable(condition.double_loss) && player.GameLostCount > 1) return &*condition.double_loss;
    if (Usable(condition.one_loss)) return &*condition.one_loss;
    return nullptr;
}

std::vector<std::shared_ptr<IAPOffer>> BannerConfigOfferSelector::SelectOffers() {
    std::vector<std::shared_ptr<IAPOffer>> offers;
    const std::shared_ptr<IStore>& seller = ShopServices::Store();
    if (!_config || !_registry || !seller || !seller->IsReady()) return offers;
    const std::shared_ptr<StoreState> store = PfdSaveGame::TryGet<StoreState>();
    if (!store || !PfdSaveGame::TryGet<SegmentationState>()) return offers;
    // Level() counts completed levels, so the one being played is one more: with a minLevel of 10,
    // a player at 8 gives 9 and gets nothing, while 9 gives 10 and passes.
    if (PfdSaveGame::Get<PlayerState>().Level() + 1 < _config->minLevel || _config->IAPs_Banner.empty()) return offers;

    for (const IAPConditionEntry& condition : _config->IAPs_Banner) {
        const IAPEntry* entry = ChooseEntry(condition);
        // A rejected entry ends its condition: the next lower choice is not tried in its place.
        if (!entry || !SeasonPassOfferApplies(*entry) || PurchaseHelper::IsBoughtOutByPlayer(entry->sku)) continue;
        if (!seller->GetProduct(entry->sku)) {
            Log::Error("[BannerConfigOfferSelector] Product {} not found in store", entry->sku);
            continue;
        }
        std::shared_ptr<IAPOffer> offer = PlayfabDataConverter::ToIAPOffer(*entry, *_registry);
        if (!offer) continue;
        if (IsInCooldown(*store, entry->sku, entry->cooldown)) {
            Log::Info("[BannerConfigOfferSelector] Offer {} is in cooldown", entry->sku);
            continue;
        }
        offers.push_back(std::move(offer));
    }
    return offers;
}

bool BannerConfigOfferSelector::IsInCooldown(StoreState& store, const std::string& sku, int minutes) {
    const OrderedMap<std::string, ProductAccumulatedEntry> history = store.IapHistory.Items();
    const auto bought = history.find(sku);
    if (bought == history.end()) return false;
    // The purchase is stamped on this same clock, so that a device clock that stands apart from the services' neither
    // lengthens the cooldown nor cuts it short. An earlier build stamped the device's own clock, which may have stood
    // far ahead, and so may a purchase made offline; one stamped on the services' clock was made at a real moment, and
    // a clock that stands before it, however far, has been set back, so that the pack stays away.
    const std::shared_ptr<ITime>& clock = ShopServices::Clock();
    const DateTime now = clock->UtcNow();
    // A mark further ahead of the services' own clock than any clock set back comes to was made on an answer of
    // theirs that was wrong: kept, it would hold the pack back until then on the right clock. It is let go.
    if (store.LatestPurchaseOnServicesClock && *store.LatestPurchaseOnServicesClock > now + KeptEntry::JoinedAheadSlack() &&
        clock->IsTheBackendsTime() && !clock->HasTheDevicesClockMoved()) {
        // Must come before `real` is worked out, so that a stamp this mark vouched for is judged
        // without it in this same call.
        store.LatestPurchaseOnServicesClock.reset();
        PfdSaveGame::SetDirty<StoreState>();
    }
    const DateTime stamp = DateTime::FromBinary(bought->second.LastPurchaseDate);
    const bool real = store.LatestPurchaseOnServicesClock && stamp <= *store.LatestPurchaseOnServicesClock;
    // Both parts are needed to let the pack go: a stamp far ahead that the mark covers is a true
    // purchase seen from a clock set back.
    if (stamp > now + KeptEntry::JoinedAheadSlack() && !real) return false;
    // With a cooldown of 60, a purchase 45 minutes ago still holds and one 60 minutes ago does
    // not. A stamp slightly ahead gives a negative age, which also counts as in cooldown.
    return (now - stamp).TotalMinutes() < minutes;
}

namespace PlayfabDataConverter {

std::shared_ptr<IAPOffer> ToIAPOffer(const IAPEntry& entry, const IAPRegistry& registry) {
    if (!ShopServices::HasBackend()) return nullptr;
    const std::shared_ptr<IAPOffer> authored = registry.GetOffer(entry.sku);
    if (!authored) {
        Log::Warning("Offer {} not found in registry", entry.sku);
        return nullptr;
    }
    // Copied because the placement later writes the product and end time into the offer, and the
    // registry's own must stay as authored.
    auto offer = std::make_shared<IAPOffer>(*authored);
    offer->timeLimit = entry.timeLimit;
    offer->version = entry.version;
    const std::shared_ptr<IIAPCatalogService>& catalogue = ShopServices::Catalogue();
    if (const std::optional<StoreItemData> item =
            catalogue ? catalogue->TryGetStoreItemById(entry.sku) : std::nullopt) {
        offer->isDiscounted = item->IsDiscounted;
        offer->discount = item->Discount;
        // A key with no translation falls back to the item's plain name, so localizedKey holds
        // display text from here on.
        offer->localizedKey = Strings::Has(item->LocalizedKey) ? Strings::Get(item->LocalizedKey) : item->Name;
        if (item->FeatureItemsId && !item->FeatureItemsId->empty()) offer->featureItems = *item->FeatureItemsId;
    } else {
        Log::Warning("The catalogue has no store item {}", entry.sku);
    }
    // A missing store item leaves the authored discount and text in place, but the bundle is
    // required, since the goods come from it.
    const std::optional<CatalogItemData> bundle = catalogue ? catalogue->TryGetBundleById(entry.sku) : std::nullopt;
    if (!bundle) {
        Log::Error("The catalogue has no bundle {}", entry.sku);
        return nullptr;
    }
    FillIAPOffer(*bundle, *offer);
    return offer;
}

void FillIAPOffer(const CatalogItemData& catalogItemData, IAPOffer& offer) {
    // Empties the list, not the items in it, which a copied offer still shares with the registry.
    // Keys that CreateItem cannot turn into an item are left out.
    offer.items.clear();
    for (const auto& [key, amount] : ConvertPlayfabRewards(catalogItemData.Content))
        if (std::shared_ptr<IAPOfferItem> item = CreateItem(key, amount)) offer.items.push_back(std::move(item));
}

// UnlimitedBonus_2 followed by a coin entry becomes UnlimitedBonusChrono_2, the coins, then
// UnlimitedBonusLightning_2: lightning is held back so that it follows the other goods. A key that
// already names a timer, such as UnlimitedBonusChrono_2, lacks the prefix's underscore and passes
// through.
OrderedMap<std::string, int> ConvertPlayfabRewards(OrderedMap<std::string, int> content) {
    OrderedMap<std::string, int> converted;
    std::vector<std::pair<std::string, int>> lightning;
    for (const auto& [key, amount] : content) {
        if (!key.starts_with("UnlimitedBonus_")) {
            converted[key] = amount;
            continue;
        }
        // The number follows the first underscore; if it cannot be parsed, one hour is assumed.
        const int hours = Text::ParseInt(key.substr(key.find('_') + 1)).value_or(1);
        converted[fmt::format("UnlimitedBonusChrono_{}", hours)] = 1;
        lightning.emplace_back(fmt::format("UnlimitedBonusLightning_{}", hours), 1);
    }
    for (const auto& [key, amount] : lightning)
        converted[key] = amount;
    return converted;
}

std::shared_ptr<IAPOfferItem> CreateItem(const std::string& key, int value) {
    if (key == "No Ads") return std::make_shared<NoAdsItem>();
    if (key == "ExtraTime") {
        auto item = std::make_shared<CurrentLevelExtraTimeItem>();
        item->extraTime = value;
        return item;
    }
    const std::optional<HeldReward> reward = RewardsSettingsHelper::CreateRewardSettingsFromItemEntry(key, value);
    if (!reward) return nullptr;
    auto item = std::make_shared<BonusItem>();
    item->reward = *reward;
    return item;
}

} // namespace PlayfabDataConverter

// Without a controller, or when its call throws, the purchase event is not raised at all, not even
// as a failure.
Task<> OpenSeasonPassBannerTapBehaviour::Execute(std::string archetypeId, std::shared_ptr<IAPOffer> offer) {
    const auto controller = SeasonPassProxy::Controller();
    if (!controller) co_return;
    try {
        const PlacementBannerActivateClickResult result = co_await controller->OnPlacementBannerActivateClick();
        offer->OfferPurchases(result.Status == PlacementBannerActivateClickResult::ResultStatus::Purchased);
    } catch (const std::exception& error) {
        Log::Error("[OpenSeasonPassBannerTapBehaviour] The season pass's offer failed: {}", error.what());
    }
}

Task<> DirectPurchaseBannerTapBehaviour::Execute(std::string archetypeId, std::shared_ptr<IAPOffer> offer) {
    offer->OnClick();
    const std::string source = fmt::format("DirectPurchaseBannerTapBehaviour-{}-{}", archetypeId, offer->productId);
    const bool bought = ShopServices::Store() && co_await ShopServices::Store()->Buy(offer->productId, source);
    // No store counts as a failed purchase and is reported as one. Listeners hear the result
    // before the items are applied, and applying extra time sets the level going again.
    offer->OfferPurchases(bought);
    if (!bought) co_return;
    for (const std::shared_ptr<IAPOfferItem>& item : offer->items)
        item->Apply();
}

} // namespace pitfold
