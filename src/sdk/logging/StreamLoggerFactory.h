#pragma once

#include "sdk/config/ConfigHandle.h"
#include "sdk/logging/ILogOutput.h"
#include "sdk/logging/LoggerConfig.h"

namespace pitfold {

class FilteredLogStream;

/// The SDK's logging: filtered by level and category, and written on another thread.
class StreamLoggerFactory : public ILoggerFactory {
public:
    /// With one of every registered output.
    explicit StreamLoggerFactory(std::shared_ptr<ConfigHandle<LoggerConfig>> config);
    StreamLoggerFactory(std::shared_ptr<ConfigHandle<LoggerConfig>> config,
                        std::vector<std::shared_ptr<ILogOutput>> outputs);

    /// Messages wait until this has been called.
    void Initialize();
    /// Delivers what is on its way and ends the thread; later messages go straight to the engine log.
    void Shutdown();
    std::shared_ptr<ILogger> Create(std::string category) override;

private:
    std::shared_ptr<FilteredLogStream> _stream;
};

} // namespace pitfold
