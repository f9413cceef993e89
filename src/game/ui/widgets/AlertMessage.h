#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// The toast.
class AlertMessage : public Component {
public:
    static Ref<AlertMessage> Instance();
    void ShowMessage(const std::string& message);
};

} // namespace pitfold
