/*
 * Draws the remaining time as text and as a gauge with a star colour, and plays the effects for
 * time added, taken or frozen. SetTime is the regular entry: it updates text, colour and bar, and
 * runs the warning in the last thirty seconds. CountUp and CountDown set IsAddingTime on the game
 * manager while they run, and SetTime returns at once while it is set, so it does not overwrite
 * the number being counted. _gaugeColor remembers by address which sprite set is shown or coming.
 */
#include "game/ui/level/hud/UILevelTimer.h"

#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/levelplay/hole/Hole.h"
#include "game/ui/level/hud/HudCopies.h"
#include "game/ui/level/hud/UIFreezeTimeEffect.h"
#include "game/ui/widgets/effects/GameVFX_PlayableDirector.h"
#include "game/ui/widgets/progress/ProgressBar.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

constexpr int WarningSeconds = 30;
constexpr float MoveSeconds = 0.3f;
constexpr float EmphasisScale = 1.2f;
constexpr float TextDrift = 30;

/// A curve from where the node is, that has gone `bend` of the way on each axis at its middle.
Tween Swoop(Ref<Node> node, Vec3 to, Vec2 bend) {
    // Read at the call, so the node must be in place first. From (0, 0) to (100, 200) with a bend
    // of (0.8, 0.5), the path passes through (80, 100).
    Vec3 from = node->Position();
    return Tween::Path(node, {from + (to - from) * Vec3(bend, 0), to}, MoveSeconds, PathType::CatmullRom);
}

} // namespace

REGISTER_TYPE(UILevelTimer);

void UILevelTimer::TimerColorSprites::Describe(Fields& fields) {
    fields("fillSprite", fillSprite);
    fields("edgeSprite", edgeSprite);
}

void UILevelTimer::Describe(Fields& fields) {
    fields("_timerScaleObject", _timerScaleObject);
    fields("_timerColor", _timerColor);
    fields("_timerAddColor", _timerAddColor);
    fields("_timerRemoveColor", _timerRemoveColor);
    fields("_timerText", _timerText);
    fields("_timerAddText", _timerAddText);
    fields("_progressBar", _progressBar);
    fields("_timerGaugeFill1Image", _timerGaugeFill1Image);
    fields("_timerGaugeEdge1Image", _timerGaugeEdge1Image);
    fields("_timerGaugeFill2Image", _timerGaugeFill2Image);
    fields("_timerGaugeEdge2Image", _timerGaugeEdge2Image);
    fields("_timerColor3Stars", _timerColor3Stars);
    fields("_timerColor2Stars", _timerColor2Stars);
    fields("_timerColor1Star", _timerColor1Star);
    fields("_timerColorFreeze", _timerColorFreeze);
    fields("_timerRedFlagVFX", _timerRedFlagVFX);
    fields("_chronoVFX", _chronoVFX);
    fields("_freezeVFX", _freezeVFX);
    fields("_timerFreezed", _timerFreezed);
    fields("_antichronoImage", _antichronoImage);
    fields("_antichronoIconAnchorTransform", _antichronoIconAnchorTransform);
}

void UILevelTimer::OnEnable() {
    _timerText->Tint = Color::White();
}

void UILevelTimer::OnDisable() {
    // Also ends a running blend, so the timer comes back with a settled gauge.
    SetTimeGaugeColor(_timerColor3Stars);
    StopFreezeSound();
}

void UILevelTimer::SetTime(int seconds, int max) {
    constexpr float TickSeconds = 1;
    if (IGameManager::Instance()->IsAddingTime) return;
    // A max of zero or less gives an empty gauge instead of a division by zero.
    float fraction = max > 0 ? float(seconds) / float(max) : 0;
    ShowSeconds(seconds);
    ShowStarBand(fraction);
    _progressBar->DOValue(fraction, TickSeconds).Ease(Ease::Linear);
    if (seconds <= WarningSeconds) Warn(seconds);
}

void UILevelTimer::ShowSeconds(int seconds) {
    // 125 reads 2:05. Minutes wrap at sixty, so 3725 reads 2:05 as well.
    _timerText->SetText(fmt::format("{}:{:02}", seconds / 60 % 60, seconds % 60));
}

void UILevelTimer::ShowStarBand(float fraction) {
    constexpr float ChangeSeconds = 2;
    if (fraction < 0 || fraction > 1) return;
    const std::vector<float>& thresholds = IApp::Settings().StarThresholds;
    // The list needs at least three entries, or at() throws. With 0.3 and 0.6 at indices 1 and 2,
    // a fraction of 0.5 gives two stars; one equal to a threshold belongs to the higher band.
    const TimerColorSprites& band = fraction < thresholds.at(1)   ? _timerColor1Star
                                    : fraction < thresholds.at(2) ? _timerColor2Stars
                                                                  : _timerColor3Stars;
    // Without this test each call would restart the two-second blend. After a freeze the gauge
    // still points at the freeze colours, so the next call that gets here blends back to a star
    // band.
    if (&band != _gaugeColor) ChangeTimeGaugeColor(band, ChangeSeconds);
}

void UILevelTimer::SetTimeGaugeColor(const TimerColorSprites& target) {
    // Keeps the address, so the target must outlive its use here; the callers pass members of this
    // component.
    _gaugeColor = &target;
    _gaugeColorChange.Kill();
    _timerGaugeFill1Image->SetSprite(target.fillSprite);
    _timerGaugeEdge1Image->SetSprite(target.edgeSprite);
    _timerGaugeFill2Image->SetEnabled(false);
    _timerGaugeEdge2Image->SetEnabled(false);
}

void UILevelTimer::ChangeTimeGaugeColor(const TimerColorSprites& target, float duration) {
    // Settles an unfinished blend on its own target first, so the new colour fades in over a whole
    // picture. This has to come before _gaugeColor changes.
    SetTimeGaugeColor(*_gaugeColor);
    _gaugeColor = &target;
    _timerGaugeFill2Image->SetSprite(target.fillSprite);
    _timerGaugeEdge2Image->SetSprite(target.edgeSprite);
    auto blend = [this](float alpha) {
        for (Ref<Image> image : {_timerGaugeFill2Image, _timerGaugeEdge2Image}) {
            // Switched on together with its alpha, so the overlay is not drawn at the alpha that
            // an earlier blend left.
            image->SetEnabled(true);
            image->Tint.a = alpha;
        }
    };
    _gaugeColorChange = Tween::Progress(this, duration, blend).Ease(Ease::Linear);
    // Moves the new sprites to the first pair and hides the overlay, ready for the next change.
    _gaugeColorChange.OnComplete([this] { SetTimeGaugeColor(*_gaugeColor); });
}

void UILevelTimer::Warn(int seconds) {
    constexpr int FlagEvery = 10;
    constexpr int HapticSeconds = 5;
    // Within the warning this means 30, 20, and then every call from 10 down.
    if (seconds <= FlagEvery || seconds % FlagEvery == 0) ShowRedFlag();
    // The call that starts the pulse does nothing more, so the haptic and the ending wait for
    // later calls.
    if (!_timerWarningTween) {
        StartChronoWarning();
    } else if (seconds == HapticSeconds && !std::exchange(_warningHapticSent, true)) {
        VibrationsManager::VibrateHaptic(VibrationType::Light);
    } else if (seconds <= 0) {
        _warningHapticSent = false;
        EndChronoWarning();
    }
}

void UILevelTimer::ShowRedFlag() {
    if (!IGameManager::Instance()->IsBreaktimeLevel) _timerRedFlagVFX->Show(true);
}

void UILevelTimer::StartChronoWarning() {
    constexpr Color Alarm = Color::Hex(0xff4b4b);
    _timerWarningTween = UiTween::Tint(_timerText, Alarm, 1).Ease(Ease::Linear).Loops(Tween::Endless, LoopType::Yoyo);
}

void UILevelTimer::EndChronoWarning() {
    constexpr float FadeSeconds = 0.5f;
    // The pulse has no end of its own, and would go on tinting the text against the fade.
    _timerWarningTween.Kill();
    _timerWarningTween = UiTween::Tint(_timerText, Color::White(), FadeSeconds);
}

void UILevelTimer::AddTimerSeconds(int currentTime, int seconds) {
    StartRoutine(CountUp(currentTime, seconds));
}
void UILevelTimer::RemoveTimerSeconds(int currentTime, int seconds) {
    StartRoutine(CountDown(currentTime, seconds));
}

Routine UILevelTimer::CountUp(int currentTime, int seconds) {
    constexpr float EffectSeconds = 1;
    constexpr float PauseBeforeCount = 0.2f;
    IGameManager::Instance()->IsAddingTime = true;
    Ref<GameVFX_PlayableDirector> effect = HudCopies::Make(_chronoVFX);
    effect->Show(false);
    // The copy removes itself a second after its animation's length, independently of this
    // routine.
    effect->GetNode()->DestroyAfter(effect->ShowPlayable()->Length() + 1);
    co_await WaitSeconds(EffectSeconds);

    // Enlarges and tints the timer; Relax undoes that once the count has ended.
    Announce(fmt::format("+{}s", seconds), _timerAddColor, TextDrift);
    co_await WaitSeconds(PauseBeforeCount);
    co_await Count(currentTime, seconds);
    Relax();
    IGameManager::Instance()->IsAddingTime = false;
}

Routine UILevelTimer::CountDown(int currentTime, int seconds) {
    constexpr float FlightAndPause = 1;
    constexpr float ShrinkPerSecond = 0.05f;
    constexpr float ShrinkDelay = 0.1f;
    constexpr float IconLingers = 0.5f;
    constexpr float PauseAfterCount = 0.2f;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Malus_AntiChrono_P1);
    ShowRedFlag();
    IGameManager::Instance()->IsAddingTime = true;
    Ref<Hole> hole = IGameManager::Instance()->LocalPlayer();
    hole->AntiChrono();
    // The icon starts at the hole and flies to the anchor, while the wait below covers its 0.3
    // seconds of flight.
    Ref<Node> icon = ShowChronoIcon(_antichronoImage, _antichronoIconAnchorTransform->Position(), hole->Position());
    Announce(fmt::format("-{}s", seconds), _timerRemoveColor, -TextDrift);
    co_await WaitSeconds(FlightAndPause);

    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Malus_AntiChrono_P2);
    // Ten seconds taken shrink the icon over 0.5 seconds, after the 0.1 of delay.
    Tween::Scale(icon, 0.0f, float(seconds) * ShrinkPerSecond).Delay(ShrinkDelay).Ease(Ease::Linear);
    ShowRedFlag();
    co_await Count(currentTime, -seconds);
    Relax();
    // The count takes half a second whatever the amount, so for more than 8 seconds taken the
    // shrink is still running and is cut short here.
    Tween::Kill(icon);
    icon->DestroyAfter(IconLingers);
    co_await WaitSeconds(PauseAfterCount);
    // Released after the pause, so that the final number stands for a moment before SetTime may
    // replace it.
    IGameManager::Instance()->IsAddingTime = false;
}

/// The level always keeps a second.
Routine UILevelTimer::Count(int from, int change) {
    constexpr float CountSeconds = 0.5f;
    if (change == 0) co_return;
    co_await Tween::Value(this, from, from + change, CountSeconds, [this](int seconds) {
        // Only the text is clamped: from 8 with a change of -10 the value runs on to -2, while the
        // timer stops at 0:01.
        ShowSeconds(std::max(seconds, 1));
    }).Ease(Ease::Linear);
}

void UILevelTimer::Announce(const std::string& text, Color color, float drift) {
    Ref<TextLabel> label = HudCopies::Make(_timerAddText);
    label->SetText(text);
    label->Tint = color;
    // The move takes 2 seconds and the fade ends at 1 + 1, so the label is clear by the time it is
    // destroyed.
    HudCopies::DriftAway(label, {.Distance = drift, .Seconds = 2, .FadeDelay = 1, .FadeSeconds = 1})
        .OnComplete([label] { label->GetNode()->Destroy(); });
    Tween::Scale(_timerScaleObject, EmphasisScale, MoveSeconds);
    _timerText->Tint = color;
}

void UILevelTimer::Relax() {
    Tween::Scale(_timerScaleObject, 1.0f, MoveSeconds);
    _timerText->Tint = _timerColor;
}

Ref<Node> UILevelTimer::ShowChronoIcon(Ref<Image> image, Vec3 anchor, Vec3 worldPosition) {
    constexpr float FullScale = 1.5f;
    Ref<Node> icon = HudCopies::Make(image)->GetNode();
    // Must come before Swoop, which takes the node's present position as its start.
    icon->SetPosition(HudCopies::OnScreen(worldPosition));
    Tween::Scale(icon, FullScale, MoveSeconds);
    Swoop(icon, anchor, {0.8f, 0.5f}).Ease(Ease::OutBack);
    return icon;
}

void UILevelTimer::ShowFreezeTime(Ref<Node> icon) {
    constexpr float ShakeSeconds = 1;
    constexpr float ShakeStrength = 10;
    constexpr float ChangeSeconds = 1;
    Swoop(icon, _timerScaleObject->Position(), {0.5f, 0.8f})
        .Ease(Ease::OutSine)
        .OnComplete([icon, block = _timerScaleObject] {
            Tween::ShakePosition(block, ShakeSeconds, {ShakeStrength, ShakeStrength, 0});
            icon->Destroy();
        });
    _freezeVFX->Show();
    // A second freeze would otherwise overwrite the handle of the looping sound, and nothing here
    // could stop it any more.
    StopFreezeSound();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_TimeFreeze_On);
    _freezeAudioSource = ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_TimeFreeze_Ongoing, true);
    Tween::Kill(_timerFreezed);
    UiTween::Fade(_timerFreezed, 1, MoveSeconds);
    ChangeTimeGaugeColor(_timerColorFreeze, ChangeSeconds);
}

// Leaves the gauge colour alone; SetTime brings the star band back.
void UILevelTimer::HideFreezeTime() {
    _freezeVFX->Hide();
    // A fade still running would raise the alpha again after it is cleared.
    Tween::Kill(_timerFreezed);
    _timerFreezed->Tint.a = 0;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_TimeFreeze_Off);
    StopFreezeSound();
}

void UILevelTimer::StopFreezeSound() {
    // Emptying the handle first makes repeated calls harmless, as when the timer is disabled after
    // the freeze has ended.
    if (Ref<AudioSource> source = std::exchange(_freezeAudioSource, nullptr)) source->Stop();
}

} // namespace pitfold
