#pragma once

#include "game/framework/IPopupManager.h"

namespace pitfold {

/// Keeps what the home checks ask the pop-up manager for, and shows nothing unless a test runs a request's callback.
class AskedPopups final : public IPopupManager {
public:
    Task<> OnHomeAsync() override { return {}; }
    Task<> RegisterRequest(AutoPopupRequest request) override {
        Asked.push_back(std::move(request));
        return {};
    }
    void Clear() override { Asked.clear(); }

    /// The trigger types asked for by that source.
    std::vector<TriggerType> TypesFrom(const TriggerSource& source) const {
        std::vector<TriggerType> types;
        for (const AutoPopupRequest& request : Asked)
            if (request.TriggerEvent == source) types.push_back(request.TriggerType);
        return types;
    }

    std::vector<AutoPopupRequest> Asked;
};

} // namespace pitfold
