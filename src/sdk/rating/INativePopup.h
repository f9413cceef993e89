#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// The store's own review prompt.
class INativePopup {
public:
    virtual ~INativePopup() = default;

    /// Runs as a routine of `caller`, and tells `callback` whether the review flow ran.
    virtual void Show(Ref<Component> caller, std::function<void(bool)> callback) = 0;
    virtual void Init(const std::string& appStoreId) = 0;
};

/// Through `StoreReview`, which needs no store id.
class AndroidNativePopup : public INativePopup {
public:
    void Show(Ref<Component> caller, std::function<void(bool)> callback) override;
    void Init(const std::string& appStoreId) override {}
};

} // namespace pitfold
