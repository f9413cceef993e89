#pragma once

#include "sdk/logging/ILogger.h"

namespace pitfold {

/// Keeps the engine log quiet, but for errors.
class ProdLogger final : public ILogger {
public:
    void Log(LogLevel level, std::string_view message, const Object* context, std::exception_ptr exception) override;
};

class PitfoldLoggerFactory final : public ILoggerFactory {
public:
    std::shared_ptr<ILogger> Create(std::string category) override { return std::make_shared<ProdLogger>(); }
};

} // namespace pitfold
