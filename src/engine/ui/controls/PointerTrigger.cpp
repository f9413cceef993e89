/*
 * Registers the type that hands pointer callbacks on as events.
 */
#include "engine/ui/controls/PointerTrigger.h"

namespace pitfold {

REGISTER_TYPE(PointerTrigger);

} // namespace pitfold
