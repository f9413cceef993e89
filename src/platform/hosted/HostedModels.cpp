/*
 * Lists, for each model of the hosted service, the fields that are converted to and from JSON, and
 * words an error for the log. HostedClient passes requests through ToJson and answers through
 * FromJson, and each Describe pairs a member with its key for them. The keys are what the service
 * sees, so renaming one changes the protocol, while a member left out of its list does not travel.
 */
#include "platform/hosted/HostedModels.h"

#include "core/text/Text.h"

namespace pitfold {

// With the endpoint "/hosted/v1/Login", the message "Refused" and a detail "Id" holding "short"
// and "taken", this gives "/hosted/v1/Login: Refused" and then the line "Id: short, taken".
// Without an endpoint it begins with the message.
std::string HostedError::GenerateErrorReport() const {
    std::string report = ApiEndpoint.empty() ? ErrorMessage : ApiEndpoint + ": " + ErrorMessage;
    for (const auto& [key, details] : ErrorDetails)
        report += fmt::format("\n{}: {}", key, Text::Join(", ", details));
    return report;
}

void HostedError::Describe(Fields& fields) {
    // Written as its name, such as "NameNotAvailable", not as 1368. These keys are not those of a
    // refusal from the service, where ReadRefusal looks for "Code" and "Reason".
    fields("Error", Error, Mark::ByName);
    fields("ErrorMessage", ErrorMessage);
    fields("ErrorDetails", ErrorDetails);
    fields("HttpCode", HttpCode);
    fields("ApiEndpoint", ApiEndpoint);
}

// Every switch starts as false, so a request has to turn on each part of the profile that it
// wants.
void PlayerProfileViewConstraints::Describe(Fields& fields) {
    fields("ShowCreated", ShowCreated);
    fields("ShowDisplayName", ShowDisplayName);
    fields("ShowLastLogin", ShowLastLogin);
    fields("ShowLocations", ShowLocations);
    fields("ShowOrigination", ShowOrigination);
}

void CombinedInfoRequest::Describe(Fields& fields) {
    fields("GetPlayerProfile", GetPlayerProfile);
    fields("GetTitleData", GetTitleData);
    fields("GetUserAccountInfo", GetUserAccountInfo);
    fields("GetUserReadOnlyData", GetUserReadOnlyData);
    fields("UserReadOnlyDataKeys", UserReadOnlyDataKeys);
    // A nested object: its switches matter for the profile that GetPlayerProfile asks for.
    fields("ProfileConstraints", ProfileConstraints);
}

// Plain strings, not optionals: a missing credential is an empty string, while a missing account
// section is an absent AccountInfo in CombinedInfoResult.
void HostedAccountInfo::Describe(Fields& fields) {
    fields("AndroidDeviceId", AndroidDeviceId);
    fields("IosDeviceId", IosDeviceId);
    fields("CustomId", CustomId);
    fields("GooglePlayGamesPlayerId", GooglePlayGamesPlayerId);
    fields("GameCenterId", GameCenterId);
}

void HostedLocation::Describe(Fields& fields) {
    fields("CountryCode", CountryCode);
}

void HostedPlayerProfile::Describe(Fields& fields) {
    fields("PlayerId", PlayerId);
    fields("DisplayName", DisplayName);
    fields("Origination", Origination);
    // Optional, so an unknown time stays apart from a real one.
    fields("Created", Created);
    fields("LastLogin", LastLogin);
    fields("Locations", Locations);
}

void CombinedInfoResult::Describe(Fields& fields) {
    // All three are optional, so that a section that was not requested differs from one that is
    // empty.
    fields("PlayerProfile", PlayerProfile);
    fields("AccountInfo", AccountInfo);
    fields("UserReadOnlyData", UserReadOnlyData);
}

void HostedEntityKey::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Type", Type);
}

void HostedLoginResult::Describe(Fields& fields) {
    fields("PlayerId", PlayerId);
    // Login turns down an answer in which this or PlayerId is empty; an empty EntityToken passes.
    fields("SessionTicket", SessionTicket);
    fields("EntityToken", EntityToken);
    fields("Entity", Entity);
    fields("NewlyCreated", NewlyCreated);
    fields("InfoResultPayload", InfoResultPayload);
}

// The title and the region are missing here because Login adds them to the finished JSON.
void DeviceLoginRequest::Describe(Fields& fields) {
    fields("Id", Id);
    fields("DeviceModel", DeviceModel);
    fields("DeviceOs", DeviceOs);
    fields("CreateAccount", CreateAccount);
    fields("InfoRequestParameters", InfoRequestParameters);
    // Left out of the JSON when unset, so that an ordinary login does not send a null id.
    fields("PlayerId", PlayerId, Mark::OmitNull);
}

void PlayGamesLoginRequest::Describe(Fields& fields) {
    fields("ServerAuthCode", ServerAuthCode);
    fields("EncryptedRequest", EncryptedRequest);
    fields("CreateAccount", CreateAccount);
    fields("InfoRequestParameters", InfoRequestParameters);
}

void PlayGamesLinkRequest::Describe(Fields& fields) {
    fields("ServerAuthCode", ServerAuthCode);
    fields("ForceLink", ForceLink);
}

// Travels as one nested "Proof" object, the same for a login and a link, which keeps its PlayerId
// apart from the fields around it.
void GameCenterProof::Describe(Fields& fields) {
    fields("PlayerId", PlayerId);
    fields("PublicKeyUrl", PublicKeyUrl);
    fields("Salt", Salt);
    fields("Signature", Signature);
    fields("Timestamp", Timestamp);
}

void GameCenterLoginRequest::Describe(Fields& fields) {
    fields("Proof", Proof);
    fields("EncryptedRequest", EncryptedRequest);
    fields("CreateAccount", CreateAccount);
    fields("InfoRequestParameters", InfoRequestParameters);
}

// Has no account or info fields, since a link goes out with the session ticket of a player who is
// already logged in.
void GameCenterLinkRequest::Describe(Fields& fields) {
    fields("Proof", Proof);
    fields("ForceLink", ForceLink);
}

void ExecuteFunctionRequest::Describe(Fields& fields) {
    // The entity travels in the body, and its token separately in the header. ExecuteFunction does
    // not fill this in from the context, so the caller sets it.
    fields("Entity", Entity);
    fields("FunctionName", FunctionName);
    // Raw JSON, as is FunctionResult in the answer: their shape is a matter between the caller and
    // the function.
    fields("FunctionParameter", FunctionParameter);
    fields("GeneratePlayStreamEvent", GeneratePlayStreamEvent);
}

void ExecuteFunctionResult::Describe(Fields& fields) {
    fields("FunctionName", FunctionName);
    fields("FunctionResult", FunctionResult);
    fields("ExecutionTimeMilliseconds", ExecutionTimeMilliseconds);
}

void ChatTokenResult::Describe(Fields& fields) {
    fields("AuthenticationToken", AuthenticationToken);
}

} // namespace pitfold
