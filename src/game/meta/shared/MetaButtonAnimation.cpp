/*
 * Drives a button's progress bar and the icons that fly into it. A change of points or a batch of
 * items is queued as a step; when it runs, it spawns copies of the icon template, lines up their
 * appearances and flight starts in one tween sequence, and lets a separate short timer release the
 * queue. Each flight then runs on tweens of its own and, on landing, can set the bar to the value
 * it carries. `_currentValue` is the shared state: SetValue writes it, and item flights count on
 * from it. Losses and doubled gains move the bar without these flights.
 */
#include "game/meta/shared/MetaButtonAnimation.h"

#include "core/math/Random.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/shared/FeatureServices.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/effects/GameVFX_ParticleImagePool.h"

namespace pitfold {
namespace {

/// More than this many icons would only crowd the button; the caller shows the rest as the final value.
constexpr int MaxGainIcons = 10;
constexpr int MaxLossSteps = 10;
/// The queue moves on this soon after a step begins, while its icons are still in the air.
constexpr float StepSeconds = 0.2f;
constexpr float BetweenFlights = 0.02f;
constexpr float IconScale = 1.4f;
constexpr float ItemMoveDelay = 0.1f;

const Color TransparentWhite{1, 1, 1, 0};

void PlaySound(AudioData SoundParameters::* sound) {
    HomeFeedback::PlaySound(sound);
}

/// Runs the step at once when there is no queue, as between two scenes.
void Enqueue(const std::string& tag, UIAnimationQueue::AnimationQueueCallBack step, Action onComplete) {
    if (FeatureServices::HasScreens() && FeatureServices::Screens()->AnimationQueue) {
        FeatureServices::Screens()->AnimationQueue->AddCallback(tag, std::move(step), std::move(onComplete));
        return;
    }
    // Without a queue, the step's `end` carries `onComplete` itself. A step therefore has to call
    // `end` on every path, or the caller is never told that it is over.
    step([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

} // namespace

REGISTER_TYPE(MetaButtonAnimation);

void MetaButtonAnimation::Describe(Fields& fields) {
    fields("progressFillImage", _progressFillImage);
    fields("iconContainer", _iconContainer);
    fields("quantityLabel", _quantityLabel, Mark::Optional);
    fields("animationTemplate", _animationTemplate);
    fields("animationSource", _animationSource);
    fields("animationSourceLeft", _animationSourceLeft, Mark::Optional);
    fields("animationTarget", _animationTarget);
    fields("collectParticles", _collectParticles, Mark::Optional);
    fields("progressBarFillMin", progressBarFillMin);
    fields("progressBarFillMax", progressBarFillMax);
    fields("minValue", minValue);
    fields("maxValues", maxValues);
    fields("displayBarFilledOnCheckpointReach", displayBarFilledOnCheckpointReach);
    fields("alwaysDisplayQuantityLabel", alwaysDisplayQuantityLabel);
}

// Finds the segment between two checkpoints that holds `value` and fills the bar by the share of
// that segment alone. With checkpoints 10 and 30 and a fill from 0 to 1, the value 20 lies halfway
// from 10 to 30 and gives 0.5.
void MetaButtonAnimation::SetValue(int value) {
    _currentValue = value;
    float fill = progressBarFillMin;
    if (value <= minValue || maxValues.empty()) {
        fill = progressBarFillMin;
    } else if (value >= maxValues.back()) {
        fill = progressBarFillMax;
    } else {
        size_t segment = 0;
        // The comparison decides what a value exactly on a checkpoint shows. With checkpoints 10
        // and 30, the value 10 stays in the first segment when the flag is set (share 10/10, full)
        // and otherwise opens the second (share 0). The branch above has already taken values from
        // the last checkpoint up, so the loop stops at a valid segment.
        while (segment < maxValues.size() &&
               (displayBarFilledOnCheckpointReach ? maxValues[segment] < value : maxValues[segment] <= value))
            ++segment;
        const int lower = segment == 0 ? 0 : maxValues[segment - 1];
        const int upper = maxValues[segment];
        const float share = upper > lower ? float(value - lower) / float(upper - lower) : 1.0f;
        fill = progressBarFillMin + share * (progressBarFillMax - progressBarFillMin);
    }
    _progressFillImage->FillAmount = fill;
}

// Moves only the picture: `_currentValue` keeps its last whole value, so a later item flight does
// not count on from what is shown here. `progress` is not clamped.
void MetaButtonAnimation::SetValueRaw(float progress) {
    _progressFillImage->FillAmount = progressBarFillMin + (progressBarFillMax - progressBarFillMin) * progress;
}

float MetaButtonAnimation::Fill() const {
    return _progressFillImage->FillAmount;
}

Task<> MetaButtonAnimation::AnimateProgressBar(int from, int to, float duration, Action onComplete) {
    // Each tick goes through SetValue, so `_currentValue` follows the bar, but
    // ValueChangedDuringAnimation is not raised.
    co_await Tween::Value<int>(this, from, to, duration, [this](int value) { SetValue(value); });
    if (onComplete) onComplete();
}

Task<> MetaButtonAnimation::AnimateProgressBarRaw(float from, float to, float duration, Action onComplete) {
    co_await Tween::Value<float>(this, from, to, duration, [this](float value) { SetValueRaw(value); });
    if (onComplete) onComplete();
}

void MetaButtonAnimation::AnimateProgress(Owner owner, std::string tagName, int startAmount, int finalAmount,
                                          bool displayX2, Action onContinueFlow, Action onComplete) {
    AnimateProgress(std::move(tagName), startAmount, finalAmount, displayX2, std::move(onContinueFlow),
                    Owned(owner, std::move(onComplete)));
}

void MetaButtonAnimation::AnimateProgress(std::string tagName, int startAmount, int finalAmount, bool displayX2,
                                          Action onContinueFlow, Action onComplete) {
    // The subtraction is done in 64 bits because two distant ints can differ by more than an int
    // holds; the result is then clamped back into range.
    const int amount = int(std::clamp<int64_t>(int64_t(finalAmount) - startAmount, INT_MIN, INT_MAX));
    // The doubled display flies half the amount, and half of 1 would be no item at all. Losses and
    // unchanged amounts take the ordinary path for the same reason.
    if (amount <= 1) displayX2 = false;

    const Ref<MetaButtonAnimation> self = this;
    if (displayX2) {
        FeatureServices::Screens()->HomeCollectAnimations->PlayTreasureItemsGivingAnimation(
            tagName,
            {.Icon = _animationTemplate->GetNode()->GetInChildren<Image>(Search::IncludeInactive)->GetSprite(),
             .Amount = amount / 2,
             .Destination = GetNode()->Position(),
             .StartPosition = _animationSource->GetNode()->Position(),
             .ItemScale = Vec3(0.5f)},
            {}, [self, finalAmount, onContinueFlow, onComplete] {
                // The button may be gone by the time the items arrive. Only the bar and its
                // listeners depend on it; both callbacks run regardless, after the bar has its
                // final value.
                if (self) {
                    self->SetValue(finalAmount);
                    self->ValueChangedDuringAnimation.Raise(finalAmount);
                }
                if (onContinueFlow) onContinueFlow();
                if (onComplete) onComplete();
            });
        return;
    }
    Enqueue(
        tagName,
        [self, startAmount, finalAmount, onComplete](Action end) {
            // With the button gone there is nothing to animate, but the queue must still be
            // released for the flow to go on. `onComplete` is not called in this case.
            if (!self) return end();
            self->RunChangeOfPoints(startAmount, finalAmount, std::move(end), onComplete);
        },
        std::move(onContinueFlow));
}

void MetaButtonAnimation::RunChangeOfPoints(int startAmount, int finalAmount, Action end, Action onComplete) {
    // A newer change overtakes the one still playing.
    if (_animationSequence && !_animationSequence.IsComplete()) _animationSequence.Complete();
    _animationSequence = {};
    // Set after the older sequence has been finished, so that this change begins from its own
    // start whatever the older one left on the bar.
    SetValue(startAmount);
    ValueChangedDuringAnimation.Raise(startAmount);
    // Nothing to play: the step ends at once, without a sequence or the usual short wait.
    if (finalAmount == startAmount) {
        end();
        if (onComplete) onComplete();
        return;
    }

    const int amount = int(std::clamp<int64_t>(int64_t(finalAmount) - startAmount, INT_MIN, INT_MAX));
    const Tween sequence = Tween::Sequence(this);
    if (amount > 0) {
        ShowQuantityLabel(amount, {});
        const int count = std::min(amount, MaxGainIcons);
        const std::vector<Ref<Node>> icons = SpawnIcons(count, _animationSource, false);
        AppendAppearances(sequence, icons);
        for (int i = 0; i < count; ++i) {
            // A gain of 3 from 5 gives flights that carry 6, 7 and 8 with 2, 1 and 0 remaining.
            // The last two both hide the label on landing; the one with 0 remaining also starts
            // its fade on setting off.
            const Flight flight{.Icon = icons[size_t(i)],
                                .Value = startAmount + i + 1,
                                .RaisesValue = true,
                                .HidesLabel = i >= count - 2,
                                .Remaining = count - 1 - i};
            sequence.AppendInterval(BetweenFlights).AppendCallback([this, flight] { StartFlight(flight); });
        }
        sequence.AppendInterval(BetweenFlights);
    } else {
        sequence.AppendInterval(BetweenFlights);
        // A large drop counts down in as many steps as a gain shows icons, each taking its share.
        const int64_t drop = int64_t(startAmount) - finalAmount;
        const int steps = int(std::min<int64_t>(drop, MaxLossSteps));
        for (int step = 1; step <= steps; ++step) {
            // Multiplying before dividing spreads the rounding and makes the last step land
            // exactly on `finalAmount`. From 100 to 75 in 10 steps, the values run 98, 95, 93, 90
            // and so on down to 75. `drop` is 64 bits wide, so the product cannot overflow.
            const int value = int(startAmount - drop * step / steps);
            sequence
                .AppendCallback([this, value] {
                    PunchIcon();
                    SetValue(value);
                    ValueChangedDuringAnimation.Raise(value);
                    PlaySound(&SoundParameters::SFX_Menu_Progression_IconJump_P2);
                })
                .AppendInterval(BetweenFlights);
        }
    }
    // The sequence holds the starts of the flights, not their moves, which are separate tweens.
    // Its completion therefore follows the last start by one `BetweenFlights`.
    sequence.OnComplete(std::move(onComplete));
    // Kept so that the next change of points can finish this one early. Item flights do not store
    // their sequence and are not overtaken this way.
    _animationSequence = sequence;
    EndStepSoon(std::move(end));
}

void MetaButtonAnimation::AnimateSpecialItems(std::string tagName, int amount, bool isOnRight, bool setValue,
                                              Action onComplete) {
    const Ref<MetaButtonAnimation> self = this;
    Enqueue(
        tagName,
        [self, amount, isOnRight, setValue](Action end) {
            if (!self) return end();
            self->RunItemFlight(amount, isOnRight, setValue, std::move(end));
        },
        std::move(onComplete));
}

Task<> MetaButtonAnimation::AnimateSpecialItemsAsync(std::string tagName, int amount, bool isOnRight, bool setValue) {
    // The flag is shared because the queued callback and the waiting predicate each hold it, and
    // neither depends on the other's lifetime.
    auto done = std::make_shared<bool>(false);
    AnimateSpecialItems(std::move(tagName), amount, isOnRight, setValue, [done] { *done = true; });
    co_await WaitUntil([done] { return *done; });
}

void MetaButtonAnimation::RunItemFlight(int amount, bool isOnRight, bool setValue, Action end) {
    // `isOnRight` selects `_animationSourceLeft`; that field is optional, so the ordinary source
    // stands in when it is not set.
    const Ref<RectTransform> source = isOnRight && _animationSourceLeft ? _animationSourceLeft : _animationSource;
    if (_quantityLabel) ShowQuantityLabel(amount, source->GetNode());
    // Read when the step runs, not when it was queued, so changes made while it waited are
    // counted. From 4, three items carry 5, 6 and 7.
    const int start = _currentValue;
    source->GetNode()->SetActive(true);

    const Tween sequence = Tween::Sequence(this);
    const std::vector<Ref<Node>> icons = SpawnIcons(amount, source, true);
    AppendAppearances(sequence, icons);
    for (int i = 0; i < amount; ++i) {
        // `RaisesValue` and `HidesLabel` stay off: item arrivals move the bar without telling
        // listeners, and the label goes only through the fade that the last flight starts.
        const Flight flight{.Icon = icons[size_t(i)],
                            .Value = setValue ? std::optional<int>(start + i + 1) : std::nullopt,
                            .Remaining = amount - 1 - i,
                            .MoveDelay = ItemMoveDelay};
        sequence.AppendInterval(BetweenFlights).AppendCallback([this, flight] { StartFlight(flight); });
    }
    EndStepSoon(std::move(end));
}

void MetaButtonAnimation::ShowQuantityLabel(int amount, Ref<Node> under) {
    if (!alwaysDisplayQuantityLabel && amount <= 1) {
        _quantityLabel->GetNode()->SetActive(false);
        return;
    }
    const Ref<Node> label = _quantityLabel->GetNode();
    label->SetActive(true);
    // Without a new parent, the label stays wherever it was last placed.
    if (under) label->SetParent(under, Keep::LocalPose);
    _quantityLabel->SetPlainText(fmt::format("+{}", amount));
    // Cleared first so that the fade starts from nothing even if the label was still visible from
    // an earlier step.
    _quantityLabel->Tint = TransparentWhite;
    UiTween::Fade(_quantityLabel, 1.0f, 0.4f);
}

std::vector<Ref<Node>> MetaButtonAnimation::SpawnIcons(int count, Ref<RectTransform> source, bool keepColour) {
    const Ref<Node> original = _animationTemplate->GetNode();
    std::vector<Ref<Node>> icons;
    for (int k = 1; k <= count; ++k) {
        const Ref<Node> icon = Instantiate(original, Placement(original->Parent()));
        icon->SetAsFirstSibling();
        const float dy = k % 2 == 1 ? float(Random::Range(-20, 0)) : float(Random::Range(0, 20));
        // The copies form a loose zigzag row: each stands about 20 further along x than the one
        // before, odd ones at or below the source's height and even ones at or above it. The third
        // lands about 60 along, give or take 5.
        icon->SetPosition(source->GetNode()->Position() + Vec3(20.0f * float(k) + float(Random::Range(-5, 5)), dy, 0));
        // Either way the icon starts with zero alpha and stays unseen until its turn in
        // AppendAppearances fades it in.
        if (const Ref<Image> image = icon->Get<Image>())
            image->Tint = keepColour ? Color{image->Tint.r, image->Tint.g, image->Tint.b, 0} : TransparentWhite;
        icon->SetActive(true);
        icon->SetLocalScale(IconScale);
        icons.push_back(icon);
    }
    return icons;
}

// Adds the pop-ups one after another, 0.15 s for each icon: a 0.1 s pause and a 0.05 s stretch.
// The fade and the settling to `IconScale` start alongside as tweens of their own and do not
// lengthen the sequence. Three icons thus take 0.45 s, plus the 0.1 s before the closing callback.
void MetaButtonAnimation::AppendAppearances(const Tween& sequence, const std::vector<Ref<Node>>& icons) {
    for (const Ref<Node>& icon : icons) {
        sequence.AppendInterval(0.1f).Append(
            Tween::Scale(icon, Vec3(1.8f, 1, 1), 0.05f)
                .Ease(Ease::Linear)
                .OnStart([icon] {
                    if (const Ref<Image> image = icon->Get<Image>()) UiTween::Fade(image, 1.0f, 0.1f);
                    Tween::Scale(icon, IconScale, 0.2f).Delay(0.1f).Ease(Ease::OutBack, 10);
                })
                .OnComplete([] { PlaySound(&SoundParameters::SFX_Menu_Progression_IconSpawn); }));
    }
    // Flights are appended after this callback, so each remaining icon is fully opaque before the
    // first one leaves. Icons that are gone by now are skipped.
    sequence.AppendInterval(0.1f).AppendCallback([icons] {
        for (auto icon = icons.rbegin(); icon != icons.rend(); ++icon)
            if (*icon)
                if (const Ref<Image> image = (*icon)->Get<Image>()) image->Tint = Color{1, 1, 1, 1};
    });
}

void MetaButtonAnimation::StartFlight(const Flight& flight) {
    if (flight.Remaining == 0 && _quantityLabel) {
        const Ref<TextLabel> label = _quantityLabel;
        UiTween::Fade(label, 0.0f, 0.3f).OnComplete([label] { label->GetNode()->SetActive(false); });
    }
    PlaySound(&SoundParameters::SFX_Menu_Progression_IconJump_P1);
    const Ref<Node> icon = flight.Icon;
    // An icon that is already gone ends its flight here, with no landing.
    if (!icon) return;
    icon->SetLocalScale(Vec3(1.6f, 1.2f, 1));
    Tween::Scale(icon, 1.0f, 0.2f);
    Tween::LocalRotate(icon, _animationTarget->GetNode()->LocalRotation(), 0.2f).Delay(0.1f);
    // The landing hangs on the move alone: 0.3 s after the start for a gain, and 0.4 s for an
    // item, whose move waits `ItemMoveDelay`.
    Tween::Move(icon, _animationTarget->GetNode()->Position(), 0.3f)
        .Delay(flight.MoveDelay)
        .Ease(Ease::InBack)
        .OnComplete([this, flight] { Land(flight); });
}

void MetaButtonAnimation::Land(const Flight& flight) {
    // Each flight has a copy of its own; one left behind at every landing would pile up in the badge.
    if (flight.Icon) flight.Icon->Destroy();
    PunchIcon();
    if (flight.Value) {
        SetValue(*flight.Value);
        // Raised after SetValue, so a listener that reads CurrentValue or Fill already sees the
        // new state.
        if (flight.RaisesValue) ValueChangedDuringAnimation.Raise(*flight.Value);
    }
    PlaySound(&SoundParameters::SFX_Menu_Progression_IconJump_P2);
    if (_collectParticles) {
        const Ref<UiParticles> burst = _collectParticles->Get();
        burst->GetNode()->SetPosition(_animationTarget->GetNode()->Position());
        burst->GetNode()->SetActive(true);
        burst->Play();
    }
    if (flight.HidesLabel && _quantityLabel) _quantityLabel->GetNode()->SetActive(false);
}

void MetaButtonAnimation::PunchIcon() {
    // Arrivals can be 0.02 s apart while a punch lasts 0.25 s. Without stopping the running punch
    // and resetting the scale, each new one would start from a swollen size and the icon could
    // drift from its normal scale.
    Tween::Kill(_iconContainer);
    _iconContainer->SetLocalScale(1.0f);
    Tween::PunchScale(_iconContainer, Vec3(0.1f), 0.25f, 0, 0);
}

void MetaButtonAnimation::EndStepSoon(Action end) {
    // A sequence separate from the icons' one, so the wait is the same however many icons there
    // are: three are still popping up when the queue is released.
    Tween::Sequence(this).AppendInterval(StepSeconds).AppendCallback(std::move(end));
}

} // namespace pitfold
