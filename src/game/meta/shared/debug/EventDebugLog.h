#pragma once

#include <mutex>

#include "core/Log.h"
#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// A developer's overlay that collects one event's lines of the log, those that begin with the event's tag, each with
/// the time it came. Development builds only: anywhere else it removes itself as soon as it is made. It outlives the
/// loads of the game scene, so that what a level logged is still there at home.
class EventDebugLog : public Component {
public:
    /// How many of the last lines the overlay shows; the clipboard gets them all.
    static constexpr size_t ShownLines = 28;

    void Describe(Fields& fields) override;

    void Log(std::string_view text);
    void LogWarning(std::string_view text);
    void LogError(std::string_view text);
    void ToggleVisibility();
    void Clear();
    void CopyToClipboard();
    /// A line of the engine's log: taken, without the tag, when it carries the event's tag.
    void OnLogMessageReceived(LogSeverity severity, std::string_view line);
    /// Lines heard on other threads are taken in the order they came, at the next frame.
    void OnLogMessageReceivedThreaded(LogSeverity severity, std::string_view line);

    const std::string& Text() const { return _log; }
    bool IsShown() const;

protected:
    explicit EventDebugLog(std::string prefix);
    /// The subclass's one overlay.
    virtual Ref<EventDebugLog>& Slot() = 0;
    /// Makes one from that template, in development builds.
    static void Create(const std::string& templateKey);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void Append(std::string_view opening, std::string_view text, std::string_view closing);
    void ShowLog();

    struct Heard {
        std::mutex Mutex;
        std::vector<std::pair<LogSeverity, std::string>> Lines;
    };

    std::string _prefix;
    Ref<Node> logVisuals;
    Ref<TextLabel> label;
    std::string _log;
    std::shared_ptr<Heard> _heard = std::make_shared<Heard>();
    std::unique_ptr<Log::Listener> _listener;
};

/// One event's overlay: `class UISoloEventDebug final : public EventDebugLogOf<UISoloEventDebug>`, with its template's key
/// as `TemplateKey`.
template <class T>
class EventDebugLogOf : public EventDebugLog {
public:
    static Ref<T> Instance() { return _instance.template As<T>(); }
    /// Made at the first call, and kept; none outside development builds.
    static Ref<T> GetOrCreate() {
        if (!Instance()) Create(T::TemplateKey);
        return Instance();
    }
    /// Brings a new overlay up shown, and hides or shows one that is there.
    static void OpenOrToggle() {
        const bool existed = bool(Instance());
        if (const Ref<T> log = GetOrCreate(); log && existed) log->ToggleVisibility();
    }

protected:
    using EventDebugLog::EventDebugLog;

private:
    Ref<EventDebugLog>& Slot() final { return _instance; }
    static inline Ref<EventDebugLog> _instance;
};

} // namespace pitfold
