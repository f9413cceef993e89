#pragma once

#include <condition_variable>
#include <thread>

#include "sdk/logging/ILogOutput.h"

namespace pitfold {

/// Carries log messages to the outputs in batches, on a thread of its own. Ending it delivers what is left.
class AsyncMessageProcessor {
public:
    explicit AsyncMessageProcessor(std::vector<std::shared_ptr<ILogOutput>> outputs);
    ~AsyncMessageProcessor();

    /// Whether any output would take such a message.
    bool HasOutputFor(bool isDiscarded) const { return isDiscarded ? _takesDiscarded : _takesKept; }
    void Add(LogMessage message);

private:
    void Run();
    void Flush(const std::vector<LogMessage>& messages);

    std::vector<std::shared_ptr<ILogOutput>> _outputs;
    bool _takesKept;
    bool _takesDiscarded;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<LogMessage> _buffer;
    bool _isStopping = false;
    std::thread _worker;
};

} // namespace pitfold
