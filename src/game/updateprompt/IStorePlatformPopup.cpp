/*
 * Opens the address made by joining the store page setting and the application's identifier, with
 * no separator put between them.
 */
#include "game/updateprompt/IStorePlatformPopup.h"

#include "game/progression/ContentServer.h"
#include "platform/device/Browser.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

void AndroidStorePopup::OpenStore() {
    Browser::OpenUrl(ContentServer::Current().StorePageUrl + ApplicationInfo::ApplicationIdentifier());
}

} // namespace pitfold
