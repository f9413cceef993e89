#pragma once

#include "core/data/Json.h"

namespace pitfold {

class ICustomerSupport {
public:
    virtual ~ICustomerSupport() = default;

    virtual bool IsInitialised() const = 0;
    virtual void Initialize() = 0;
    /// `metadata` is a JSON object, or null.
    virtual void ShowFAQs(Json metadata = {}) = 0;
};

/// Customer support through `HelpDesk`. It adds the SDK's versions and ids to the metadata.
class HelpDeskSupport : public ICustomerSupport {
public:
    bool IsInitialised() const override { return _isInitialised; }
    void Initialize() override { _isInitialised = true; }
    void ShowFAQs(Json metadata = {}) override;

private:
    bool _isInitialised = false;
};

} // namespace pitfold
