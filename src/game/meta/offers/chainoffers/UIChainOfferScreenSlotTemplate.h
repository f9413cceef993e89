#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Animator;
class CanvasGroup;
class ChainOfferSlot;
class ChainOffersViewModel;
class Image;
class TextLabel;
class UIChainOfferScreenAnimationsConfigSo;
class UIChainOfferScreenChestRewardsContainer;
class UIChainOfferScreenRewardsContainer;

/// One slot of the chain's screen: its rewards or its chest, its button with the price or "Free", and its locked or
/// claimable look. The screen binds the same object to another slot after each claim, so a binding redraws it all.
class UIChainOfferScreenBaseSlotTemplate : public Component {
public:
    static constexpr int ClaimLayerIndex = 0;

    void Describe(Fields& fields) override;

    virtual void Initialize(std::shared_ptr<ChainOffersViewModel> viewModel, std::shared_ptr<ChainOfferSlot> slot,
                            int index);
    /// The button's handler.
    void ClaimReward();
    virtual void SetLockedState();
    virtual Task<> PlayClaimAnimationAsync();
    /// What runs beside a move to the position `index`.
    virtual Task<> MoveSlotParallelAnimationAsync(int index);
    virtual Task<> PlayUnlockAnimationAsync();
    virtual void PrepareForReuse();
    virtual bool ShouldUseChestPresentation() const;

    const std::shared_ptr<ChainOfferSlot>& Slot() const { return _slot; }

protected:
    AssetRef<UIChainOfferScreenAnimationsConfigSo> animationsConfig;

private:
    void SetVisualState();
    void SetClaimable();
    void SetRewards();
    void DeactivateContainers();
    void DisplayLockedMessage();
    void PlayLockMessageAnimation(Ref<TextLabel> text) const;
    void SetInput(bool enabled, float alpha);

    Ref<Animator> animator;
    std::vector<Ref<UIChainOfferScreenRewardsContainer>> rewardsContainers;
    Ref<UIChainOfferScreenChestRewardsContainer> chestRewardsContainers;
    Ref<TextLabel> buttonLabel;
    Ref<CanvasGroup> canvasGroup;

    std::shared_ptr<ChainOffersViewModel> _viewModel;
    std::shared_ptr<ChainOfferSlot> _slot;
    Ref<UIChainOfferScreenRewardsContainer> _activeRewardsContainer;
};

/// The colour of one position of the endless screen, on the slot's border and panel.
class UIChainOfferScreenSlotColourHelper final : public Component {
public:
    void Describe(Fields& fields) override;

    void ChangeSlotAlpha(float alpha);
    Task<> FadeSlot(float fadeEndValue, float fadeDuration);
    Task<> DisplaySlotColour(float fadeDuration) { return FadeSlot(1, fadeDuration); }
    Task<> HideSlotColour(float fadeDuration) { return FadeSlot(0, fadeDuration); }

private:
    Ref<Image> borderImage;
    Ref<Image> panelImage;
};

/// A slot of the endless screen, which takes the colour of each position that it moves to.
class UIChainOfferScreenEndlessSlotTemplate final : public UIChainOfferScreenBaseSlotTemplate {
public:
    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<ChainOffersViewModel> viewModel, std::shared_ptr<ChainOfferSlot> slot,
                    int index) override;
    Task<> MoveSlotParallelAnimationAsync(int index) override;

private:
    std::vector<Ref<UIChainOfferScreenSlotColourHelper>> chainOfferSlotColourHelper;
};

} // namespace pitfold
