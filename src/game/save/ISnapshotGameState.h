#pragma once

#include "core/data/Json.h"

#include <functional>

namespace pitfold {

/// A server state whose form on the backend differs from its saved form.
class ISnapshotGameState {
public:
    virtual ~ISnapshotGameState() = default;

    /// The object to hash and upload, without local-only members. Nothing leaves the state out of this sync.
    virtual std::optional<Json> CreateServerSnapshot() = 0;
    /// Takes in a downloaded document. Throwing fails the sync.
    virtual void ProcessServerSnapshot(const std::string& json) = 0;
    /// Takes in a downloaded document that the player chose over this device's own progress: a state that folds what
    /// it holds into what comes down keeps none of it here, since the rest of the player's states come down whole.
    virtual void TakeServerSnapshotWhole(const std::string& json) { ProcessServerSnapshot(json); }
    /// Takes in a downloaded document over a state that holds nothing the services lack: all this device played of it
    /// went up, so what the copy syncs is the truth, the marks of what was paid as the copy has them. A copy without a
    /// window paid here is one that another device kept over this device's progress, and that window's goods went with
    /// this device's wallet. What stays on the device alone and is no part of the copy (the entries set aside here)
    /// stays, as in an ordinary exchange.
    virtual void TakeServerSnapshotOverWhatWasSent(const std::string& json) { ProcessServerSnapshot(json); }
    /// Told, once an exchange is over, of the document that the services now hold of it: what this device sent and
    /// they took, or what came down.
    virtual void NoteTheServicesCopy(const Json& /*copy*/) {}
    /// Told, before an upload is sent, of the document that the services will hold once they take it, as
    /// `NoteTheServicesCopy` is after. What it returns puts back what it noted, for an upload the services refused.
    virtual std::function<void()> NoteTheServicesCopyToCome(const Json& copy) {
        NoteTheServicesCopy(copy);
        return {};
    }
};

} // namespace pitfold
