/*
 * Makes `Open` and `Close` callable by name.
 */
#include "game/util/UIOpenCloseComponent.h"

#include "engine/scene/Handlers.h"

namespace pitfold {

REGISTER_HANDLER(UIOpenCloseComponent, Open);
REGISTER_HANDLER(UIOpenCloseComponent, Close);

} // namespace pitfold
