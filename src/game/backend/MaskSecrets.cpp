/*
 * Walks a JSON value recursively and blanks the members whose names end like a credential's.
 */
#include "game/backend/MaskSecrets.h"

#include "core/text/Text.h"

namespace pitfold {
namespace {

// Case does not matter: `SessionTicket` matches, `ticketCount` does not.
bool IsSecret(std::string_view name) {
    constexpr std::array Endings = {"ticket", "token", "AuthCode", "AndroidDeviceId", "IosDeviceId", "CustomId"};
    return std::ranges::any_of(Endings, [&](const char* ending) { return Text::EndsWithIgnoreCase(name, ending); });
}

} // namespace

Json MaskSecrets(Json value) {
    if (value.IsArray())
        for (Json& item : value.EditItems())
            item = MaskSecrets(std::move(item));
    if (value.IsObject())
        for (auto& [name, member] : value.EditMembers())
            member = IsSecret(name) ? "***" : MaskSecrets(std::move(member));
    return value;
}

} // namespace pitfold
