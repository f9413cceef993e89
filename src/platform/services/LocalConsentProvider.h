#pragma once

#include "platform/services/IConsentProvider.h"

namespace pitfold {

/// Stands in for a consent service, and keeps the player's answers in the preferences. It has no dialog of its own:
/// consents apply only where a `Prompt` has been given.
class LocalConsentProvider : public IConsentProvider {
public:
    /// Asks the player; nothing when they give no answer.
    static inline std::function<Task<std::optional<ConsentStatus>>(ConsentKind)> Prompt;

    std::vector<ConsentKind> SupportedConsents() const override;
    Task<> Initialize() override { return {}; }
    bool IsConsentApplicable(ConsentKind kind) const override { return bool(Prompt); }
    Task<> AskForConsent(ConsentKind kind) override;
    ConsentStatus GetConsentStatus(ConsentKind kind) const override;
    bool IsConsentManagementAvailable(ConsentKind kind) const override { return kind == ConsentKind::AdsTailoring; }
    Task<std::optional<ConsentStatus>> OpenConsentManagement(ConsentKind kind) override;
};

} // namespace pitfold
