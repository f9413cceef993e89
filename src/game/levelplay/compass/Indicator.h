#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Sprite;
class TextLabel;

enum class IndicatorType { BOX, ARROW, Custom };
ENUM_NAMES(IndicatorType, BOX, ARROW, Custom)

/// The widget that `OffScreenIndicator` draws for a target. As an arrow it is authored pointing right.
class Indicator : public Component {
public:
    void Describe(Fields& fields) override;

    IndicatorType Type() const { return _indicatorType; }
    bool Active() const { return IsActive(); }
    void Activate(bool show) { SetActive(show); }

    void SetImageColor(Color color);
    /// A negative distance clears it.
    void SetDistanceText(float distance);
    /// Turns the widget, and keeps its text upright.
    virtual void SetAngle(float degrees);

private:
    IndicatorType _indicatorType = IndicatorType::BOX;
};

/// An indicator that shows an objective and how much of it is left.
class MissionIndicator final : public Indicator {
public:
    void Describe(Fields& fields) override;

    void SetText(const std::string& text);
    void SetObjectiveSprite(AssetRef<Sprite> sprite);
    void SetTargetSprite(AssetRef<Sprite> sprite);
    void SetAngle(float degrees) override;

private:
    Ref<Image> _objectiveImage;
    Ref<Image> _targetImage;
    Ref<Node> _rotationContainer;
    Ref<TextLabel> _amountLabel;
};

} // namespace pitfold
