#pragma once

#include "core/async/Task.h"
#include "core/data/Enum.h"
#include "core/object/Ref.h"

namespace pitfold {

class RectTransform;

enum class BannerPlacement { StartLevel };
ENUM_NAMES(BannerPlacement, StartLevel)

/// A feature's strip of advertisement for itself. `UIBannerManager` shows, in each place, the first one that is
/// willing.
class IBanner {
public:
    virtual ~IBanner() = default;
    /// Larger goes first.
    virtual int Priority() const = 0;
    virtual bool CanShow() const = 0;
    /// Whether it was shown.
    virtual Task<bool> ShowAsync(Ref<RectTransform> container) = 0;
    virtual Task<> HideAsync() = 0;
};

} // namespace pitfold
