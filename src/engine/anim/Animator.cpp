/*
 * Runs one state machine per layer, each playing at most one clip through a ClipPlayer. A step
 * goes through the layers in order, lets each take at most one transition and then moves its clip
 * on, so a state entered in a step also advances in it. Parameters and triggers are shared by the
 * layers, so a trigger used up by a lower layer is gone for those above. Disabling forgets states
 * and triggers but keeps parameters.
 */
#include "engine/anim/Animator.h"

#include <charconv>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/MotionHold.h"

namespace pitfold {
namespace {

/// Text such as "A & !B" as {"A", "!B"}.
std::vector<std::string_view> ConditionsIn(std::string_view text) {
    // Spaces separate as well as "&", so a comparison has to be written without them: "Name > 1"
    // would come out as three conditions.
    constexpr std::string_view Separators = "& ";
    std::vector<std::string_view> conditions;
    for (size_t start = text.find_first_not_of(Separators); start < text.size();) {
        size_t end = std::min(text.find_first_of(Separators, start), text.size());
        conditions.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(Separators, end);
    }
    return conditions;
}

bool Mentions(const Animator::Layer& layer, std::string_view trigger) {
    return std::ranges::any_of(layer.Transitions, [&](const Animator::Transition& transition) {
        // Only the bare name counts; "!A" or "A=1" does not mention the trigger A.
        return std::ranges::count(ConditionsIn(transition.When), trigger) > 0;
    });
}

} // namespace

REGISTER_TYPE(Animator);

struct Animator::Playback {
    std::string state;
    /// Null in a state without a clip.
    std::shared_ptr<ClipPlayer> player;
};

// Defined here because the vector of Playback needs the complete type.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Transition::Describe(Fields& fields) {
    fields("from", From);
    fields("to", To);
    fields("when", When);
}

void Animator::Layer::Describe(Fields& fields) {
    fields("states", States);
    fields("transitions", Transitions);
}

void Animator::Describe(Fields& fields) {
    _base.Describe(fields);
    fields("layers", _upperLayers);
    fields("speed", Speed);
    fields("unscaledTime", UnscaledTime);
}

void Animator::OnEnable() {
    // A state that was asked for while the node was inactive stands.
    for (int layer = 0; LayerAt(layer); ++layer)
        if (CurrentState(layer).Name.empty() && !LayerAt(layer)->States.empty())
            Enter(layer, LayerAt(layer)->States.begin()->first, 0);
}

void Animator::OnDisable() {
    _playbacks.clear();
    _triggers.clear();
}

void Animator::Update() {
    Step(UnscaledTime ? Time::UnscaledDelta() : Time::Delta(), MotionHold::IsHeld(*GetNode()));
}

const Animator::Layer* Animator::LayerAt(int index) const {
    if (index == 0) return &_base;
    // Null past the last layer, which is what ends the loops over layers.
    return index > 0 && size_t(index) <= _upperLayers.size() ? &_upperLayers[index - 1] : nullptr;
}

bool Animator::HasState(std::string_view state, int layer) const {
    return LayerAt(layer) && LayerAt(layer)->States.contains(std::string(state));
}

void Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
    if (normalizedTime || CurrentState(layer).Name != state) Enter(layer, state, normalizedTime.value_or(0));
}

void Animator::Enter(int layer, std::string_view state, float normalizedTime) {
    if (!HasState(state, layer))
        return Log::Warning("The animator on {} has no state \"{}\".", GetNode()->Path(), state);
    std::string name(state);
    std::shared_ptr<AnimationClip> clip = LayerAt(layer)->States.at(name).Shared();
    auto player = clip ? std::make_shared<ClipPlayer>(GetNode(), clip) : nullptr;
    // Makes room for all layers at once; those not entered yet have an empty state name, by which
    // OnEnable knows to start them.
    _playbacks.resize(_upperLayers.size() + 1);
    _playbacks[layer] = {name, player};
    // Shows the pose at once; a time of 0.5 in a clip of 2 seconds seeks to 1.
    if (player) player->Seek(normalizedTime * clip->Length);
}

Animator::StateInfo Animator::CurrentState(int layer) const {
    if (layer < 0 || size_t(layer) >= _playbacks.size()) return {};
    const Playback& playback = _playbacks[layer];
    float length = playback.player ? playback.player->Clip()->Length : 0;
    // Elapsed time is not wrapped, so 3 seconds into a clip of 2 gives 1.5. Without a clip, or
    // with one of no length, the state counts as played once.
    return {playback.state, length, length > 0 ? float(playback.player->Elapsed() / length) : 1};
}

std::vector<AssetRef<AnimationClip>> Animator::Clips() const {
    std::vector<AssetRef<AnimationClip>> clips;
    for (int layer = 0; LayerAt(layer); ++layer)
        for (const auto& [name, clip] : LayerAt(layer)->States)
            if (clip) clips.push_back(clip);
    return clips;
}

void Animator::SetTrigger(std::string_view name) {
    _triggers.emplace(name);
}
void Animator::ResetTrigger(std::string_view name) {
    _triggers.erase(std::string(name));
}
void Animator::SetFloat(std::string_view name, float value) {
    _parameters[std::string(name)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    auto found = _parameters.find(name);
    return found == _parameters.end() ? 0 : found->second;
}

void Animator::Advance(float seconds) {
    Step(seconds, false);
}

// Time only goes forwards: ClipPlayer ignores a negative amount, so with a negative Speed the
// clips stand still.
void Animator::Step(float seconds, bool holdLoops) {
    // An event may disable the animator, which empties the list.
    for (size_t layer = 0; layer < _playbacks.size(); ++layer) {
        TakeTransition(int(layer));
        if (layer >= _playbacks.size()) return;
        // A held loop stands where it is, though it still shows the first pose of a state just entered and the
        // states still change; a one-off plays out, since what follows may wait for its end.
        if (std::shared_ptr<ClipPlayer> player = _playbacks[layer].player)
            player->Advance(holdLoops && player->Loops() ? 0 : seconds * Speed);
    }
}

void Animator::TakeTransition(int layer) {
    const Layer& rules = *LayerAt(layer);
    // A trigger named after a state goes before the listed transitions, provided this layer's
    // transitions do not mention it.
    for (const std::string& trigger : _triggers) {
        if (!HasState(trigger, layer) || Mentions(rules, trigger)) continue;
        // Copied first, since ResetTrigger destroys the string that the loop variable refers to.
        // The loop must not go on after that either.
        std::string state = trigger;
        ResetTrigger(state);
        return Enter(layer, state, 0);
    }
    // The first one due wins, so their order in the list is their priority.
    for (const Transition& transition : rules.Transitions) {
        if (!IsDue(transition, _playbacks[layer])) continue;
        // Uses up the triggers named here; parameter values stay as they are, and other triggers
        // wait.
        for (std::string_view condition : ConditionsIn(transition.When))
            ResetTrigger(condition);
        return Enter(layer, transition.To, 0);
    }
}

bool Animator::IsDue(const Transition& transition, const Playback& playback) const {
    if (!transition.From.empty() && transition.From != playback.state) return false;
    // A state without a clip ends at once. A looping clip counts as ended after its first pass.
    if (transition.When.empty()) return !playback.player || playback.player->HasReachedEnd();

    std::vector<std::string_view> conditions = ConditionsIn(transition.When);
    if (!std::ranges::all_of(conditions, [&](std::string_view condition) { return Holds(condition); })) return false;
    // A value that goes on holding must not restart its state at every frame.
    return transition.To != playback.state ||
           std::ranges::any_of(conditions, [&](std::string_view condition) { return _triggers.contains(condition); });
}

bool Animator::Holds(std::string_view condition) const {
    if (condition.starts_with('!')) return !GetBool(condition.substr(1));
    size_t sign = condition.find_first_of("=<>");
    if (sign == std::string_view::npos) return _triggers.contains(condition) || GetBool(condition);

    // Stays 0 if no number follows the sign. For "Name>0.5" the sign is at 4, the limit is 0.5,
    // and the value is that of Name.
    float limit = 0;
    std::from_chars(condition.data() + sign + 1, condition.data() + condition.size(), limit);
    float value = GetFloat(condition.substr(0, sign));
    if (condition[sign] == '=') return value == limit;
    return condition[sign] == '<' ? value < limit : value > limit;
}

} // namespace pitfold
