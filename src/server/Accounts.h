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

} // namespace pitfold::server::Accounts
