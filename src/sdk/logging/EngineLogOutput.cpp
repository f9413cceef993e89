/*
 * Writes each log message to the engine's log as one text: the message, then its chain of
 * exceptions, then the stack trace. The category prefix follows the configuration.
 */
#include "sdk/logging/EngineLogOutput.h"

#include "sdk/config/TypedConfig.h"
#include "sdk/foundation/Extensions.h"

namespace pitfold {
namespace {

/// The innermost failure first.
std::string DescribeChain(const std::exception_ptr& exception) {
    std::string causes;
    try {
        std::rethrow_exception(exception);
    } catch (const std::nested_exception& outer) {
        // When B was thrown with A nested in it, this gives A, then "Rethrow as" and B. A nested
        // exception made while none was being handled holds a null pointer, which must not be
        // rethrown.
        if (outer.nested_ptr()) causes = DescribeChain(outer.nested_ptr()) + "\nRethrow as ";
    } catch (...) {
        return DescribeException(exception);
    }
    return causes + DescribeException(exception);
}

} // namespace

REGISTER_EXTENSION(ILogOutput, EngineLogOutput);

void EngineLogOutput::Initialize() {
    _config = TypedConfig::GetHandleOrDefaults<LoggerConfig>();
    _config->Follow([this](const LoggerConfig& config) { _showsCategory = config.PrefixLogMessageWithItsCategory; });
}

void EngineLogOutput::Push(std::span<const LogMessage> messages) {
    for (const LogMessage& message : messages) {
        std::string text = message.Message;
        if (message.Exception) text += "\n" + DescribeChain(message.Exception);
        if (!message.StackTrace.empty()) text += "\n" + message.StackTrace;
        // Only the first category is shown, ahead of the whole text.
        if (_showsCategory && !message.SourceCategories.empty())
            text = fmt::format("[{}] {}", message.SourceCategories.front(), text);
        WriteToEngineLog(message.Level, text);
    }
}

} // namespace pitfold
