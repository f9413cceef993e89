#pragma once

#include "core/async/Task.h"
#include "core/data/Enum.h"

namespace pitfold {

enum class ConsentKind { TermsAndConditions, Tracking, AboveRequiredAge, AdsTailoring };
ENUM_NAMES(ConsentKind, TermsAndConditions, Tracking, AboveRequiredAge, AdsTailoring)

enum class ConsentStatus { NotDetermined, Denied, Restricted, Granted };
ENUM_NAMES(ConsentStatus, NotDetermined, Denied, Restricted, Granted)

/// A consent service, with its own dialogs and its own memory of the answers.
class IConsentProvider {
public:
    virtual ~IConsentProvider() = default;

    virtual std::vector<ConsentKind> SupportedConsents() const = 0;
    virtual Task<> Initialize() = 0;
    virtual bool IsConsentApplicable(ConsentKind kind) const = 0;
    /// Ends at once when the player has answered before.
    virtual Task<> AskForConsent(ConsentKind kind) = 0;
    virtual ConsentStatus GetConsentStatus(ConsentKind kind) const = 0;
    virtual bool IsConsentManagementAvailable(ConsentKind kind) const = 0;
    /// The new status, or nothing when the player left it alone.
    virtual Task<std::optional<ConsentStatus>> OpenConsentManagement(ConsentKind kind) = 0;
};

} // namespace pitfold
