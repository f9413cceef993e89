#include "platform/store/LocalStore.h"

#include "core/Log.h"
#include "core/text/Guid.h"
#include "engine/assets/Assets.h"
#include "platform/device/Device.h"
#include "platform/hosted/HostedClient.h"
#include "platform/http/HttpTransport.h"

namespace pitfold {
namespace {

constexpr double TimeoutSeconds = 20;

/// The answer of one of the store's routes of the local services; nothing when there is none, or a refusal, whose code
/// goes into `refusal` when one is given.
Task<std::optional<Json>> Ask(std::string operation, Json body, std::string* refusal = nullptr) {
    HttpRequestMessage request{.Method = "POST", .Url = std::string(ServicesOrigin) + "/store/v1/" + operation};
    request.Content = body.Dump();
    request.Timeout = TimeSpan::FromSeconds(TimeoutSeconds);
    request.Headers.Add("Content-Type", "application/json");
    request.Headers.Add("Authorization", "Bearer " + HostedClient::Context().ClientSessionTicket);
    try {
        const HttpResponseMessage response = co_await HttpTransport::Send(std::move(request));
        if (response.IsSuccessStatusCode()) co_return Json::Parse(response.Content);
        Log::Warning("[Store] {} was refused: {}", operation, response.ToString());
        if (refusal && response.StatusCode == 409) {
            const std::optional<Json> reason = Json::TryParse(response.Content);
            if (reason && reason->IsObject()) *refusal = (*reason)["Code"].StringOr();
        }
    } catch (const std::exception& error) {
        Log::Warning("[Store] {} failed: {}", operation, error.what());
    }
    co_return std::nullopt;
}

/// When the services took a pending order, if they say so in a form that reads.
std::optional<DateTime> BoughtAt(const Json& order) {
    const std::string text = order["Bought"].StringOr();
    if (text.empty()) return std::nullopt;
    const std::optional<DateTime> bought = DateTime::TryParseUtc(text);
    if (!bought) Log::Warning("[Store] The time of the order {} does not read: {}", order["OrderId"].StringOr(), text);
    return bought;
}

} // namespace

StoreSettings StoreSettings::Load() {
    return FromJson<StoreSettings>(Assets::ReadJson("config/store"));
}

void StoreSettings::Describe(Fields& fields) {
    fields("ProductPrefix", ProductPrefix);
    fields("CurrencyCode", CurrencyCode);
    fields("CurrencySymbol", CurrencySymbol);
    fields("Prices", Prices);
}

LocalStore::LocalStore(StoreSettings settings, ConfirmHandler confirm)
    : _settings(std::move(settings)), _confirm(std::move(confirm)) {}

void LocalStore::Initialize(std::vector<std::string> productIds, DeliveryHandler deliver) {
    _deliver = std::move(deliver);
    for (const std::string& id : productIds) {
        if (!id.starts_with(_settings.ProductPrefix)) continue;
        const auto price = _settings.Prices.find(id.substr(_settings.ProductPrefix.size()));
        if (price == _settings.Prices.end()) {
            Log::Warning("[Store] {} has no price, so it is not sold.", id);
            continue;
        }
        _products[id] = {
            .Id = id,
            .Price = price->second,
            .CurrencyCode = _settings.CurrencyCode,
            .LocalizedTitle = id.substr(_settings.ProductPrefix.size()),
            .LocalizedPriceString = fmt::format("{}{:.2f}", _settings.CurrencySymbol, price->second),
        };
    }
    if (!std::exchange(_isReady, true)) Ready.Raise();
    DeliverPending();
}

std::optional<StoreProduct> LocalStore::GetProduct(const std::string& productId) const {
    const auto found = _products.find(productId);
    if (found == _products.end()) return std::nullopt;
    return found->second;
}

bool LocalStore::IsAvailable(const std::string& productId) const {
    return _isReady && !_isPurchasing && _products.contains(productId) && HostedClient::IsClientLoggedIn();
}

bool LocalStore::Fail(const StoreProduct& product, PurchaseFailureReason reason) {
    Log::Info("[Store] The purchase of {} ended: {}", product.Id, EnumName(reason));
    StoreEvents::PurchaseFailed.Raise(product, reason);
    return false;
}

Task<bool> LocalStore::Buy(std::string productId, std::string source) {
    const StoreProduct product = GetProduct(productId).value_or(StoreProduct{.Id = productId});
    StoreEvents::PurchaseStarted.Raise(product);
    Log::Info("[Store] Buying {} from {}", productId, source);
    if (_isPurchasing) co_return Fail(product, PurchaseFailureReason::ExistingPurchasePending);
    if (!_isReady || !_products.contains(productId)) co_return Fail(product, PurchaseFailureReason::ProductUnavailable);
    if (!HostedClient::IsClientLoggedIn()) co_return Fail(product, PurchaseFailureReason::PurchasingUnavailable);

    _isPurchasing = true;
    struct EndPurchase {
        bool& Flag;
        ~EndPurchase() { Flag = false; }
    } const ending{_isPurchasing};

    if (!co_await _confirm(product)) co_return Fail(product, PurchaseFailureReason::PlayerCancelled);
    // The order id is ours, so that a request sent again after a lost answer records one purchase, not two.
    const std::string orderId = Guid::NewGuid().ToString();
    // The services hold an order left undelivered for the device that made it, so that no other pays it too.
    const Json order = Json::Object({{"OrderId", orderId}, {"ProductId", productId}, {"DeviceId", Device::UniqueId()}});
    // Only an answer that names this order says that the store took it; anything else pays nothing.
    std::string refusal;
    const std::optional<Json> taken = co_await Ask("Purchase", order, &refusal);
    // Nothing was paid, and the player is told why rather than to try again.
    if (!taken && refusal == "AlreadyOwned") co_return Fail(product, PurchaseFailureReason::AlreadyOwned);
    if (!taken || (*taken)["OrderId"].StringOr() != orderId) {
        if (taken) Log::Warning("[Store] The answer to the purchase {} does not name it: {}", orderId, taken->Dump());
        co_return Fail(product, PurchaseFailureReason::PurchasingUnavailable);
    }
    if (!co_await Deliver(product, orderId)) co_return false;
    StoreEvents::PurchaseSucceeded.Raise(product);
    co_return true;
}

Task<bool> LocalStore::Deliver(StoreProduct product, std::string orderId, std::optional<DateTime> boughtAt) {
    // Once paid for, the purchase stays on the services' books until delivered: a failure here is paid at the next
    // start, never twice.
    if (_deliver) {
        try {
            co_await _deliver(product, orderId, boughtAt);
        } catch (const std::exception& error) {
            Log::Error("[Store] The purchase {} of {} could not be delivered: {}", orderId, product.Id, error.what());
            co_return Fail(product, PurchaseFailureReason::Unknown);
        }
    }
    co_await Ask("Deliver", Json::Object({{"OrderId", orderId}}));
    co_return true;
}

Task<> LocalStore::DeliverPending() {
    if (!HostedClient::IsClientLoggedIn() || std::exchange(_isDeliveringPending, true)) co_return;
    struct EndDelivering {
        bool& Flag;
        ~EndDelivering() { Flag = false; }
    } const ending{_isDeliveringPending};

    const std::optional<Json> pending = co_await Ask("Pending", Json::Object({{"DeviceId", Device::UniqueId()}}));
    if (!pending) co_return;
    ReportNoAds((*pending)["NoAds"].BoolOr(false));
    const Json& orders = (*pending)["Orders"];
    if (!orders.IsArray()) co_return;
    for (const Json& order : orders.Items()) {
        const std::string id = order["ProductId"].StringOr();
        StoreProduct product = GetProduct(id).value_or(StoreProduct{.Id = id, .CurrencyCode = _settings.CurrencyCode});
        Log::Info("[Store] Delivering {} of {}, left from before.", order["OrderId"].StringOr(), id);
        if (co_await Deliver(product, order["OrderId"].StringOr(), BoughtAt(order)))
            StoreEvents::PendingPurchaseSucceeded.Raise(product);
    }
}

void LocalStore::ReportNoAds(bool ownsNoAds) {
    if (_ownsNoAds == ownsNoAds) return;
    _ownsNoAds = ownsNoAds;
    NoAdsReported.Raise(ownsNoAds);
}

} // namespace pitfold
