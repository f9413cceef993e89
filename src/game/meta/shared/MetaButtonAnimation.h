#pragma once

#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"

namespace pitfold {

class GameVFX_ParticleImagePool;
class Image;
class RectTransform;
class TextLabel;

/// The progress bar on a timed feature's home button, and what the player earned since the button was last shown:
/// icons pop up beside it and fly in one after another, and each arrival moves the bar on with a punch, a sound and a
/// burst. Gains and flights are steps of the home animation queue under the caller's tag.
class MetaButtonAnimation : public Component {
public:
    void Describe(Fields& fields) override;

    /// On the checkpoint bar: each checkpoint fills its own segment, the last one the whole bar.
    void SetValue(int value);
    /// A fraction of the bar.
    void SetValueRaw(float progress);
    int CurrentValue() const { return _currentValue; }
    float Fill() const;

    Task<> AnimateProgressBar(int from, int to, float duration, Action onComplete = {});
    Task<> AnimateProgressBarRaw(float from, float to, float duration, Action onComplete = {});
    /// A gain flies up to ten icons in; a loss counts down. `onContinueFlow` runs when the queue moves on, `onComplete`
    /// when the last icon has landed.
    void AnimateProgress(std::string tagName, int startAmount, int finalAmount, bool displayX2, Action onContinueFlow,
                         Action onComplete);
    /// The same, with `onComplete` dropped once `owner` has ended: the button that shows the points, say, whose state
    /// it saves. `onContinueFlow` belongs to the flow and runs either way.
    void AnimateProgress(Owner owner, std::string tagName, int startAmount, int finalAmount, bool displayX2,
                         Action onContinueFlow, Action onComplete);
    /// One icon for each item; `setValue` moves the bar on with each arrival.
    void AnimateSpecialItems(std::string tagName, int amount, bool isOnRight, bool setValue, Action onComplete);
    /// Ends when the queue moves on, shortly after the icons set off.
    Task<> AnimateSpecialItemsAsync(std::string tagName, int amount, bool isOnRight, bool setValue);

    /// Each value that an animation shows.
    Event<int> ValueChangedDuringAnimation;

    float progressBarFillMin = 0;
    float progressBarFillMax = 1;
    int minValue = 0;
    /// Ascending; the last one fills the bar.
    std::vector<int> maxValues{10};
    /// A reached checkpoint shows as a full segment rather than as the start of the next.
    bool displayBarFilledOnCheckpointReach = false;
    /// Otherwise the "+N" label shows only for more than one.
    bool alwaysDisplayQuantityLabel = false;

private:
    struct Flight {
        Ref<Node> Icon;
        /// What the bar shows once it lands; none leaves the bar alone.
        std::optional<int> Value;
        bool RaisesValue = false;
        bool HidesLabel = false;
        int Remaining = 0;
        /// Collected items leave a moment after their icon has turned, where a gain's leave at once.
        float MoveDelay = 0;
    };

    void RunChangeOfPoints(int startAmount, int finalAmount, Action end, Action onComplete);
    void RunItemFlight(int amount, bool isOnRight, bool setValue, Action end);
    void ShowQuantityLabel(int amount, Ref<Node> under);
    std::vector<Ref<Node>> SpawnIcons(int count, Ref<RectTransform> source, bool keepColour);
    static void AppendAppearances(const Tween& sequence, const std::vector<Ref<Node>>& icons);
    void StartFlight(const Flight& flight);
    void Land(const Flight& flight);
    void PunchIcon();
    /// Ends the queue's step a moment after it began, while the icons fly on.
    void EndStepSoon(Action end);

    Ref<Image> _progressFillImage;
    Ref<Node> _iconContainer;
    Ref<TextLabel> _quantityLabel;
    Ref<RectTransform> _animationTemplate;
    Ref<RectTransform> _animationSource;
    Ref<RectTransform> _animationSourceLeft;
    Ref<RectTransform> _animationTarget;
    Ref<GameVFX_ParticleImagePool> _collectParticles;

    int _currentValue = 0;
    Tween _animationSequence;
};

} // namespace pitfold
