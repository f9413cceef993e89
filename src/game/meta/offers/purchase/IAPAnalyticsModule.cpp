/*
 * Reports purchases to two places: custom analytics events for each attempt's start and end, and
 * attribution events identified by tokens from the store settings. Initialize connects the custom
 * events to the store's own events, and success and failure meet in SendFinished so that both have
 * the same fields. SendAttributionEvents is not among those subscriptions and has to be called
 * with the bought product. It reads the purchase count from the save and records there that the
 * threshold event was sent.
 */
#include "game/meta/offers/purchase/IAPAnalyticsModule.h"

#include "engine/assets/Assets.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AnalyticsState.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SegmentationState.h"
#include "platform/store/LocalStore.h"
#include "sdk/Nimbra.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

constexpr int ThirdPurchase = 3;

/// The attribution account's tokens of the running platform, from the store settings.
const Json& PlatformTokens() {
    // Read once, on the first call, and kept for the life of the process. Being static, both
    // objects can be returned by reference.
    static const Json tokens = Assets::ReadJson("config/store")["AttributionTokens"];
    static const Json none = Json::Object();
    switch (ApplicationInfo::TargetRuntimePlatform()) {
        case TargetRuntimePlatform::Android: return tokens["Android"];
        case TargetRuntimePlatform::IOs: return tokens["IOs"];
        case TargetRuntimePlatform::Unsupported: break;
    }
    return none;
}

int LevelsCompleted() {
    const std::shared_ptr<PlayerState> player = PfdSaveGame::TryGet<PlayerState>();
    // Without a loaded player state the events report level 0 instead of failing.
    return player ? player->Level() : 0;
}

} // namespace

void IAPAnalyticsModule::Initialize() {
    static bool isInitialized = false;
    // The exchange returns the old value, so the first call passes and later ones leave. A second
    // round of subscriptions would send each event twice.
    if (std::exchange(isInitialized, true)) return;
    StoreEvents::PurchaseStarted.Subscribe(Forever, OnPurchaseStarted);
    StoreEvents::PurchaseSucceeded.Subscribe(Forever, OnPurchaseSucceeded);
    StoreEvents::PurchaseFailed.Subscribe(Forever, OnPurchaseFailed);
}

void IAPAnalyticsModule::OnPurchaseStarted(const StoreProduct& product) {
    Analytics::CustomEvent(ANALYTICS_PURCHASE_INITIATED_EVENT_ID, Json::Object({
                                                                      {"levels_completed", LevelsCompleted()},
                                                                      {"product_id", product.Id},
                                                                      {"currency", product.CurrencyCode},
                                                                      {"price", product.Price},
                                                                  }));
}

void IAPAnalyticsModule::OnPurchaseSucceeded(const StoreProduct& product) {
    SendFinished(product, true, std::nullopt);
}

void IAPAnalyticsModule::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
    SendFinished(product, false, reason);
}

// A success has no reason and reports NO_ERROR in its place, so the field is filled either way.
// The transaction id is sent as null in both cases.
void IAPAnalyticsModule::SendFinished(const StoreProduct& product, bool success,
                                      std::optional<PurchaseFailureReason> reason) {
    Analytics::CustomEvent(ANALYTICS_PURCHASE_FINISHED_EVENT_ID,
                           Json::Object({
                               {"iap_status", success},
                               {"transaction_id", Json()},
                               {"fail_reason", reason ? std::string(EnumName(*reason)) : std::string(NO_ERROR)},
                               {"levels_completed", LevelsCompleted()},
                               {"product_id", product.Id},
                               {"currency", product.CurrencyCode},
                               {"price", product.Price},
                           }));
}

void IAPAnalyticsModule::SendAttributionEvents(const StoreProduct& product) {
    const SegmentationState& segmentation = PfdSaveGame::Get<SegmentationState>();
    AnalyticsState& analytics = PfdSaveGame::Get<AnalyticsState>();
    // The comparison is "at least", so a player who already has five purchases but no recorded
    // event still gets it. At two purchases nothing is sent, and once the flag is set it is not
    // sent again.
    if (segmentation.NumberOfIapPurchased >= ThirdPurchase && !analytics.AttributionPurchasesThresholdEventSent) {
        // With no token the flag stays unset, so a later purchase tries again once a token is
        // configured.
        if (const std::string token = GetPurchaseEventToken(); !token.empty()) {
            Nimbra::Analytics().TrackAttributionEvent(token);
            analytics.AttributionPurchasesThresholdEventSent = true;
            // Marks the state as changed so that the flag is saved; if it were lost, the event
            // would go out again in a later session.
            PfdSaveGame::SetDirty<AnalyticsState>();
        }
    }
    const OrderedMap<std::string, std::string> skuTokens = GetSkuTokens();
    // Unlike the threshold event this has no flag, so it goes out at each call for a product that
    // has a token.
    if (const auto token = skuTokens.find(product.Id); token != skuTokens.end())
        Nimbra::Analytics().TrackAttributionEvent(token->second);
}

std::string IAPAnalyticsModule::GetPurchaseEventToken() {
    return PlatformTokens()["ThirdPurchase"].StringOr();
}

OrderedMap<std::string, std::string> IAPAnalyticsModule::GetSkuTokens() {
    OrderedMap<std::string, std::string> tokens;
    const Json& products = PlatformTokens()["Products"];
    if (!products.IsObject()) return tokens;
    static const std::string prefix = StoreSettings::Load().ProductPrefix;
    // The settings list the products by short name, while the store's ids carry the prefix. With
    // the prefix "shop." the name "pack" becomes "shop.pack", which is what the lookup by product
    // id needs.
    for (const JsonMember& member : products.Members()) tokens[prefix + member.Name] = member.Value.StringOr();
    return tokens;
}

} // namespace pitfold
