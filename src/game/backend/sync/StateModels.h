/*
 * Holds the messages exchanged with the backend when states are synchronised. A
 * GetStateChangesRequest sends the hashes of the local states; its response names the states to
 * upload and carries those to download. A SetPlayerStateRequest uploads states whole or as
 * patches. Both requests share the identity and revisions of StateRequest.
 */
#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// What the backend does when this device is behind the stored states.
enum class StateConflictResolutionPolicy { Ignore = 1, Flag = 2, Download = 3, ForceUpload = 4 };
ENUM_NAMES(StateConflictResolutionPolicy, Ignore, Flag, Download, ForceUpload)

struct StateKey {
    std::string Name;

    void Describe(Fields& fields);
};

struct ClientLocalStateInfo {
    // The type is qualified because the member takes its name, which hides the type inside the
    // struct.
    pitfold::StateKey StateKey;
    std::string Hash;

    void Describe(Fields& fields);
};
using StateDescriptor = ClientLocalStateInfo;

/// Who is asking about states, and from which revisions.
struct StateRequest {
    std::string UserId;
    std::string DeviceId;
    int64_t SessionEpoch = 0;
    int64_t ClientStatesRevision = 0;
    int64_t AdminStatesRevision = 0;

    void Describe(Fields& fields);
};

struct GetStateChangesRequest : StateRequest {
    std::vector<ClientLocalStateInfo> LocalStates;
    // A value-initialised policy would be 0, which is none of the enumerators, so a default is
    // named.
    StateConflictResolutionPolicy ConflictResolutionPolicy = StateConflictResolutionPolicy::Flag;

    void Describe(Fields& fields);
};

struct StatesInfo {
    int64_t ClientStatesRevision = 0;
    int64_t AdminStatesRevision = 0;
    std::vector<StateDescriptor> States;

    void Describe(Fields& fields);
};

struct StateDownload {
    pitfold::StateKey StateKey;
    pitfold::Json Json;
    std::string Hash;

    void Describe(Fields& fields);
};

struct GetStateChangesResponse {
    std::optional<pitfold::StatesInfo> StatesInfo;
    std::vector<StateKey> Upload;
    std::vector<StateDownload> Download;
    bool ConflictResolutionNeeded = false;

    void Describe(Fields& fields);
};

struct UploadState {
    pitfold::StateKey StateKey;
    pitfold::Json Json;

    void Describe(Fields& fields);
};

/// One RFC 6902 operation. A value of JSON null is still a value.
struct JsonPatchOp {
    std::string Op;
    std::string Path;
    std::optional<Json> Value;
    std::optional<std::string> From;

    // Values compare by Json's own equality, for which 1 and 1.0 are the same.
    bool operator==(const JsonPatchOp&) const = default;
};
// JsonPatchOp has no Describe; ReadValue and WriteValue give its JSON form.
PITFOLD_DECLARE_VALUE(JsonPatchOp);

struct PatchUploadState {
    pitfold::StateKey StateKey;
    // Kept in the order of application, since later paths may count on earlier changes to an
    // array.
    std::vector<JsonPatchOp> Ops;

    void Describe(Fields& fields);
};

struct SetPlayerStateRequest : StateRequest {
    std::vector<UploadState> Uploads;
    std::optional<std::vector<PatchUploadState>> Patches;

    void Describe(Fields& fields);
};

struct SetPlayerStateResponse {
    std::optional<pitfold::StatesInfo> StatesInfo;

    void Describe(Fields& fields);
};

/// Each server state's upload form, by its key.
using SerializedStatesMap = OrderedMap<std::string, Json>;

} // namespace pitfold
