/*
 * Moves a clip along on a node. Elapsed time only grows until a seek, and Position folds it into
 * the clip for the pose and the events. Advance shows the pose first and then calls the handlers
 * that came due. A handler may seek this same player, so the code compares _moves with an earlier
 * count and stops if it changed.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/scene/Handlers.h"

namespace pitfold {
namespace {

Action FindHandler(Ref<Node> root, std::string_view name) {
    // The last dot splits node from method: "a.b.Open" looks for Open on a.b, and ".Open" on the
    // root itself.
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return Handlers::Find(root, name);
    Ref<Node> node = dot == 0 ? root : root->Find(name.substr(0, dot));
    return node ? Handlers::Find(node, name.substr(dot + 1)) : nullptr;
}

} // namespace

ClipPlayer::ClipPlayer(Ref<Node> root, std::shared_ptr<const AnimationClip> clip)
    : _root(root), _clip(std::move(clip)) {
    for (const auto& [path, keys] : _clip->Tracks) {
        try {
            _properties.emplace_back(root, path, keys);
        } catch (const JsonError& error) {
            Log::Error("The track \"{}\" on {} cannot play: {}", path, root->Path(), error.what());
        }
    }
}

float ClipPlayer::Position() const {
    return float(Loops() ? std::fmod(_elapsed, _clip->Length) : std::min<double>(_elapsed, _clip->Length));
}

void ClipPlayer::Seek(float time) {
    MoveTo(time);
    ShowPose();
}

void ClipPlayer::Rewind() {
    MoveTo(0);
}

void ClipPlayer::MoveTo(float time) {
    ++_moves;
    _advanced = false;
    _elapsed = std::isfinite(time) ? std::max(time, 0.0f) : 0;
    const auto& events = _clip->Events;
    _nextEvent = size_t(std::ranges::lower_bound(events, Position(), {}, &AnimationClip::Cue::Time) - events.begin());
    for (AnimatedProperty& property : _properties)
        property.Forget();
}

void ClipPlayer::Advance(float seconds) {
    double before = _elapsed;
    // Taken before time moves, so the step that reaches the end still shows the last pose and
    // calls the last events.
    bool wasOver = HasReachedEnd() && !Loops();
    if (seconds > 0) _elapsed += seconds;
    _advanced = true;
    if (wasOver) return;

    uint32_t moves = _moves;
    ShowPose();
    // From 1.5 to 2.5 in a clip of 2 crosses the end: events up to 2 are called, then the index
    // restarts and those up to 0.5 follow. Passes skipped whole in one long step call nothing of
    // their own.
    if (Loops() && std::floor(_elapsed / _clip->Length) > std::floor(before / _clip->Length)) {
        CallEventsUpTo(_clip->Length);
        if (moves == _moves) _nextEvent = 0;
    }
    if (moves == _moves) CallEventsUpTo(Position());
}

void ClipPlayer::ShowPose() {
    float position = Position();
    for (AnimatedProperty& property : _properties)
        Log::Guarded([&] { property.Show(position); }, "in a clip");
}

void ClipPlayer::CallEventsUpTo(float position) {
    const auto& events = _clip->Events;
    uint32_t moves = _moves;
    while (_root && moves == _moves && _nextEvent < events.size() && events[_nextEvent].Time <= position) {
        const std::string& name = events[_nextEvent++].Handler;
        if (Action handler = FindHandler(_root, name))
            Log::Guarded(handler, name);
        else
            Log::Error("The event \"{}\" on {} has no handler.", name, _root->Path());
    }
}

} // namespace pitfold
