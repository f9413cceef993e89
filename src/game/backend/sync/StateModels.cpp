/*
 * Ties the sync messages to their JSON form. Each Describe pairs JSON names with members; the
 * names are string literals, so renaming a member leaves the JSON as it was. Patch operations are
 * read and written by hand instead, which lets a value of null be told from no value.
 */
#include "game/backend/sync/StateModels.h"

namespace pitfold {

void ReadValue(Reader& reader, const Json& json, JsonPatchOp& value) {
    if (!json.IsObject()) reader.FailKind(json, "a patch operation");
    // Replaces the whole operation, so a Value or From left from earlier use is cleared.
    value = {.Op = json["op"].StringOr(), .Path = json["path"].StringOr()};
    // Tested by presence and not by kind, so an explicit null fills Value.
    if (json.Contains("value")) value.Value.emplace(json["value"]);
    if (json["from"].IsString()) value.From = json["from"].AsString();
}

Json WriteValue(Writer&, const JsonPatchOp& value) {
    Json json = Json::Object({{"op", value.Op}, {"path", value.Path}});
    if (value.Value) json.Set("value", *value.Value);
    if (value.From) json.Set("from", *value.From);
    return json;
}

void StateKey::Describe(Fields& fields) {
    fields("Name", Name);
}

void ClientLocalStateInfo::Describe(Fields& fields) {
    fields("StateKey", StateKey);
    fields("Hash", Hash);
}

void StateRequest::Describe(Fields& fields) {
    fields("UserId", UserId);
    fields("DeviceId", DeviceId);
    fields("SessionEpoch", SessionEpoch);
    fields("ClientStatesRevision", ClientStatesRevision);
    fields("AdminStatesRevision", AdminStatesRevision);
}

void GetStateChangesRequest::Describe(Fields& fields) {
    // Describe is not virtual and this one hides the base's, so without the call the user, device
    // and revisions would be missing from the message.
    StateRequest::Describe(fields);
    fields("LocalStates", LocalStates);
    // The JSON name has a Client prefix that the member lacks.
    fields("ClientConflictResolutionPolicy", ConflictResolutionPolicy, Mark::ByName);
}

void StatesInfo::Describe(Fields& fields) {
    fields("ClientStatesRevision", ClientStatesRevision);
    fields("AdminStatesRevision", AdminStatesRevision);
    fields("States", States);
}

void StateDownload::Describe(Fields& fields) {
    fields("StateKey", StateKey);
    fields("Json", Json);
    fields("Hash", Hash);
}

void GetStateChangesResponse::Describe(Fields& fields) {
    fields("StatesInfo", StatesInfo);
    fields("Upload", Upload);
    fields("Download", Download);
    fields("ConflictResolutionNeeded", ConflictResolutionNeeded);
}

void UploadState::Describe(Fields& fields) {
    fields("StateKey", StateKey);
    fields("Json", Json);
}

void PatchUploadState::Describe(Fields& fields) {
    fields("StateKey", StateKey);
    fields("Ops", Ops);
}

void SetPlayerStateRequest::Describe(Fields& fields) {
    StateRequest::Describe(fields);
    fields("Uploads", Uploads);
    fields("Patches", Patches, Mark::OmitNull);
}

void SetPlayerStateResponse::Describe(Fields& fields) {
    fields("StatesInfo", StatesInfo);
}

} // namespace pitfold
