#pragma once

#include "game/util/async/Timer.h"

namespace pitfold {

/// The countdown to the end of the week's window, on the chain offers' clock.
class ChainOffersTimer final : public Timer {
protected:
    DateTime GetCurrentDateTime() const override;
};

} // namespace pitfold
