/*
 * Starts the SDK in two phases and passes on attribution events and user attributes, all through
 * one bridge object behind the static accessors of `Nimbra`. The first phase reads the settings,
 * starts logging, registers the services and then sets up privacy; exceptions in these steps are
 * logged and do not stop start-up. The second awaits the first, creates the ads and awaits the
 * remote configuration, whose failure becomes the outcome of its task. The task of each phase is
 * kept, so each phase runs at most once.
 */
#include "sdk/Nimbra.h"

#include "core/async/Wait.h"
#include "engine/scene/FrameLoop.h"
#include "platform/services/Attribution.h"
#include "platform/services/LocalConsentProvider.h"
#include "platform/services/MobileAnalytics.h"
#include "sdk/TarvoBridgeServices.h"
#include "sdk/ads/Adverts.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/analytics/AnalyticsHistory.h"
#include "sdk/analytics/SdkEvents.h"
#include "sdk/analytics/TarvoAnalytics.h"
#include "sdk/analytics/UserAttributes.h"
#include "sdk/config/TypedConfig.h"
#include "sdk/foundation/INetworkInformation.h"
#include "sdk/logging/StreamLoggerFactory.h"
#include "sdk/privacy/Identifiers.h"
#include "sdk/privacy/PrivacyService.h"
#include "sdk/remote/Config.h"
#include "sdk/support/ICustomerSupport.h"

namespace pitfold {
namespace {

constexpr double DeviceWatchSeconds = 2;

class MobileAnalyticsSink : public IAnalyticsSink {
public:
    void TrackEvent(const AnalyticsEvent& event) override {
        MobileAnalytics::Events.Add({event.EventName(), event.EventCategory, event.GetData()});
    }
};

class AttributionSink : public IAttributionSink {
public:
    void TrackAttributionEvent(const std::string& nameOrToken, const Json& parameters) override {
        // The empty middle value stands where the analytics sink passes a category, since
        // attribution events come without one.
        Attribution::Events.Add({nameOrToken, {}, parameters});
    }
};

/// Tracks an event each time that `read` gives another answer.
Task<> ReportChanges(std::string eventName, std::string property, bool (*read)()) {
    // The first reading is only the baseline and is not reported. A change that is undone between
    // two readings goes unnoticed. The loop has no end, so a caller must not await this task.
    for (bool last = read();;) {
        co_await WaitRealSeconds(DeviceWatchSeconds);
        if (read() == last) continue;
        last = !last;
        AnalyticsEventTracker::TrackEvent(
            std::make_shared<NamedEvent>(eventName, EventCategory::system_event, Json::Object({{property, last}})));
    }
}

class TarvoBridge : public Object, public INimbraInitialization, public INimbraAnalytics {
public:
    Task<> PreInitializeAsync() override { return RunOnce(_firstPhase, &TarvoBridge::RunFirstPhase); }
    bool IsPreInitializationCompleted() const override { return _isPreInitializationCompleted; }
    Task<> InitializeAsync() override { return RunOnce(_secondPhase, &TarvoBridge::RunSecondPhase); }
    bool IsInitialized() const override { return _secondPhase && _secondPhase.IsSucceeded(); }

    void TrackAttributionEvent(const std::string& nameOrToken, const Json& parameters) override {
        // The list comes back as a copy, so a service registered during the loop does not disturb
        // the iteration.
        for (const std::shared_ptr<IAttributionSink>& service : TarvoBridgeServices::AttributionServices())
            Log::Guarded([&] { service->TrackAttributionEvent(nameOrToken, parameters); });
    }

    void SetUserAttributes(const Json& attributes) override { UserAttributes::SetAttributes(attributes); }

    void StopLogging() {
        if (_loggerFactory) _loggerFactory->Shutdown();
    }

private:
    Task<> RunOnce(Task<>& phase, Task<> (TarvoBridge::*run)()) {
        // A listener may ask again while the phase is still in its first step, before there is a task to give.
        if (phase) return phase;
        // The task is stored before the phase starts, so a call from inside the phase gets this
        // task instead of starting a second run. A failed phase stays stored too: asking again
        // gives the same failure, not a retry.
        const CompletionSource<> ended;
        phase = ended.GetTask();
        Forward((this->*run)(), ended);
        return phase;
    }

    // Carries the outcome of a phase, success or exception, into the task already handed out. The
    // arguments are taken by value, so the coroutine still has them after `RunOnce` has returned.
    static Task<> Forward(Task<> task, CompletionSource<> to) {
        try {
            co_await task;
            to.SetResult();
        } catch (...) {
            to.SetError(std::current_exception());
        }
    }

    /// Start-up waits for this with no time limit, so it always completes.
    Task<> RunFirstPhase() {
        // The two try blocks are separate, so unreadable settings cost the logging but still let
        // the services and privacy start.
        try {
            co_await TypedConfig::Initialize();
            StartLogging();
        } catch (const std::exception& error) {
            Log::Exception(error, "Reading the SDK's configuration");
        }
        try {
            OnboardingSessionInfo::IsOnboardingSession();
            RegisterServices();
            co_await StartPrivacy();
        } catch (const std::exception& error) {
            Log::Exception(error, "Starting the SDK's services");
        }
        // Set before the event is raised, so that a listener that asks already gets true.
        _isPreInitializationCompleted = true;
        PreInitializationCompleted.Raise();
    }

    Task<> RunSecondPhase() {
        co_await PreInitializeAsync();
        // Left running beside the phase, because awaiting an endless loop would hold up start-up
        // here.
        ReportChanges("network_reachability_changed", "IsReachable",
                      [] { return INetworkInformation::Default()->IsNetworkReachable(); });
        if (!Nimbra::Adverts) {
            Nimbra::Adverts = CreateAdverts();
            if (Nimbra::Adverts) StartAdsInitialization();
        }
        // A failure here fails the phase, though ads made above stay in `Nimbra::Adverts`.
        co_await Config::Initialize();
    }

    /// Null, with the failure logged, when the SDK's settings could not be read: then no ad is ever available.
    static std::shared_ptr<Adverts> CreateAdverts() {
        try {
            return Adverts::CreateWithChosenProviders();
        } catch (const std::exception& error) {
            Log::Exception(error, "Creating the ads");
            return nullptr;
        }
    }

    /// Once the remote configuration is in, so that the waterfalls load what it says.
    static void StartAdsInitialization() {
        Config::OnInitialized(Forever, [] {
            // Read again when the callback runs, and held by a local pointer for the length of the
            // call. The task is dropped, so nothing here waits for the ads.
            if (const std::shared_ptr<Adverts> adverts = Nimbra::Adverts) (void)adverts->InitializeAsync();
        });
    }

    void StartLogging() {
        _loggerFactory = std::make_shared<StreamLoggerFactory>(TypedConfig::GetHandle<LoggerConfig>());
        LoggerFactory::SetInstance(_loggerFactory);
        _loggerFactory->Initialize();
    }

    static void RegisterServices() {
        TarvoBridgeServices::Register(std::make_shared<MobileAnalyticsSink>());
        TarvoBridgeServices::Register(std::make_shared<TarvoAnalytics>());
        TarvoBridgeServices::Register(std::make_shared<AttributionSink>());
        TarvoBridgeServices::Register(std::make_shared<HelpDeskSupport>());
        // Saved on pause because a mobile system may end a paused app without another call.
        FrameLoop::PauseChanged.Subscribe(Forever, [](bool isPaused) {
            if (isPaused) AnalyticsHistory::Instance().Save();
        });
    }

    static Task<> StartPrivacy() {
        PrivacyService& privacy = PrivacyService::Instance();
        const auto passOnConsent = [] {
            Identifiers::SetTrackingConsent(PrivacyInformation::UserGaveTrackingConsent());
        };
        privacy.RegisterProvider(std::make_shared<LocalConsentProvider>());
        // Subscribed before `Initialize`, so that a change during it is passed on; the direct call
        // at the end covers the case where nothing changed.
        privacy.ConsentStatusChanged.Subscribe(Forever, passOnConsent);
        co_await privacy.Initialize(TypedConfig::GetHandleOrDefaults<PrivacyConfig>()->Config());
        passOnConsent();
    }

    Task<> _firstPhase;
    Task<> _secondPhase;
    bool _isPreInitializationCompleted = false;
    std::shared_ptr<StreamLoggerFactory> _loggerFactory;
};

TarvoBridge& Bridge() {
    // Allocated and not deleted, so the bridge is still there for code that runs during static
    // destruction.
    static TarvoBridge& bridge = *new TarvoBridge;
    return bridge;
}

const FrameHook shutdownHook(FramePhase::Shutdown, [] { Bridge().StopLogging(); });

} // namespace

INimbraInitialization& Nimbra::Initialization() {
    return Bridge();
}
INimbraAnalytics& Nimbra::Analytics() {
    return Bridge();
}
IAdverts* Nimbra::Ads() {
    return Adverts.get();
}

} // namespace pitfold
