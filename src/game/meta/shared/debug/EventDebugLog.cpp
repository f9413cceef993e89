/*
 * Collects tagged log lines into one text and shows its tail in a label. A listener files matching
 * lines under a mutex from whichever thread logs them, and Update drains that queue on the next
 * frame, strips the tag, adds a time and refreshes the label. The subclass's slot keeps one
 * overlay alive at a time; a second one destroys itself on creation.
 */
#include "game/meta/shared/debug/EventDebugLog.h"

#include "core/async/Workers.h"
#include "core/time/Clock.h"
#include "engine/input/Input.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/GameConstants.h"
#include "game/meta/shared/FeatureServices.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

std::string TimeOfDay() {
    // The feature clock is preferred, so the times follow the game's own notion of now; before
    // that service exists the plain clock stands in. Both are UTC.
    const DateTime now = FeatureServices::Clock() ? FeatureServices::Clock()->UtcNow() : Clock::UtcNow();
    return now.ToString("HH:mm:ss");
}

} // namespace

REGISTER_HANDLER(EventDebugLog, ToggleVisibility);
REGISTER_HANDLER(EventDebugLog, Clear);
REGISTER_HANDLER(EventDebugLog, CopyToClipboard);

EventDebugLog::EventDebugLog(std::string prefix) : _prefix(std::move(prefix)) {}

void EventDebugLog::Describe(Fields& fields) {
    fields("logVisuals", logVisuals);
    fields("label", label);
}

void EventDebugLog::Create(const std::string& templateKey) {
    if (GameConstants::IsDevelopmentBuild()) Prefab<>(templateKey).Instantiate();
}

void EventDebugLog::OnCreate() {
    Ref<EventDebugLog>& slot = Slot();
    // A duplicate leaves before it takes the slot or starts a listener, so lines are not collected
    // twice.
    if (!GameConstants::IsDevelopmentBuild() || (slot && slot.Handle() != Handle())) return GetNode()->Destroy();
    slot = this;
    Scenes::KeepAcrossLoads(GetNode());
    // The listener may hear a line on any thread, and after this overlay has gone: it only files what it hears.
    _listener = std::make_unique<Log::Listener>([heard = _heard, prefix = _prefix](LogSeverity severity,
                                                                                    std::string_view line) {
        // Works on its own copy of the prefix and a shared queue, never on the overlay itself,
        // which may already be destroyed.
        if (!line.starts_with(prefix)) return;
        const std::scoped_lock lock(heard->Mutex);
        heard->Lines.emplace_back(severity, std::string(line));
    });
}

void EventDebugLog::OnDestroy() {
    // The listener goes first, so that no more lines are filed. The slot is emptied only by its
    // owner: a duplicate being destroyed must not make the real overlay unreachable.
    _listener = nullptr;
    if (Ref<EventDebugLog>& slot = Slot(); slot.Handle() == Handle()) slot = {};
}

void EventDebugLog::Update() {
    std::vector<std::pair<LogSeverity, std::string>> lines;
    {
        // The lock is held just for the swap. Handling the lines under it would hold up logging
        // threads, and a tagged line logged meanwhile on this thread would try to take the same
        // mutex again.
        const std::scoped_lock lock(_heard->Mutex);
        lines.swap(_heard->Lines);
    }
    for (const auto& [severity, line] : lines)
        OnLogMessageReceived(severity, line);
}

void EventDebugLog::OnLogMessageReceived(LogSeverity severity, std::string_view line) {
    // Queued lines still carry the tag, since this is the one place that strips it.
    if (!line.starts_with(_prefix)) return;
    line.remove_prefix(_prefix.size());
    switch (severity) {
    case LogSeverity::Error: return LogError(line);
    case LogSeverity::Warning: return LogWarning(line);
    case LogSeverity::Info: return Log(line);
    }
}

void EventDebugLog::OnLogMessageReceivedThreaded(LogSeverity severity, std::string_view line) {
    // The label may only be touched on the main thread; elsewhere the line joins the listener's
    // queue and waits for Update.
    if (IsMainThread()) return OnLogMessageReceived(severity, line);
    const std::scoped_lock lock(_heard->Mutex);
    _heard->Lines.emplace_back(severity, std::string(line));
}

void EventDebugLog::Log(std::string_view text) {
    Append("[", text, "");
}

void EventDebugLog::LogWarning(std::string_view text) {
    Append("<color=#FFFF00>[", text, "</color>");
}

void EventDebugLog::LogError(std::string_view text) {
    Append("<color=#FF0000>[", text, "</color>");
}

void EventDebugLog::Append(std::string_view opening, std::string_view text, std::string_view closing) {
    // Gives a line such as "\n[14:05:09] text". The caller's opening ends in "[" so that a colour
    // tag can wrap the time as well. The time is that of the append, which for a queued line is
    // the frame that drained it.
    _log += fmt::format("\n{}{}] {}{}", opening, TimeOfDay(), text, closing);
    ShowLog();
}

void EventDebugLog::ShowLog() {
    if (!label) return;
    // A long log would shrink to nothing: the overlay shows its end.
    size_t start = _log.size();
    // Steps back one line break per round. For "\na\nb", start goes from 4 to 2 to 0, and skipping
    // the leading break then shows "a\nb". A message with line breaks of its own counts as several
    // lines.
    for (size_t lines = 0; lines < ShownLines && start > 0; ++lines) {
        const size_t previous = _log.rfind('\n', start - 1);
        start = previous == std::string::npos ? 0 : previous;
    }
    if (start < _log.size() && _log[start] == '\n') ++start;
    label->SetText(_log.substr(start));
}

bool EventDebugLog::IsShown() const {
    return logVisuals && logVisuals->IsActiveSelf();
}

void EventDebugLog::ToggleVisibility() {
    if (logVisuals) logVisuals->SetActive(!logVisuals->IsActiveSelf());
}

void EventDebugLog::Clear() {
    // Lines still waiting in the queue are not dropped; they appear at the next Update.
    _log.clear();
    if (label) label->SetText("");
}

void EventDebugLog::CopyToClipboard() {
    Input::SetClipboard(_log);
}

} // namespace pitfold
