#include "game/backend/ConnectivityManager.h"

namespace pitfold {

/// Shows its node only while there is a connection.
class DisableOnNoConnection : public Component {
    void Start() override {
        if (const Ref<ConnectivityManager> monitor = ConnectivityManager::Instance())
            monitor->AddConnectivityListener(this,
                                             [this](bool connected, const std::string&) { SetActive(connected); });
        SetActive(ConnectivityManager::IsOnline());
    }
};

REGISTER_TYPE(DisableOnNoConnection);

} // namespace pitfold
