#include "game/meta/events/soloevent/UISoloEventDebugTools.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/events/soloevent/SoloEventManager.h"

namespace pitfold {

REGISTER_TYPE(UISoloEventDebugTools);
REGISTER_HANDLER(UISoloEventDebugTools, PrintState);

void UISoloEventDebugTools::Describe(Fields& fields) {
    fields("infoLabel", infoLabel);
}

void UISoloEventDebugTools::PrintState() {
    if (const Ref<SoloEventManager> manager = SoloEventManager::Instance()) SoloEventLog::Log(manager->StateToStringFull());
}

} // namespace pitfold
