#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class CanvasGroup;
class Image;

/// The ring around the hole that fills towards its next level, and throbs when that is near.
class HoleXpBar final : public Component {
public:
    void Describe(Fields& fields) override;

    /// `percent` runs from 0 to 1.
    void SetFillAmount(float percent, bool tween);
    void SetColor(Color main, Color glow);
    /// Its level is reached: it fades out for good.
    void ValidateLevel();

private:
    void LateUpdate() override;
    void ShowFill(float fill);

    Ref<CanvasGroup> _canvasGroup;
    Ref<Image> _mainImage;
    Ref<Image> _outlineImage;
    std::vector<Ref<Image>> _innerGlowImage;
    std::vector<Ref<Image>> _innerEndGlowImage;
    Ref<Node> _barContainer;
    /// These turn with the end of the fill.
    std::vector<Ref<Node>> _innerGlowContainer;
    /// The round caps at both ends of the fill; the content of the second stays upright.
    Ref<Node> _startGaugeObject;
    Ref<Image> _startGaugeImage;
    Ref<Node> _endGaugeObject;
    Ref<Node> _endGaugeTransform;
    Ref<Image> _endGaugeImage;
    Ref<Node> _endGaugeContentTransform;
    std::vector<Ref<Image>> _gaugeImage;
    float _minScale = 0.9f;
    float _maxScale = 1;

    Color _glowColor;
    float _percent = 0;
    float _cos = 0;
};

} // namespace pitfold
