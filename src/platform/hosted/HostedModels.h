#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

/// The names travel on the wire, and the login code compares them as text.
enum class HostedErrorCode {
    Success = 0,
    Unknown = 1,
    ConnectionError = 2,
    JsonParseError = 3,
    InvalidParams = 100,
    InvalidTitleId,
    AccountNotFound,
    NotAuthenticated,
    InvalidSessionTicket,
    InvalidAuthenticationProof,
    LinkedAccountAlreadyClaimed,
    AccountAlreadyLinked,
    FunctionExecutionFailed,
    ServiceUnavailable,
    /// A team's name that another team has.
    NameNotAvailable = 1368,
};
ENUM_NAMES(HostedErrorCode, Success, Unknown, ConnectionError, JsonParseError, InvalidParams, InvalidTitleId,
           AccountNotFound, NotAuthenticated, InvalidSessionTicket, InvalidAuthenticationProof,
           LinkedAccountAlreadyClaimed, AccountAlreadyLinked, FunctionExecutionFailed, ServiceUnavailable,
           NameNotAvailable)

/// Why a call to the hosted service failed.
struct HostedError {
    HostedErrorCode Error = HostedErrorCode::Unknown;
    std::string ErrorMessage;
    OrderedMap<std::string, std::vector<std::string>> ErrorDetails;
    int HttpCode = 0;
    std::string ApiEndpoint;

    /// The endpoint, the message and a line for each detail.
    std::string GenerateErrorReport() const;
    void Describe(Fields& fields);
};

struct PlayerProfileViewConstraints {
    bool ShowCreated = false;
    bool ShowDisplayName = false;
    bool ShowLastLogin = false;
    bool ShowLocations = false;
    bool ShowOrigination = false;

    void Describe(Fields& fields);
};

/// What a login's answer should say about the account.
struct CombinedInfoRequest {
    bool GetPlayerProfile = false;
    bool GetTitleData = false;
    bool GetUserAccountInfo = false;
    bool GetUserReadOnlyData = false;
    std::vector<std::string> UserReadOnlyDataKeys;
    PlayerProfileViewConstraints ProfileConstraints;

    void Describe(Fields& fields);
};

/// The credentials that lead to an account; each is empty when there is none of its kind.
struct HostedAccountInfo {
    std::string AndroidDeviceId;
    std::string IosDeviceId;
    std::string CustomId;
    std::string GooglePlayGamesPlayerId;
    std::string GameCenterId;

    void Describe(Fields& fields);
};

struct HostedLocation {
    std::string CountryCode;

    void Describe(Fields& fields);
};

struct HostedPlayerProfile {
    std::string PlayerId;
    std::string DisplayName;
    std::string Origination;
    std::optional<DateTime> Created;
    std::optional<DateTime> LastLogin;
    /// Oldest first.
    std::vector<HostedLocation> Locations;

    void Describe(Fields& fields);
};

/// The answer to a `CombinedInfoRequest`. What was not asked for is absent.
struct CombinedInfoResult {
    std::optional<HostedPlayerProfile> PlayerProfile;
    std::optional<HostedAccountInfo> AccountInfo;
    std::optional<OrderedMap<std::string, std::string>> UserReadOnlyData;

    void Describe(Fields& fields);
};

struct HostedEntityKey {
    std::string Id;
    std::string Type;

    void Describe(Fields& fields);
};

struct HostedLoginResult {
    std::string PlayerId;
    std::string SessionTicket;
    std::string EntityToken;
    HostedEntityKey Entity;
    bool NewlyCreated = false;
    std::optional<CombinedInfoResult> InfoResultPayload;

    void Describe(Fields& fields);
};

/// A login with a device id or a custom id; the latter ignores the model and the system.
struct DeviceLoginRequest {
    std::string Id;
    std::string DeviceModel;
    std::string DeviceOs;
    bool CreateAccount = false;
    CombinedInfoRequest InfoRequestParameters;
    /// With `CreateAccount`, for a device whose account the services have lost: the id that its save belongs to.
    std::optional<std::string> PlayerId;

    void Describe(Fields& fields);
};

/// The local services take a code of the form "PLAYER:SECRET". Its first use fixes that player's secret.
struct PlayGamesLoginRequest {
    std::string ServerAuthCode;
    std::string EncryptedRequest;
    bool CreateAccount = false;
    CombinedInfoRequest InfoRequestParameters;

    void Describe(Fields& fields);
};

struct PlayGamesLinkRequest {
    std::string ServerAuthCode;
    bool ForceLink = false;

    void Describe(Fields& fields);
};

/// A platform's signed statement of who the player is.
struct GameCenterProof {
    std::string PlayerId;
    std::string PublicKeyUrl;
    std::string Salt;
    std::string Signature;
    std::string Timestamp;

    void Describe(Fields& fields);
};

struct GameCenterLoginRequest {
    GameCenterProof Proof;
    std::string EncryptedRequest;
    bool CreateAccount = false;
    CombinedInfoRequest InfoRequestParameters;

    void Describe(Fields& fields);
};

struct GameCenterLinkRequest {
    GameCenterProof Proof;
    bool ForceLink = false;

    void Describe(Fields& fields);
};

struct HostedLinkResult {
    void Describe(Fields&) {}
};

struct ExecuteFunctionRequest {
    HostedEntityKey Entity;
    std::string FunctionName;
    Json FunctionParameter;
    bool GeneratePlayStreamEvent = false;

    void Describe(Fields& fields);
};

struct ExecuteFunctionResult {
    std::string FunctionName;
    Json FunctionResult;
    int ExecutionTimeMilliseconds = 0;

    void Describe(Fields& fields);
};

/// The team chat's proof of who is reading.
struct ChatTokenResult {
    std::string AuthenticationToken;

    void Describe(Fields& fields);
};

} // namespace pitfold
