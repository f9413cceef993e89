/*
 * Runs a step and turns its outcome into telemetry.
 */
#include "game/startup/pipeline/IInitStep.h"

#include "core/Log.h"
#include "core/data/TypeRegistry.h"
#include "game/telemetry/InitializationTelemetry.h"

namespace pitfold {

std::string IInitStep::Name() const {
    // typeid on the dereferenced pointer gives the derived class, not IInitStep.
    return TypeName(typeid(*this));
}

Task<> IInitStep::TryExecuteAsync() {
    try {
        co_await ExecuteAsync();
        InitializationTelemetry::TrackStepSuccess(Name());
    } catch (const InitPipelineRestartRequestException&) {
        // Caught first because this type is also a std::exception, and the handler below would
        // swallow the restart.
        throw;
    } catch (const std::exception& error) {
        InitializationTelemetry::TrackStepFailure(Name(), error.what());
        Log::Exception(error, Name());
    }
}

} // namespace pitfold
