#pragma once

#include "core/async/Task.h"

namespace pitfold {

struct HttpResponseMessage;

/// The backend no longer accepts this session, and the player has been told. The game must start again.
class SessionInvalidatedException : public std::runtime_error {
public:
    SessionInvalidatedException() : runtime_error("The session is no longer valid.") {}
};

/// The session with the game's backend, as the state endpoints see it: they send its epoch, and check every answer
/// against it. The start-up opens it.
class IBackendSession {
public:
    virtual ~IBackendSession() = default;

    /// That of the open session. Throws when none is open.
    virtual int64_t Epoch() const = 0;
    /// For every answer of the state endpoints, or null. If it ends the session, the player is told, and then this
    /// fails with `SessionInvalidatedException`.
    virtual Task<> ValidateSession(std::shared_ptr<const HttpResponseMessage> response) = 0;
};

} // namespace pitfold
