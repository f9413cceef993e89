/*
 * Runs a placement from the choice of its offers to the effect of what was bought. Begin asks the
 * selector for offers and must come before a purchase, since it fills in each product and end
 * time. PurchaseOffer turns away an expired offer; otherwise the registry finds the archetype that
 * holds the product and runs its tap behaviour. Offers are matched by product id, not by address,
 * because a selector may hand over copies.
 */
#include "game/meta/offers/placement/IAPOffer.h"

#include "core/time/Clock.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/Rewards.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/meta/offers/ShopServices.h"
#include "game/meta/offers/placement/UI_IAPPlacementBanner.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "platform/store/IStore.h"

namespace pitfold {
namespace {

/// Holds the behaviour for as long as the tap runs, whatever becomes of the registry meanwhile.
Task<> RunTap(std::shared_ptr<IBannerTapBehaviour> behaviour, std::string archetypeId, std::shared_ptr<IAPOffer> offer) {
    co_await behaviour->Execute(std::move(archetypeId), std::move(offer));
}

} // namespace

REGISTER_TYPE(BonusItem);
REGISTER_TYPE(CurrentLevelExtraTimeItem);
REGISTER_TYPE(NextLevelExtraTimeItem);
REGISTER_TYPE(NoAdsItem);
REGISTER_TYPE(IAPRegistry);

void BonusItem::Describe(Fields& fields) {
    fields("reward", reward);
}

// A Coin reward gives "GC"; a type without a case here, such as RewardContainer, gives its enum
// name.
std::string BonusItem::Id() const {
    using enum RewardType;
    switch (reward->Type) {
        case Bonus_Compass: return "Compass";
        case Bonus_Enlarge: return "Enlarge";
        case Bonus_Magnet: return "Magnet";
        case Bonus_TimeFreeze: return "TimeFreeze";
        case Bonus_Chrono: return "Chrono";
        case Bonus_Lightning: return "Lightning";
        case Coin: return "GC";
        default: return std::string(EnumName(reward->Type));
    }
}

void BonusItem::Apply() {
    if (reward->Type != RewardType::RewardContainer) return;
    for (const RewardSettings& contained : reward->ContainedRewards)
        ShopServices::Resources()->GrantRewards(contained, "iap_offer", ResourceFlowReason::Other);
}

bool BonusItem::Accept(IIAPOfferItemVisitor& visitor) {
    visitor.VisitBonus(*this);
    return true;
}

void CurrentLevelExtraTimeItem::Describe(Fields& fields) {
    fields("extraTime", extraTime);
}

void CurrentLevelExtraTimeItem::Apply() {
    IGameManager* const game = ShopServices::Game();
    if (!game) return;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Coin_CTA);
    // The time goes in before play continues, and a level lost to an explosion needs a revival
    // rather than a plain resume.
    game->AddTime(extraTime);
    game->Exploded() ? game->ReviveAfterExplosion() : game->ResumeGame();
}

bool CurrentLevelExtraTimeItem::Accept(IIAPOfferItemVisitor& visitor) {
    visitor.VisitExtraTime(*this);
    return true;
}

void NextLevelExtraTimeItem::Describe(Fields& fields) {
    fields("extraTime", extraTime);
}

void NextLevelExtraTimeItem::Apply() {
    GameplayProxy::AddNextLevelExtraTime(extraTime);
}

bool NoAdsItem::Accept(IIAPOfferItemVisitor& visitor) {
    visitor.VisitNoAds(*this);
    return true;
}

void IAPOffer::Describe(Fields& fields) {
    fields("productId", productId);
    fields("viewTemplate", viewTemplate);
    fields("items", items);
    fields("isDiscounted", isDiscounted);
    fields("discount", discount);
    fields("localizedKey", localizedKey);
    fields("timeLimit", timeLimit);
    fields("featureItems", featureItems);
    fields("version", version);
}

// With a limit of 60 begun at 12:00:00, the offer expires at exactly 12:01:00, when the difference
// reaches 0. EndDateTime means something only once the placement has begun.
bool IAPOffer::IsExpired() const {
    return timeLimit > 0 && (EndDateTime - Clock::Now()).TotalSeconds() <= 0;
}

void PlacementArchetype::Describe(Fields& fields) {
    fields("id", id);
    fields("bannerTapBehaviour", bannerTapBehaviour);
    fields("offers", offers);
}

bool PlacementArchetype::HasOffer(const IAPOffer& offer) const {
    return std::ranges::any_of(offers, [&](const auto& own) { return own->productId == offer.productId; });
}

Task<> PlacementArchetype::ExecuteBehaviour(std::shared_ptr<IAPOffer> offer) const {
    // Passes when reached through the registry, which chose this archetype by the same test; it
    // guards a direct call.
    if (!HasOffer(*offer)) {
        Log::Error("Offer {} not found in archetype {}", offer->productId, id);
        return Task<>::Completed();
    }
    // An archetype with no behaviour treats the tap as handled.
    return bannerTapBehaviour ? RunTap(bannerTapBehaviour, id, std::move(offer)) : Task<>::Completed();
}

void IAPRegistry::Describe(Fields& fields) {
    fields("archetypes", archetypes);
}

std::vector<std::shared_ptr<IAPOffer>> IAPRegistry::GetOffers() const {
    std::vector<std::shared_ptr<IAPOffer>> all;
    for (const PlacementArchetype& archetype : archetypes) all.insert(all.end(), archetype.offers.begin(), archetype.offers.end());
    return all;
}

// If two archetypes list the same product, the first in the asset's order wins. What comes back is
// the registry's shared offer, which is why ToIAPOffer copies it before changing it.
std::shared_ptr<IAPOffer> IAPRegistry::GetOffer(const std::string& productId) const {
    for (const std::shared_ptr<IAPOffer>& offer : GetOffers())
        if (offer->productId == productId) return offer;
    return nullptr;
}

// The pointer leads into `archetypes` and may dangle once that vector changes.
const PlacementArchetype* IAPRegistry::GetArchetype(const IAPOffer& offer) const {
    const auto found = std::ranges::find_if(archetypes, [&](const auto& archetype) { return archetype.HasOffer(offer); });
    return found == archetypes.end() ? nullptr : &*found;
}

Task<> IAPRegistry::ExecuteArchetypeBannerTapBehaviour(std::shared_ptr<IAPOffer> offer) const {
    const PlacementArchetype* archetype = GetArchetype(*offer);
    if (!archetype) {
        Log::Error("Archetype not found for offer {}", offer->productId);
        return Task<>::Completed();
    }
    return archetype->ExecuteBehaviour(std::move(offer));
}

IAPPlacement::IAPPlacement(std::shared_ptr<IOfferSelector> offerSelector, std::shared_ptr<const IAPRegistry> registry)
    : _offerSelector(std::move(offerSelector)), _registry(std::move(registry)) {}

void IAPPlacement::Begin() {
    Offers = _offerSelector->SelectOffers();
    const std::shared_ptr<IStore>& store = ShopServices::Store();
    for (const std::shared_ptr<IAPOffer>& offer : Offers) {
        offer->Product = store ? store->GetProduct(offer->productId) : std::nullopt;
        // The offer stays in the list without its product, so code that reads Product must check
        // it first.
        if (!offer->Product) Log::Error("[IAPPlacement] Product {} not found", offer->productId);
        // The limit restarts at each Begin, also when the selector returns the same offer object
        // again, as FixedOfferSelector does.
        if (offer->timeLimit >= 1) offer->EndDateTime = Clock::Now() + TimeSpan::FromSeconds(offer->timeLimit);
    }
}

// Expiry is checked at the tap, so an offer that ran out while on screen does not reach its
// behaviour, and no purchase event is raised for it.
Task<> IAPPlacement::PurchaseOffer(std::shared_ptr<IAPOffer> offer) const {
    if (offer->IsExpired()) {
        Log::Warning("[IAPPlacement] Offer {} expired", offer->productId);
        return Task<>::Completed();
    }
    return _registry->ExecuteArchetypeBannerTapBehaviour(std::move(offer));
}

} // namespace pitfold
