#pragma once

#include "core/async/Task.h"
#include "core/object/Ref.h"

namespace pitfold {

class LevelContentBlockingScreen;

/// Covers the game while scenes and data load.
class ILoadingView {
public:
    /// The view in use; null while nothing is covered.
    static inline std::shared_ptr<ILoadingView> Current;

    virtual ~ILoadingView() = default;

    virtual Task<> Show() = 0;
    virtual Task<> Hide() = 0;
    virtual void SetMessage(const std::string& message) {}
    /// From 0 to 1.
    virtual void SetProgress(float value) {}
    /// Shows the blocking download screen of whichever loaded scene has one; empty if none has.
    virtual Ref<LevelContentBlockingScreen> ShowContentDownloadPopup();
};

} // namespace pitfold
