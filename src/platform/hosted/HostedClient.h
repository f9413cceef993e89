#pragma once

#include "platform/hosted/HostedModels.h"

namespace pitfold {

/// Turns the hosted client's requests into text, and its answers back.
class IHostedSerializer {
public:
    virtual ~IHostedSerializer() = default;

    virtual std::string SerializeObject(const Json& value) = 0;
    virtual Json DeserializeObject(std::string_view text) = 0;
};

/// The client of the hosted game-backend service: logins, account links and function calls. Each call ends in exactly
/// one of its two callbacks, on the main thread, in a later frame.
class HostedClient {
public:
    template <class Result>
    using OnResult = std::function<void(const Result&)>;
    using OnError = std::function<void(const HostedError&)>;

    /// What the last successful login left behind.
    struct AuthenticationContext {
        std::string PlayerId;
        std::string ClientSessionTicket;
        std::string EntityToken;
        HostedEntityKey Entity;
    };

    static inline std::string TitleId;
    /// For administrative calls, of which the game makes none: it never leaves the device.
    static inline std::string DeveloperSecretKey;
    /// Plain compact JSON when unset.
    static inline std::shared_ptr<IHostedSerializer> Serializer;

    static const AuthenticationContext& Context();
    static bool IsClientLoggedIn();
    static void ForgetAllCredentials();

    static void LoginWithAndroidDeviceId(const DeviceLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                         OnError onError);
    static void LoginWithIosDeviceId(const DeviceLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                     OnError onError);
    static void LoginWithCustomId(const DeviceLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                  OnError onError);
    static void LoginWithPlayGames(const PlayGamesLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                   OnError onError);
    static void LoginWithGameCenter(const GameCenterLoginRequest& request, OnResult<HostedLoginResult> onResult,
                                    OnError onError);

    static void LinkPlayGamesAccount(const PlayGamesLinkRequest& request, OnResult<HostedLinkResult> onResult,
                                     OnError onError);
    static void LinkGameCenterAccount(const GameCenterLinkRequest& request, OnResult<HostedLinkResult> onResult,
                                      OnError onError);

    static void ExecuteFunction(const ExecuteFunctionRequest& request, OnResult<ExecuteFunctionResult> onResult,
                                OnError onError);
    /// Needs a login.
    static void GetChatToken(OnResult<ChatTokenResult> onResult, OnError onError);
};

} // namespace pitfold
