#pragma once

#include "core/async/Task.h"

namespace pitfold {

struct LoginAttemptResult;

/// Logs the player in to the hosted service. Failures come back as results.
class ILoginService {
public:
    static inline std::shared_ptr<ILoginService> Default;

    virtual ~ILoginService() = default;

    virtual bool IsLoggedIn() const = 0;
    /// Null before the first login has ended.
    virtual std::shared_ptr<LoginAttemptResult> LastLoginResult() const = 0;
    virtual int TotalLoginAttempts() const = 0;
    virtual void ResetLoginAttempts() = 0;
    /// Creates an account when there is none, or when told to.
    virtual Task<std::shared_ptr<LoginAttemptResult>> LoginOrCreate(bool forceCreateUser) = 0;
    virtual void Logout() = 0;
};

} // namespace pitfold
