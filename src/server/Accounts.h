#pragma once

#include "server/Call.h"

/// Who the players are, and how they prove it.
namespace pitfold::server::Accounts {

struct LoginSecrets {
    std::string SessionTicket;
    std::string EntityToken;
};

/// Gives the new player's id. A device whose account these services do not know may ask for the id that its save
/// belongs to, so that the player goes on here; an id that is taken or malformed is refused.
std::string Create(Database& db, std::string_view origination, const std::string& wantedId = {});
/// The player's row; refuses an unknown id.
Json Get(Database& db, const std::string& player);
/// Also takes the player off the boards. Marking twice keeps the first date.
void MarkDeleted(Database& db, const std::string& player);

/// Only their hashes are kept, and only those of the last few logins.
LoginSecrets IssueSecrets(Database& db, const std::string& player);
/// These refuse a secret that nobody holds.
std::string OwnerOfTicket(Database& db, const std::string& ticket);
std::string OwnerOfEntityToken(Database& db, const std::string& token);
/// Refuses unless `claimed`, the id in a request, is `owner`, whom its secret proved.
void RequireSame(const std::string& owner, const std::string& claimed);
/// The device that a request names, which must be one of the player's; empty for a request that names none, as an
/// older game's. A player whose devices never opened a session of the synchronised states has none known, and the
/// name stands as it is.
std::string DeviceOfPlayer(Database& db, const std::string& player, const Json& device);

/// How long something owed to the player (a gift, an order still to deliver) that was handed out to one device is held
/// for that device alone: one that paid it and could not say so yet, being offline, comes back within it and says so;
/// one that vanished for good keeps it from the player's other devices no longer than this.
inline constexpr int64_t HeldForOneDeviceSeconds = 7 * 24 * 3600;
/// Whether a hold taken at `since` has lapsed at `now`, both in seconds since 1970. A clock put back as far as the
/// hold lets it lapse as well, so that nothing waits for good.
inline bool HoldHasLapsed(int64_t since, int64_t now) {
    return now - since >= HeldForOneDeviceSeconds || now - since <= -HeldForOneDeviceSeconds;
}

} // namespace pitfold::server::Accounts
