/*
 * Opens the help desk's FAQs with the SDK's versions and ids set on the caller's metadata, once
 * `Initialize` has been called.
 */
#include "sdk/support/ICustomerSupport.h"

#include "platform/services/HelpDesk.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/logging/SdkLog.h"
#include "sdk/privacy/Identifiers.h"
#include "sdk/remote/Config.h"

namespace pitfold {

void HelpDeskSupport::ShowFAQs(Json metadata) {
    if (!_isInitialised)
        return SdkLog("CustomerSupport")->LogError("Cannot show the FAQs: the help desk is not initialized.");
    metadata.Set("Nimbra Version", SdkInfo::GetModuleVersionString(SdkInfo::CoreModuleId));
    // Read at each call, so FAQs opened before the first segmentation carry an empty id.
    metadata.Set("Cohortex ID", Config::COHORTEX_ID.Value());
    metadata.Set("Engine Version", ApplicationInfo::EngineVersion());
    metadata.Set("Tarvo Games ID", Identifiers::TarvoGamesId());
    HelpDesk::Instance().ShowFAQs(metadata);
}

} // namespace pitfold
