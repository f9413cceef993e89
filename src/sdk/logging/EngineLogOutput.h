/*
 * An `ILogOutput` whose `Initialize` runs on the main thread and whose `Push` runs on the logging
 * thread.
 */
#pragma once

#include "sdk/config/ConfigHandle.h"
#include "sdk/logging/ILogOutput.h"
#include "sdk/logging/LoggerConfig.h"

namespace pitfold {

/// Writes to the engine log.
class EngineLogOutput : public ILogOutput {
public:
    void Initialize() override;
    void Push(std::span<const LogMessage> messages) override;

private:
    std::shared_ptr<ConfigHandle<LoggerConfig>> _config;
    // Atomic, so that threads can share it without a lock.
    std::atomic<bool> _showsCategory = false;
};

} // namespace pitfold
