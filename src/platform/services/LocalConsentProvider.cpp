/*
 * Puts consent questions to `Prompt` and stores the answers by name, one preference per kind.
 * `AskForConsent` asks only while none is stored; `OpenConsentManagement` asks regardless.
 */
#include "platform/services/LocalConsentProvider.h"

#include "platform/device/Preferences.h"

namespace pitfold {
namespace {

std::string KeyOf(ConsentKind kind) {
    return "consent_" + EnumName(kind);
}

Task<std::optional<ConsentStatus>> AskAndRemember(ConsentKind kind) {
    // `Prompt` must be set by now: calling an empty std::function throws.
    const std::optional<ConsentStatus> answer = co_await LocalConsentProvider::Prompt(kind);
    // No answer leaves the stored one as it was.
    if (answer) Preferences::SetString(KeyOf(kind), EnumName(*answer));
    co_return answer;
}

} // namespace

std::vector<ConsentKind> LocalConsentProvider::SupportedConsents() const {
    return {ConsentKind::TermsAndConditions, ConsentKind::AboveRequiredAge, ConsentKind::AdsTailoring};
}

Task<> LocalConsentProvider::AskForConsent(ConsentKind kind) {
    if (GetConsentStatus(kind) != ConsentStatus::NotDetermined) return {};
    return AskAndRemember(kind);
}

ConsentStatus LocalConsentProvider::GetConsentStatus(ConsentKind kind) const {
    // Text that names no status counts as undetermined, so renaming one makes the player be asked
    // again.
    return ParseEnum<ConsentStatus>(Preferences::GetString(KeyOf(kind))).value_or(ConsentStatus::NotDetermined);
}

Task<std::optional<ConsentStatus>> LocalConsentProvider::OpenConsentManagement(ConsentKind kind) {
    return AskAndRemember(kind);
}

} // namespace pitfold
