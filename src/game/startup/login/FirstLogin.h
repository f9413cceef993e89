#pragma once

#include "core/object/Ref.h"

namespace pitfold {

class IFileSystem;

/// Whether this installation has ever completed a login. Until it has, the game cannot start offline.
class FirstLogin final : public Object {
public:
    /// The one that was made last.
    static inline Ref<FirstLogin> Instance;

    explicit FirstLogin(std::shared_ptr<IFileSystem> fileSystem);

    bool IsFirstLoginCompleted() const;
    void SetFirstLoginCompleted();
    void ResetFirstLoginCompleted();

private:
    std::shared_ptr<IFileSystem> _fileSystem;
};

} // namespace pitfold
