/*
 * Declares a service that asks for consents through registered providers, and the settings that
 * place the tracking popup before or after the ads tailoring consent. Callers register providers,
 * initialize with a config, then query a status, reopen consent management or subscribe to the
 * events for changes.
 */
#pragma once

#include "core/data/Fields.h"
#include "core/object/Event.h"
#include "platform/services/IConsentProvider.h"

namespace pitfold {

// The values 0 and 10 are not consecutive, so they cannot serve as indexes. The names are listed
// again by hand below.
enum class AttPopupTiming { BeforeAdsTailoringConsent = 0, AfterAdsTailoringConsent = 10 };
ENUM_NAMES(AttPopupTiming, BeforeAdsTailoringConsent, AfterAdsTailoringConsent)

struct PrivacyConfig {
    struct TrackingSettings {
        void Describe(Fields& fields);

        std::string PopupMessage;
        AttPopupTiming ShowPopupTiming = AttPopupTiming::AfterAdsTailoringConsent;
        bool ShowPopupIfAdsTailoringConsentWasDeclined = false;
    };

    static constexpr const char* ConfigId = "tarvo-privacy-config";
    void Describe(Fields& fields);

    // A default-constructed config has the service on and the popup after the ads tailoring
    // consent, but not after a refusal.
    bool EnablePrivacyService = true;
    TrackingSettings AppTrackingTransparencySettings;
};

/// Asks for the consents in their order, and answers for the kinds that no provider covers.
class PrivacyService : public Object {
public:
    static PrivacyService& Instance();

    /// For each kind, the first provider that supports it counts.
    void RegisterProvider(std::shared_ptr<IConsentProvider> provider);
    // The config is taken by value, so the caller's object need not outlive the task.
    Task<> Initialize(PrivacyConfig config);
    bool IsInitialized() const { return _isInitialized; }

    Task<> RequestAllConsents();
    /// Granted, where nobody has to be asked.
    ConsentStatus GetConsentStatus(ConsentKind kind) const;
    bool RegionRequiresConsentManagement(ConsentKind kind) const;
    Task<> ShowConsentManagement(ConsentKind kind);

    Event<ConsentKind, ConsentStatus> ConsentStatusChanged;
    Event<> Initialized;

private:
    std::shared_ptr<IConsentProvider> ProviderFor(ConsentKind kind) const;
    Task<> AskFor(ConsentKind kind);
    Task<> AskForTrackingIfNeeded(AttPopupTiming timing);

    // Ownership is shared: a provider lives at least as long as its entry here.
    std::vector<std::shared_ptr<IConsentProvider>> _providers;
    PrivacyConfig _config;
    bool _wasTrackingAsked = false;
    bool _isInitialized = false;
};

class PrivacyInformation {
public:
    static bool IsPlayerInDataProtectedRegion();
    static bool UserGaveTrackingConsent();
};

} // namespace pitfold
