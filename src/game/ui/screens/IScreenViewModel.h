#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// What a screen shows, handed to it when it is opened.
class IScreenViewModel {
public:
    virtual ~IScreenViewModel() = default;

    Action OnOpen;
    Action OnClose;
};

} // namespace pitfold
