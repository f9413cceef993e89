/*
 * Sets what a compass widget shows: its tint, its distance in whole metres and its turn about z.
 * The base type looks up its image and label on each call and skips whichever is absent, while the
 * mission type writes through its described references without a check.
 */
#include "game/levelplay/compass/Indicator.h"

#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(Indicator);
REGISTER_TYPE(MissionIndicator);

void Indicator::Describe(Fields& fields) {
    fields("indicatorType", _indicatorType);
}

void Indicator::SetImageColor(Color color) {
    if (const Ref<Image> image = Get<Image>()) image->Tint = color;
}

void Indicator::SetDistanceText(float distance) {
    // Inactive children are searched too, so a label that is switched off still gets its text;
    // 12.7 becomes "12 m".
    if (const Ref<TextLabel> label = GetInChildren<TextLabel>(Search::IncludeInactive))
        label->SetText(distance >= 0 ? fmt::format("{} m", Math::FloorToInt(distance)) : "");
}

void Indicator::SetAngle(float degrees) {
    GetNode()->SetEuler({0, 0, degrees});
    // The label would turn with its parent, so its own rotation goes back to zero after the
    // widget's is set.
    if (const Ref<TextLabel> label = GetInChildren<TextLabel>(Search::IncludeInactive)) label->GetNode()->SetEuler({});
}

void MissionIndicator::Describe(Fields& fields) {
    Indicator::Describe(fields);
    fields("objectiveImage", _objectiveImage);
    fields("targetImage", _targetImage);
    fields("_rotationContainer", _rotationContainer);
    fields("amountLabel", _amountLabel);
}

void MissionIndicator::SetText(const std::string& text) {
    _amountLabel->SetText(text);
}

void MissionIndicator::SetObjectiveSprite(AssetRef<Sprite> sprite) {
    _objectiveImage->SetSprite(std::move(sprite));
}

void MissionIndicator::SetTargetSprite(AssetRef<Sprite> sprite) {
    _targetImage->SetSprite(std::move(sprite));
}

void MissionIndicator::SetAngle(float degrees) {
    GetNode()->SetEuler({0, 0, degrees});
    _rotationContainer->SetEuler({});
}

} // namespace pitfold
