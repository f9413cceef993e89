#include "server/Store.h"

#include "server/Accounts.h"
#include "server/RemoteConfig.h"

namespace pitfold::server::Store {
namespace {

constexpr const char* CatalogueKey = "PLAYFAB_STORE_CATALOG_BUNDLES";
/// The item of a bundle that switches advertisements off.
constexpr const char* NoAdsItem = "No Ads";

Json Order(const Json& row) {
    return Json::Object({{"OrderId", row["order_id"]}, {"ProductId", row["product"]}});
}

} // namespace

Json Purchase(Call& call, const Json& remoteOverrides) {
    const std::string player = Accounts::OwnerOfTicket(call.Db, call.Bearer());
    const std::string order = RequiredText(call.Body, "OrderId");
    const std::string product = RequiredText(call.Body, "ProductId");

    const Json known = call.Db.Row("SELECT player, product FROM purchases WHERE order_id = ?", {order});
    if (!known.IsNull()) {
        if (known["player"].AsString() != player || known["product"].AsString() != product)
            throw Refusal(Status::Conflict, "DuplicateTransaction", "That order is another purchase.");
        return Json::Object({{"OrderId", order}, {"ProductId", product}});
    }

    const Json catalogue = RemoteConfig::Value(call.Db, remoteOverrides, CatalogueKey);
    const Json* bundle = catalogue.Find(product);
    if (!bundle || !bundle->IsObject())
        throw Refusal(Status::NotFound, "ItemNotFound", "The store sells no such product.");
    // A pack that the catalogue sells once is sold once to each player, whatever the game shows.
    if ((*bundle)["CustomProperties"]["buyableOnlyOnce"].BoolOr(false) &&
        !call.Db.Row("SELECT 1 FROM purchases WHERE player = ? AND product = ? LIMIT 1", {player, product}).IsNull())
        throw Refusal(Status::Conflict, "AlreadyOwned", "That pack is sold only once.");
    const bool noAds = (*bundle)["Content"].Contains(NoAdsItem);
    call.Db.Run("INSERT INTO purchases VALUES (?, ?, ?, ?, ?, NULL)", {order, player, product, noAds ? 1 : 0, NowText()});
    return Json::Object({{"OrderId", order}, {"ProductId", product}});
}

Json Pending(Call& call) {
    const std::string player = Accounts::OwnerOfTicket(call.Db, call.Bearer());
    Json orders = Json::Array();
    for (const Json& row : call.Db.Rows(
             "SELECT order_id, product FROM purchases WHERE player = ? AND delivered IS NULL ORDER BY bought, order_id",
             {player}))
        orders.Add(Order(row));
    const bool noAds =
        !call.Db.Row("SELECT 1 FROM purchases WHERE player = ? AND no_ads = 1 LIMIT 1", {player}).IsNull();
    return Json::Object({{"Orders", orders}, {"NoAds", noAds}});
}

Json Deliver(Call& call) {
    const std::string player = Accounts::OwnerOfTicket(call.Db, call.Bearer());
    const std::string order = RequiredText(call.Body, "OrderId");
    // Another player's order is answered as an unknown one, so that nobody learns which orders exist.
    if (call.Db.Row("SELECT 1 FROM purchases WHERE order_id = ? AND player = ?", {order, player}).IsNull())
        throw Refusal(Status::NotFound, "ItemNotFound", "There is no such order.");
    call.Db.Run("UPDATE purchases SET delivered = coalesce(delivered, ?) WHERE order_id = ?", {NowText(), order});
    return Json::Object();
}

} // namespace pitfold::server::Store
