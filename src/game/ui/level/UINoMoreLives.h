#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

/// Offers a refill when no life is left.
class UINoMoreLives : public UIPopup {
public:

};

} // namespace pitfold
