#pragma once

#include "engine/anim/Tween.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class AudioSource;
class GameVFX_PlayableDirector;
class Image;
class ProgressBar;
class Sprite;
class TextLabel;
class UIFreezeTimeEffect;

/// Shows the time that is left, over a gauge whose colour says how many stars that still earns. The game manager keeps
/// the real time, and holds it while seconds are being counted on or off here.
class UILevelTimer final : public Component {
public:
    struct TimerColorSprites {
        void Describe(Fields& fields);

        AssetRef<Sprite> fillSprite;
        AssetRef<Sprite> edgeSprite;
    };

    void Describe(Fields& fields) override;

    void SetTime(int seconds, int max);
    void AddTimerSeconds(int currentTime, int seconds);
    void RemoveTimerSeconds(int currentTime, int seconds);
    /// Flies `icon` to the timer, and destroys it there.
    void ShowFreezeTime(Ref<Node> icon);
    void HideFreezeTime();
    void ShowRedFlag();
    Ref<Node> TimerTransform() const { return _timerScaleObject; }

private:
    void OnEnable() override;
    void OnDisable() override;

    void ShowSeconds(int seconds);
    void ShowStarBand(float fraction);
    void SetTimeGaugeColor(const TimerColorSprites& target);
    void ChangeTimeGaugeColor(const TimerColorSprites& target, float duration);

    void Warn(int seconds);
    void StartChronoWarning();
    void EndChronoWarning();

    Routine CountUp(int currentTime, int seconds);
    Routine CountDown(int currentTime, int seconds);
    Routine Count(int from, int change);
    void Announce(const std::string& text, Color color, float drift);
    void Relax();
    Ref<Node> ShowChronoIcon(Ref<Image> image, Vec3 anchor, Vec3 worldPosition);
    void StopFreezeSound();

    Ref<Node> _timerScaleObject;
    Color _timerColor;
    Color _timerAddColor;
    Color _timerRemoveColor;
    Ref<TextLabel> _timerText;
    Ref<TextLabel> _timerAddText;
    Ref<ProgressBar> _progressBar;
    /// The first pair shows the present colour; the second fades a new one in over it.
    Ref<Image> _timerGaugeFill1Image;
    Ref<Image> _timerGaugeEdge1Image;
    Ref<Image> _timerGaugeFill2Image;
    Ref<Image> _timerGaugeEdge2Image;
    TimerColorSprites _timerColor3Stars;
    TimerColorSprites _timerColor2Stars;
    TimerColorSprites _timerColor1Star;
    TimerColorSprites _timerColorFreeze;
    Ref<GameVFX_PlayableDirector> _timerRedFlagVFX;
    Ref<GameVFX_PlayableDirector> _chronoVFX;
    Ref<UIFreezeTimeEffect> _freezeVFX;
    Ref<Image> _timerFreezed;
    Ref<Image> _antichronoImage;
    Ref<Node> _antichronoIconAnchorTransform;

    /// What the gauge shows, or is changing to.
    const TimerColorSprites* _gaugeColor = &_timerColor3Stars;
    Tween _gaugeColorChange;
    /// The pulse, or its closing fade.
    Tween _timerWarningTween;
    bool _warningHapticSent = false;
    Ref<AudioSource> _freezeAudioSource;
};

} // namespace pitfold
