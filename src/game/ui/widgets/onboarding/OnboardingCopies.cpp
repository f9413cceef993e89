/*
 * Components that fill an onboarding page with copies of what other widgets show. The copying is
 * done in `OnEnable`, from source references to target references bound in content. The sources
 * must therefore hold their final pictures, texts and children before the page is enabled, and
 * later changes to them do not reach the page until it is enabled again.
 */
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

/// Shows the player's own picture and frame on an onboarding page.
class OnboardingProfile final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("_sourceFrameImage", _sourceFrameImage);
        fields("_sourcePictureImage", _sourcePictureImage);
        fields("_targetFrameImage", _targetFrameImage);
        fields("_targetPictureImage", _targetPictureImage);
    }

private:
    void OnEnable() override {
        // Just the sprites are taken over; size, colour and the rest of the target images stay as
        // the page has them.
        _targetFrameImage->SetSprite(_sourceFrameImage->GetSprite());
        _targetPictureImage->SetSprite(_sourcePictureImage->GetSprite());
    }

    Ref<Image> _sourceFrameImage, _sourcePictureImage;
    Ref<Image> _targetFrameImage, _targetPictureImage;
};
REGISTER_TYPE(OnboardingProfile);

/// Shows the live treasure-item card on an onboarding page.
class OnboardingTreasureItem final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("_sourceProgressText", _sourceProgressText);
        fields("_sourceTimerText", _sourceTimerText);
        fields("_sourceRewardQuantityText", _sourceRewardQuantityText);
        fields("_sourceItemTransform", _sourceItemTransform);
        fields("_sourceRewardTransform", _sourceRewardTransform);
        fields("_targetProgressText", _targetProgressText);
        fields("_targetTimerText", _targetTimerText);
        fields("_targetRewardQuantityText", _targetRewardQuantityText);
        fields("_targetItemTransform", _targetItemTransform);
        fields("_targetRewardTransform", _targetRewardTransform);
    }

private:
    void OnEnable() override {
        // The texts are taken as they read at this moment, so the timer shown on the page stands
        // still while the source's goes on.
        _targetProgressText->SetText(_sourceProgressText->GetText());
        _targetTimerText->SetText(_sourceTimerText->GetText());
        _targetRewardQuantityText->SetText(_sourceRewardQuantityText->GetText());
        // The last child is the one copied, so an item has to be placed after any other children
        // of the source node to be picked. A null child is skipped.
        if (const Ref<Node> item = _sourceItemTransform->Child(_sourceItemTransform->ChildCount() - 1))
            Instantiate(item, _targetItemTransform);
        // Here the source node itself is copied, with what is below it, whereas for the item the
        // source is just the holder.
        Instantiate(_sourceRewardTransform, _targetRewardTransform);
    }

    Ref<TextLabel> _sourceProgressText, _sourceTimerText, _sourceRewardQuantityText;
    Ref<Node> _sourceItemTransform, _sourceRewardTransform;
    Ref<TextLabel> _targetProgressText, _targetTimerText, _targetRewardQuantityText;
    Ref<Node> _targetItemTransform, _targetRewardTransform;
};
REGISTER_TYPE(OnboardingTreasureItem);

} // namespace pitfold
