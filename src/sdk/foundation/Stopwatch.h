#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "core/time/TimeSpan.h"

namespace pitfold {

class IStopwatch {
public:
    virtual ~IStopwatch() = default;

    virtual TimeSpan Elapsed() const = 0;
    virtual bool IsRunning() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    /// From zero.
    virtual void Restart() = 0;
};

/// Counts real time. It begins stopped.
class Stopwatch : public IStopwatch {
public:
    static Stopwatch StartNew();

    TimeSpan Elapsed() const override;
    bool IsRunning() const override { return _startedAt.has_value(); }
    void Start() override;
    void Stop() override;
    void Restart() override;

private:
    virtual double Now() const;

    double _earlierSeconds = 0;
    std::optional<double> _startedAt;
};

/// Stands still while the application is in the background.
class ForegroundOnlyStopwatch : public Stopwatch {
public:
    bool IsRunning() const override;

private:
    double Now() const override;
};

class IStopwatchSource {
public:
    virtual ~IStopwatchSource() = default;

    /// Restarts the stopwatch of that name, which is made on first use.
    virtual std::shared_ptr<IStopwatch> Start(const std::string& name) = 0;
    /// Null for a name that was never started.
    virtual std::shared_ptr<IStopwatch> Get(const std::string& name) = 0;
};

class ForegroundOnlyStopwatchSource : public IStopwatchSource {
public:
    static ForegroundOnlyStopwatchSource& SharedInstance();

    std::shared_ptr<IStopwatch> Start(const std::string& name) override;
    std::shared_ptr<IStopwatch> Get(const std::string& name) override;
    /// Unnamed, running and stopped.
    static std::shared_ptr<IStopwatch> StartNew();
    static std::shared_ptr<IStopwatch> Create();

private:
    std::mutex _mutex;
    std::map<std::string, std::shared_ptr<IStopwatch>> _named;
};

} // namespace pitfold
