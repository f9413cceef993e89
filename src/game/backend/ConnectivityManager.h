#pragma once

#include "engine/scene/Component.h"
#include "game/backend/IConnectivityManager.h"

namespace pitfold {

/// Whether there is a connection, and why.
using ConnectivityChangedEvent = Event<bool, std::string>;

/// Pings the services over and over, and tells the game whether they can be reached.
class ConnectivityManager : public Component, public IConnectivityManager {
public:
    enum class MessageType { Verbose, Warning, Error };

    static inline const std::string TemplateKey = "prefabs/ConnectivityManager";

    static Ref<ConnectivityManager> Instance() { return _instance; }

    bool IsConnected() const override { return _isConnected; }
    bool IsConnectedDebugToggle() const { return _isConnectedDebugToggle; }
    /// Only the editor can switch it off.
    void SetIsConnectedDebugToggle(bool value);

    void StartConnectionCheck();
    void StopConnectionCheck();
    SubscriptionId AddConnectivityListener(Owner owner, Callback listener) override;
    void RemoveConnectivityListener(Owner owner);

    bool PseudoinstantConnectivityTest(Callback callback = {}) override;
    /// One ping of its own, which changes no state.
    void CheckFirstConnexionWithCallback(std::function<void(bool success)> callback);
    void ToggleConnectivity(bool isConnected, const std::string& message);
    void PrintDebugMessage(std::string_view msg, MessageType msgType) const;

    void Describe(Fields& fields) override;

    bool printDebugMessages = false;
    bool StartOnAwake = true;
    std::string pingUrl;
    float pingInterval = 5;
    ConnectivityChangedEvent OnConnectivityChange;
    /// From `StartConnectionCheck` until the next ping ends.
    bool IsTestingConnectivity = false;

private:
    void OnCreate() override;
    Routine TestConnection();
    Routine WaitingConnectivityTest();
    Routine CheckOnce(std::function<void(bool)> callback);
    bool ReportOffline(const std::string& message, MessageType type, const Callback& callback);
    void SetIsConnected(bool connected, const std::string& reason);

    static inline Ref<ConnectivityManager> _instance;
    RoutineHandle _loop;
    std::vector<Callback> _pendingCallbacks;
    bool _pingInFlight = false;
    bool _isConnected = false;
    bool _firstSet = false;
    bool _isConnectedDebugToggle = true;
};

} // namespace pitfold
