#include "server/Store.h"

#include "core/time/Clock.h"
#include "core/time/WeeklyWindows.h"
#include "server/Accounts.h"
#include "server/RemoteConfig.h"

namespace pitfold::server::Store {
namespace {

constexpr const char* CatalogueKey = "PLAYFAB_STORE_CATALOG_BUNDLES";
/// The item of a bundle that switches advertisements off.
constexpr const char* NoAdsItem = "No Ads";

/// An order waiting for delivery, with the services' time of its purchase: what the purchase limits of a week go by.
Json Order(const Json& row) {
    return Json::Object({{"OrderId", row["order_id"]}, {"ProductId", row["product"]}, {"Bought", row["bought"]}});
}

/// The weekly timed offer's levels: one of them sells in each week, however many of its windows the week holds.
constexpr const char* TimedOfferProduct = "special_offer_level_";
constexpr const char* TimedOfferKey = "TIMED_SPECIAL_OFFER_CONFIG";
/// The game's own schedule of the offer, where the remote value has none.
constexpr const char* TimedOfferSchedule = "6_8_48";

bool IsTimedOffer(std::string_view product) {
    return product.find(TimedOfferProduct) != std::string_view::npos;
}

/// The start of the latest window of the timed offer's schedule that began by `now`. The minimum date-time when the
/// schedule has none.
DateTime TimedOfferWindowStart(Database& db, const Json& remoteOverrides, DateTime now) {
    std::string schedule = TimedOfferSchedule;
    try {
        const Json config = RemoteConfig::Value(db, remoteOverrides, TimedOfferKey);
        const Json& given = config["StartDateAndDuration"];
        if (given.IsString() && !given.AsString().empty()) schedule = given.AsString();
    } catch (const std::exception&) {
        // The game falls back on its own schedule too.
    }
    const auto find = [&](DateTime at) {
        try {
            return WeeklyWindows::Find(schedule, at);
        } catch (const std::invalid_argument&) {
            return WeeklyWindows::Find(TimedOfferSchedule, at);
        }
    };
    DateTime latest = DateTime::MinValue();
    // Windows come back each week, so the latest start is among those of the last eight days.
    auto window = find(now.AddDays(-8));
    while (window.first != DateTime::MinValue() && window.first <= now && window.first > latest) {
        latest = window.first;
        window = find(std::max(window.second, window.first.AddMinutes(1)));
    }
    return latest;
}

/// The week that a purchase of the timed offer at `at` counts for, as the game counts it: the Monday of the calendar
/// week that holds the latest day of the window's weekday, two hours before its start (at midnight for a start before
/// two o'clock), that has come by `at`. A window of a week or longer so turns to the next week two hours before it
/// starts again, on the services as on the device. The minimum date-time when the schedule has no window.
DateTime TimedOfferWeek(Database& db, const Json& remoteOverrides, DateTime at) {
    const DateTime start = TimedOfferWindowStart(db, remoteOverrides, at);
    if (start == DateTime::MinValue()) return start;
    DateTime turn = start.Date() + TimeSpan(std::max(start.Hour() - 2, 0), start.Minute(), 0);
    while (turn.AddDays(7) <= at) turn = turn.AddDays(7);
    const int fromMonday = (int(turn.DayOfWeek()) + 6) % 7;
    return turn.Date().AddDays(-fromMonday);
}

} // namespace

Json Purchase(Call& call, const Json& remoteOverrides) {
    const std::string player = Accounts::OwnerOfTicket(call.Db, call.Bearer());
    const std::string order = RequiredText(call.Body, "OrderId");
    const std::string product = RequiredText(call.Body, "ProductId");
    const std::string device = Accounts::DeviceOfPlayer(call.Db, player, call.Body["DeviceId"]);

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
    // The weekly timed offer sells once a week on the services' clock, counted as the game counts it, whatever the
    // device's clock showed the game.
    if (IsTimedOffer(product)) {
        const DateTime now = Clock::UtcNow();
        const DateTime week = TimedOfferWeek(call.Db, remoteOverrides, now);
        if (week != DateTime::MinValue())
            for (const Json& row :
                 call.Db.Rows("SELECT bought FROM purchases WHERE player = ? AND instr(product, ?) > 0 AND bought >= ?",
                              {player, TimedOfferProduct, week.AddDays(-8).ToString("o")})) {
                const std::optional<DateTime> bought = DateTime::TryParseUtc(row["bought"].StringOr());
                if (bought && TimedOfferWeek(call.Db, remoteOverrides, *bought) == week)
                    throw Refusal(Status::Conflict, "AlreadyOwned", "This week's special offer has been bought already.");
            }
    }
    const bool noAds = (*bundle)["Content"].Contains(NoAdsItem);
    call.Db.Run("INSERT INTO purchases VALUES (?, ?, ?, ?, ?, NULL)", {order, player, product, noAds ? 1 : 0, NowText()});
    if (!device.empty())
        call.Db.Run("INSERT OR REPLACE INTO order_holds (order_id, device, since) VALUES (?, ?, ?)",
                    {order, device, Clock::UtcNow().ToUnixSeconds()});
    return Json::Object({{"OrderId", order}, {"ProductId", product}});
}

Json Pending(Call& call) {
    const std::string player = Accounts::OwnerOfTicket(call.Db, call.Bearer());
    const std::string device = Accounts::DeviceOfPlayer(call.Db, player, call.Body["DeviceId"]);
    const int64_t now = Clock::UtcNow().ToUnixSeconds();
    Json orders = Json::Array();
    for (const Json& row :
         call.Db.Rows("SELECT purchases.order_id AS order_id, product, bought, device AS holder, since FROM purchases "
                      "LEFT JOIN order_holds ON order_holds.order_id = purchases.order_id "
                      "WHERE player = ? AND delivered IS NULL ORDER BY bought, purchases.order_id",
                      {player})) {
        // An order is handed out to the device that bought it, or that it was last handed out to, until the hold
        // lapses: the device that paid it and could not say so yet is not followed by another that pays it again.
        const std::string holder = row["holder"].StringOr();
        if (!holder.empty() && holder != device && !Accounts::HoldHasLapsed(row["since"].Int64Or(0), now)) continue;
        if (!device.empty())
            call.Db.Run("INSERT OR REPLACE INTO order_holds (order_id, device, since) VALUES (?, ?, ?)",
                        {row["order_id"], device, now});
        orders.Add(Order(row));
    }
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
    call.Db.Run("DELETE FROM order_holds WHERE order_id = ?", {order});
    return Json::Object();
}

} // namespace pitfold::server::Store
