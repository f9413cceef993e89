#pragma once

namespace pitfold {

/// Opens the game's page in the store.
class IStorePlatformPopup {
public:
    virtual ~IStorePlatformPopup() = default;

    virtual void OpenStore() = 0;
};

/// Hands the page's address to the system.
class AndroidStorePopup final : public IStorePlatformPopup {
public:
    void OpenStore() override;
};

} // namespace pitfold
