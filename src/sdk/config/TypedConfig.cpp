/*
 * Builds the shared `ConfigService` from the runtime catalogue and the registered patch sources,
 * then raises `Initialized`; `Deinitialize` shuts it down and drops it.
 */
#include "sdk/config/TypedConfig.h"

#include "engine/scene/FrameLoop.h"
#include "sdk/foundation/Extensions.h"

namespace pitfold {

Task<> TypedConfig::Initialize() {
    if (IsInitialized()) co_return;
    Service = std::make_shared<ConfigService>(std::make_shared<RuntimeCatalogProvider>(),
                                              Extensions<IPatchSource>::CreateAll());
    co_await Service->Initialize();
    FrameLoop::Quitting.Subscribe(Service, Deinitialize);
    Initialized.RaiseWithFailureText("Exception while invoking Config.Initialized");
}

void TypedConfig::Deinitialize() {
    // The service shuts down while `Service` still holds it; a repeated call finds null and does
    // nothing.
    if (Service) Service->Deinitialize();
    Service.reset();
}

void TypedConfig::RequestCatalogUpdate() {
    if (IsInitialized()) Service->RequestCatalogUpdate();
}

} // namespace pitfold
