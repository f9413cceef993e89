/*
 * Puts module loggers under one prefix: "Privacy" becomes "Tarvo.Sdk.Privacy", which a "Tarvo.Sdk"
 * filter covers.
 */
#include "sdk/logging/SdkLog.h"

namespace pitfold {

std::shared_ptr<ILogger> SdkLog(std::string_view module) {
    return LoggerFactory::Create(fmt::format("Tarvo.Sdk.{}", module));
}

} // namespace pitfold
