/*
 * Buffers log messages from any thread and delivers them in batches from one worker thread. Add
 * only appends under the mutex; Run swaps the buffer out and calls Flush with the mutex released,
 * so a slow output does not hold up the threads that log. After construction only the worker
 * touches the list of outputs.
 */
#include "sdk/logging/AsyncMessageProcessor.h"

namespace pitfold {
namespace {

constexpr std::chrono::milliseconds ProcessingInterval(100);
constexpr size_t WakeUpCount = 11;

/// False when the output has become unusable.
bool TryPush(ILogOutput& output, const std::vector<LogMessage>& messages) {
    try {
        if (!messages.empty()) output.Push(messages);
    } catch (const LogOutputUnusableException&) {
        Log::Error("Log output of type {} threw a LogOutputUnusableException, removing it from log output list.",
                   TypeName(typeid(output)));
        return false;
    } catch (...) {
        // Any other failure costs this output the batch but not its place; let out of the worker
        // thread, it would end the program.
        Log::Exception(std::current_exception());
    }
    return true;
}

} // namespace

// The worker starts in the last initializer, when the members it uses are ready, so `_worker` must
// stay declared last.
AsyncMessageProcessor::AsyncMessageProcessor(std::vector<std::shared_ptr<ILogOutput>> outputs)
    : _outputs(std::move(outputs)),
      _takesKept(!_outputs.empty()),
      _takesDiscarded(std::ranges::any_of(_outputs, &ILogOutput::ConsumesDiscardedLogs)),
      _worker([this] { Run(); }) {}

AsyncMessageProcessor::~AsyncMessageProcessor() {
    {
        const std::lock_guard lock(_mutex);
        _isStopping = true;
    }
    _wake.notify_one();
    _worker.join();
}

void AsyncMessageProcessor::Add(LogMessage message) {
    const std::lock_guard lock(_mutex);
    _buffer.push_back(std::move(message));
    if (_buffer.size() >= WakeUpCount) _wake.notify_one();
}

void AsyncMessageProcessor::Run() {
    for (bool isLastRound = false; !isLastRound;) {
        std::unique_lock lock(_mutex);
        // A missed or needless wake-up does no harm: waiting messages skip the wait, and an empty
        // batch is not pushed.
        if (_buffer.empty() && !_isStopping) _wake.wait_for(lock, ProcessingInterval);
        const std::vector<LogMessage> batch = std::exchange(_buffer, {});
        // Read under the same lock that took the batch, so whatever was added before the stop is
        // still delivered.
        isLastRound = _isStopping;
        lock.unlock();
        Flush(batch);
    }
}

void AsyncMessageProcessor::Flush(const std::vector<LogMessage>& messages) {
    std::vector<LogMessage> kept = messages;
    std::erase_if(kept, [](const LogMessage& message) { return message.IsDiscarded; });
    std::erase_if(_outputs, [&](const std::shared_ptr<ILogOutput>& output) {
        return !TryPush(*output, output->ConsumesDiscardedLogs() ? messages : kept);
    });
}

} // namespace pitfold
