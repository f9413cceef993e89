/*
 * Routes each kind of consent to the provider that supports it and tells listeners about changes.
 * Providers are registered first, then `Initialize` starts them, and `RequestAllConsents` asks the
 * player in a fixed order. Status queries go through `ProviderFor` too, and a kind that no
 * provider handles counts as granted. The tracking popup has rules of its own, kept in
 * `AskForTrackingIfNeeded`, which both the request flow and the management screen use.
 */
#include "sdk/privacy/PrivacyService.h"

#include "sdk/logging/SdkLog.h"

namespace pitfold {

void PrivacyConfig::TrackingSettings::Describe(Fields& fields) {
    fields("PopupMessage", PopupMessage);
    fields("ShowPopupTiming", ShowPopupTiming);
    fields("ShowPopupIfAdsTailoringConsentWasDeclined", ShowPopupIfAdsTailoringConsentWasDeclined);
}

void PrivacyConfig::Describe(Fields& fields) {
    fields("EnablePrivacyService", EnablePrivacyService);
    fields("AppTrackingTransparencySettings", AppTrackingTransparencySettings);
}

PrivacyService& PrivacyService::Instance() {
    // Never deleted, so it can still be used while other statics are being destroyed.
    static PrivacyService& service = *new PrivacyService;
    return service;
}

void PrivacyService::RegisterProvider(std::shared_ptr<IConsentProvider> provider) {
    _providers.push_back(std::move(provider));
}

Task<> PrivacyService::Initialize(PrivacyConfig config) {
    _config = std::move(config);
    // Without providers nothing is asked, and every status reads as granted.
    if (!_config.EnablePrivacyService) _providers.clear();
    // Loops over a copy, because a provider registered during a `co_await` could reallocate
    // `_providers` and invalidate the loop. Such a latecomer is not initialized here.
    for (const std::shared_ptr<IConsentProvider>& provider : std::vector(_providers))
        co_await provider->Initialize();
    // Set before the event, so listeners find the service initialized.
    _isInitialized = true;
    Initialized.Raise();
}

std::shared_ptr<IConsentProvider> PrivacyService::ProviderFor(ConsentKind kind) const {
    // When several providers support a kind, the one registered first gets it.
    for (const std::shared_ptr<IConsentProvider>& provider : _providers)
        if (std::ranges::count(provider->SupportedConsents(), kind) > 0) return provider;
    return nullptr;
}

ConsentStatus PrivacyService::GetConsentStatus(ConsentKind kind) const {
    const std::shared_ptr<IConsentProvider> provider = ProviderFor(kind);
    return provider && provider->IsConsentApplicable(kind) ? provider->GetConsentStatus(kind) : ConsentStatus::Granted;
}

bool PrivacyService::RegionRequiresConsentManagement(ConsentKind kind) const {
    const std::shared_ptr<IConsentProvider> provider = ProviderFor(kind);
    return provider && provider->IsConsentApplicable(kind) && provider->IsConsentManagementAvailable(kind);
}

Task<> PrivacyService::RequestAllConsents() {
    // The tracking step stands on both sides of the ads question, and `ShowPopupTiming` settles
    // which one asks. If the first does, `_wasTrackingAsked` stops the second.
    co_await AskForTrackingIfNeeded(AttPopupTiming::BeforeAdsTailoringConsent);
    co_await AskFor(ConsentKind::TermsAndConditions);
    co_await AskFor(ConsentKind::AboveRequiredAge);
    co_await AskFor(ConsentKind::AdsTailoring);
    co_await AskForTrackingIfNeeded(AttPopupTiming::AfterAdsTailoringConsent);
}

Task<> PrivacyService::AskFor(ConsentKind kind) {
    const std::shared_ptr<IConsentProvider> provider = ProviderFor(kind);
    if (!provider || !provider->IsConsentApplicable(kind)) co_return;
    // Compared with the status after the question, so an unchanged answer raises no event.
    const ConsentStatus before = provider->GetConsentStatus(kind);
    co_await provider->AskForConsent(kind);
    const ConsentStatus after = provider->GetConsentStatus(kind);
    if (after != before) ConsentStatusChanged.Raise(kind, after);
}

Task<> PrivacyService::AskForTrackingIfNeeded(AttPopupTiming timing) {
    const PrivacyConfig::TrackingSettings& settings = _config.AppTrackingTransparencySettings;
    // A setting that compares greater than the current moment puts the popup off; an equal or
    // lower one lets it through.
    if (_wasTrackingAsked || settings.ShowPopupTiming > timing) co_return;
    if (timing == AttPopupTiming::AfterAdsTailoringConsent && !settings.ShowPopupIfAdsTailoringConsentWasDeclined) {
        const ConsentStatus tailoring = GetConsentStatus(ConsentKind::AdsTailoring);
        // A status of `NotDetermined` doesn't count as declined, so only the remaining ones hold
        // the popup back.
        if (tailoring != ConsentStatus::Granted && tailoring != ConsentStatus::NotDetermined) co_return;
    }
    co_await AskFor(ConsentKind::Tracking);
    // Set even when `AskFor` found no applicable provider, so tracking is not tried again in this
    // run.
    _wasTrackingAsked = true;
}

Task<> PrivacyService::ShowConsentManagement(ConsentKind kind) {
    const std::shared_ptr<ILogger> logger = SdkLog("Privacy");
    const std::shared_ptr<IConsentProvider> provider = ProviderFor(kind);
    // These two kinds are turned away first, whether or not a provider exists.
    if (kind == ConsentKind::TermsAndConditions || kind == ConsentKind::AboveRequiredAge)
        co_return logger->LogWarning(EnumName(kind) + " can't be managed after it was granted.");
    if (!provider) co_return logger->LogError("Cannot find any provider to obtain consent: " + EnumName(kind));
    if (!provider->IsConsentApplicable(kind))
        co_return logger->LogError("Cannot manage \"" + EnumName(kind) + "\" consent, not currently applicable");

    const std::optional<ConsentStatus> status = co_await provider->OpenConsentManagement(kind);
    // No status means nothing to report. Unlike in `AskFor`, a returned status is raised without
    // comparing it to the earlier one.
    if (status) ConsentStatusChanged.Raise(kind, *status);
    // A new ads choice may now allow a tracking popup that an earlier refusal held back.
    if (kind == ConsentKind::AdsTailoring) co_await AskForTrackingIfNeeded(AttPopupTiming::AfterAdsTailoringConsent);
}

bool PrivacyInformation::IsPlayerInDataProtectedRegion() {
    // False when no provider handles ads tailoring, which includes a disabled service after
    // `Initialize`.
    return PrivacyService::Instance().RegionRequiresConsentManagement(ConsentKind::AdsTailoring);
}

bool PrivacyInformation::UserGaveTrackingConsent() {
    // Reads the ads tailoring status, not `ConsentKind::Tracking`. It is therefore also true where
    // that consent doesn't apply.
    return PrivacyService::Instance().GetConsentStatus(ConsentKind::AdsTailoring) == ConsentStatus::Granted;
}

} // namespace pitfold
