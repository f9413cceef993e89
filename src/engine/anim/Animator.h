#pragma once

#include <map>
#include <set>

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class AnimationClip;

/// Plays named states, and moves between them as its parameters change (docs/animation.md).
///
///     "Animator": { "states": { "Idle": CLIP, "Open": CLIP },
///                   "transitions": [ { "from": "Open", "to": "Idle" }, { "to": "Open", "when": "Claimable" } ] }
///
/// It starts in its first state each time it is enabled. A trigger that no transition mentions plays the state of its
/// own name.
class Animator : public Component {
public:
    struct Transition {
        void Describe(Fields& fields);

        /// Empty for any state.
        std::string From;
        std::string To;
        /// Conditions joined by "&": "Name", "!Name", "Name=2", "Name>0.5", "Name<1". Empty: when the clip has ended.
        std::string When;
    };
    struct Layer {
        void Describe(Fields& fields);

        OrderedMap<std::string, AssetRef<AnimationClip>> States;
        std::vector<Transition> Transitions;
    };
    struct StateInfo {
        std::string Name;
        float Length = 0;
        /// Passes played so far; it goes on past 1.
        float NormalizedTime = 0;
    };

    Animator();
    ~Animator() override;
    void Describe(Fields& fields) override;

    /// Without a time, a state that is already playing goes on. An unknown state is warned about.
    void Play(std::string_view state, int layer = 0, std::optional<float> normalizedTime = {});
    bool HasState(std::string_view state, int layer = 0) const;
    StateInfo CurrentState(int layer = 0) const;
    /// Of every state, in order.
    std::vector<AssetRef<AnimationClip>> Clips() const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Set, and not yet taken by a transition.
    bool IsTriggerSet(std::string_view name) const { return _triggers.contains(name); }
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1 : 0); }
    void SetInteger(std::string_view name, int value) { SetFloat(name, float(value)); }
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    int GetInteger(std::string_view name) const { return Math::RoundToInt(GetFloat(name)); }
    float GetFloat(std::string_view name) const;

    /// Takes the transitions that are due and moves time on, now. The frame loop does this by itself.
    void Advance(float seconds);

    float Speed = 1;
    bool UnscaledTime = false;

private:
    struct Playback;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// As `Advance`, with the looping clips standing still if `holdLoops`.
    void Step(float seconds, bool holdLoops);

    const Layer* LayerAt(int index) const;
    void Enter(int layer, std::string_view state, float normalizedTime);
    void TakeTransition(int layer);
    bool IsDue(const Transition& transition, const Playback& playback) const;
    bool Holds(std::string_view condition) const;

    Layer _base;
    std::vector<Layer> _upperLayers;
    std::vector<Playback> _playbacks;
    std::map<std::string, float, std::less<>> _parameters;
    std::set<std::string, std::less<>> _triggers;
};

} // namespace pitfold
