/*
 * Carries log calls from many loggers through one shared stream to the outputs. A `StreamLogger`
 * turns the call into a `LogMessage`, and the stream then saves it, hands it to the processor or
 * writes it to the engine log, depending on whether it is not yet initialized, running or shut
 * down. One mutex guards that state and the config, so a message sees a single consistent phase.
 * `Initialize` is meant to come before `Shutdown`.
 */
#include "sdk/logging/StreamLoggerFactory.h"

#include "core/time/Clock.h"
#include "platform/device/StackTrace.h"
#include "sdk/foundation/Extensions.h"
#include "sdk/logging/AsyncMessageProcessor.h"

namespace pitfold {

/// What the loggers of one factory write to.
class FilteredLogStream {
public:
    FilteredLogStream(std::shared_ptr<ConfigHandle<LoggerConfig>> handle,
                      std::vector<std::shared_ptr<ILogOutput>> outputs)
        : _outputs(std::move(outputs)), _handle(std::move(handle)) {
        _handle->Follow([this](const LoggerConfig& config) {
            // `Log` reads the config under the same lock, so a message is never judged by a
            // half-copied one.
            const std::lock_guard lock(_mutex);
            _config = config;
        });
    }

    void Initialize() {
        // Done before the lock is taken, so other threads can still log while outputs start. Only
        // `LogOutputUnusableException` drops an output; any other exception leaves this method.
        std::erase_if(_outputs, [](const std::shared_ptr<ILogOutput>& output) { return !TryInitialize(*output); });
        const std::lock_guard lock(_mutex);
        _processor = std::make_unique<AsyncMessageProcessor>(_outputs);
        // The lock is still held, so the saved messages are added before any that other threads
        // are waiting to log. They are filtered by the config of this moment, not by that of the
        // moment they were logged.
        for (LogMessage& message : std::exchange(_earlyMessages, {}))
            DoLog(std::move(message), false);
    }

    void Shutdown() {
        std::unique_lock lock(_mutex);
        _isShutDown = true;
        // Taking the processor out under the lock sends later messages to the engine log. The
        // unlock must come before `ending` is destroyed, or an output that logs during the last
        // delivery would wait for this mutex while the shutdown waits for it.
        const std::unique_ptr<AsyncMessageProcessor> ending = std::move(_processor);
        lock.unlock();
    }

    void Log(LogMessage message) {
        const std::lock_guard lock(_mutex);
        if (_processor) return DoLog(std::move(message), true);
        if (!_isShutDown) return SaveForLater(std::move(message));
        // The filter still holds after shutdown, but no stack trace is taken.
        if (!_config.LogFilter.IsDiscarded(message.Level, message.SourceCategories))
            WriteToEngineLog(message.Level, message.Message + ExceptionMessage(message.Exception));
    }

private:
    static bool TryInitialize(ILogOutput& output) {
        try {
            output.Initialize();
            return true;
        } catch (const LogOutputUnusableException&) {
            Log::Error("Cannot initialize log output of type {}", TypeName(typeid(output)));
            return false;
        }
    }

    void SaveForLater(LogMessage message) {
        const bool isFirst = _earlyMessages.empty();
        // The stack is captured now, because by the time of `Initialize` it would show the wrong
        // caller. Storing the message before the notice below also matters: a listener that logs
        // in answer to the notice finds the list filled and doesn't set off another.
        AddStackTrace(_earlyMessages.emplace_back(std::move(message)));
        if (isFirst)
            Log::Info(
                "Logging before initialization, the logs will be processed after the log factory is initialized.");
    }

    void DoLog(LogMessage message, bool isCurrentStack) {
        message.IsDiscarded = _config.LogFilter.IsDiscarded(message.Level, message.SourceCategories);
        // Leaves before the stack capture when no output wants the message. A discarded message
        // can still go on, to an output that consumes those.
        if (!_processor->HasOutputFor(message.IsDiscarded)) return;
        if (isCurrentStack) AddStackTrace(message);
        _processor->Add(std::move(message));
    }

    void AddStackTrace(LogMessage& message) const {
        const StackTraceOptions& options = _config.StackTraceOptions;
        if (Includes(options.LogLevelsWithStackTrace, message.Level))
            message.StackTrace = CaptureStackTrace(options.EnableFileInfo);
    }

    std::vector<std::shared_ptr<ILogOutput>> _outputs;
    std::shared_ptr<ConfigHandle<LoggerConfig>> _handle;
    /// Recursive, because a listener of the engine log may log in its turn.
    std::recursive_mutex _mutex;
    LoggerConfig _config;
    std::vector<LogMessage> _earlyMessages;
    bool _isShutDown = false;
    // Null before `Initialize` and after `Shutdown`. As the last member it is destroyed first,
    // while the mutex and the outputs still exist.
    std::unique_ptr<AsyncMessageProcessor> _processor;
};

namespace {

class StreamLogger : public ILogger {
public:
    StreamLogger(std::shared_ptr<FilteredLogStream> stream, std::string_view category) : _stream(std::move(stream)) {
        // "Tarvo.Sdk.Privacy" gives "Tarvo.Sdk.Privacy", "Tarvo.Sdk" and "Tarvo". With no dot left
        // the rest becomes empty and the loop ends. An empty category gives no entries, so the
        // default levels apply.
        while (!category.empty()) {
            _sourceCategories.emplace_back(category);
            const size_t dot = category.rfind('.');
            category = category.substr(0, dot == category.npos ? 0 : dot);
        }
    }

    void Log(LogLevel level, std::string_view message, const Object* context, std::exception_ptr exception) override {
        // The message owns its text and holds a handle instead of the object's pointer, as it may
        // be processed after this call returns. The time is taken here, so messages that are saved
        // early keep their own.
        _stream->Log({.Message = std::string(message),
                      .Level = level,
                      .SourceCategories = _sourceCategories,
                      .Context = context ? context->Handle() : ObjectId(),
                      .Exception = std::move(exception),
                      .Timestamp = Clock::UtcNow()});
    }

private:
    std::shared_ptr<FilteredLogStream> _stream;
    std::vector<std::string> _sourceCategories;
};

} // namespace

StreamLoggerFactory::StreamLoggerFactory(std::shared_ptr<ConfigHandle<LoggerConfig>> config)
    : StreamLoggerFactory(std::move(config), Extensions<ILogOutput>::CreateAll("log output of type")) {}

StreamLoggerFactory::StreamLoggerFactory(std::shared_ptr<ConfigHandle<LoggerConfig>> config,
                                         std::vector<std::shared_ptr<ILogOutput>> outputs)
    : _stream(std::make_shared<FilteredLogStream>(std::move(config), std::move(outputs))) {}

void StreamLoggerFactory::Initialize() {
    _stream->Initialize();
}
void StreamLoggerFactory::Shutdown() {
    _stream->Shutdown();
}

std::shared_ptr<ILogger> StreamLoggerFactory::Create(std::string category) {
    // Each logger shares ownership of the stream and can outlive the factory.
    return std::make_shared<StreamLogger>(_stream, category);
}

} // namespace pitfold
