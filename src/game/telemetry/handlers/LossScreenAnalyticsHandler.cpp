/*
 * Keeps a record for each loss screen and turns the records into JSON. AddLossScreenAnalyticsData
 * puts an open record at the end of the list, purchases are added to it, and the first revive
 * closes it. Purchases are listened for only while the level is lost, which PlayedLevel reports
 * once SubscribeEvents has run.
 */
#include "game/telemetry/handlers/LossScreenAnalyticsHandler.h"

#include "game/telemetry/PlayedLevel.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

Json PurchaseInfoData::ToDictionary() const {
    // An empty list is written as an empty text and not as [], so these fields hold either a text
    // or an array.
    const auto listOrEmptyText = [](const std::vector<std::string>& list) {
        return list.empty() ? Json("") : ToJson(list);
    };
    return Json::Object({
        {"purchase_count", PurchaseProduct.size()},
        {"purchased_product", listOrEmptyText(PurchaseProduct)},
        {"price_usd", PurchaseProduct.empty() ? Json(0) : Json(PriceUsd)},
        {"placement", listOrEmptyText(Placement)},
    });
}

void LossScreenAnalyticsHandler::SubscribeEvents() {
    _subscribed.Begin();
    PlayedLevel::WatchLost(_subscribed.Current(), [this](bool lost) {
        if (!lost) return _lost.End();
        _lost.Begin();
        StoreEvents::PurchaseSucceeded.Subscribe(_lost.Current(), this,
                                                 &LossScreenAnalyticsHandler::OnPurchaseSucceeded);
    });
}

void LossScreenAnalyticsHandler::UnsubscribeEvents() {
    _subscribed.End();
    // The level may still be lost at this point, and with the watch ended no later change would
    // end this lifespan.
    _lost.End();
}

void LossScreenAnalyticsHandler::OnPurchaseSucceeded(const StoreProduct& product) {
    // Also guards back(), which must not be called on an empty list: the flag is set only after a
    // record is added and falls when the records are cleared.
    if (!_isLastRecordOpen) return;
    PurchaseInfoData& purchases = _records.back().PurchaseInfoData;
    purchases.PurchaseProduct.push_back(product.Id);
    purchases.PriceUsd += product.Price;
    purchases.Placement.emplace_back("eol_banner");
}

void LossScreenAnalyticsHandler::AddLossScreenAnalyticsData(std::string content) {
    // The id is taken from the size before the record is added, so ids run from 1 and start again
    // after a reset.
    _records.push_back({.LossScreenId = int(_records.size()) + 1, .Content = std::move(content)});
    _isLastRecordOpen = true;
}

void LossScreenAnalyticsHandler::IncreaseReviveCount(ReviveType reviveType) {
    // Reads the flag and closes the record in one step, so a second revive on the same screen is
    // ignored and a record holds at most one revive of either type.
    if (!std::exchange(_isLastRecordOpen, false)) return;
    ++(reviveType == ReviveType::Bomb ? _records.back().ReviveBomb : _records.back().ReviveTimer);
}

Json LossScreenAnalyticsHandler::GetLossScreenAnalytics() const {
    Json screens = Json::Array();
    for (const LossScreenAnalyticsData& record : _records) {
        screens.Add(Json::Object({
            {"loss_screen_id", record.LossScreenId},
            {"content", record.Content},
            {"revive_bomb", record.ReviveBomb},
            {"revive_timer", record.ReviveTimer},
            {"purchase_info", record.PurchaseInfoData.ToDictionary()},
        }));
    }
    return screens;
}

void LossScreenAnalyticsHandler::ResetAnalyticsSavedValues() {
    _records.clear();
    _isLastRecordOpen = false;
}

} // namespace pitfold
