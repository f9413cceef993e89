#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/text/Strings.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/offers/chainoffers/ChainOfferScreenEvents.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/util/async/UserInteractionManager.h"

namespace pitfold {

class ChainOfferSlot;
class ChainOffersViewModel;
class RectTransform;
class TextLabel;
class Timer;
class UIChainOfferScreenAnimationsConfigSo;
class UIChainOfferScreenBaseSlotTemplate;
class UITimer;

/// The countdown of the chain's screen, and what it says once the week is over.
class UIChainOfferScreenTimer final : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<Timer> timer);
    void SetFinishedState();

private:
    void OnEnable() override;
    void OnTimerEnd() { SetFinishedState(); }

    Ref<UITimer> uiTimer;
    Ref<TextLabel> timerText;
    LocalizedString finishedLocalization;
};

/// The week's chain as a few positions: the first holds the current slot, the others the slots after it. A claim
/// collapses the first, slides the others one place on, and brings the freed object back at the end with the next
/// slot of the chain. Both layouts use it, with their own slots, anchors and timings.
class UIChainOfferScreen final : public UIScreenBase, public ChainOfferScreenEvents, public IUserInteractionProvider {
public:
    void Describe(Fields& fields) override;

    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void Close() override;
    /// Off while the slots slide in, and while a claim moves them on.
    bool CanUserInteract() const override;
    void SetInteractionEnabled(bool enabled) override { SetCanUserInteract(enabled); }

private:
    void RetrievingScreenDataFromParameters() override;
    void ViewModelOnOnSlotClaimed(const std::shared_ptr<ChainOfferSlot>& slot);
    void SetSlotDataInVisualOrderedList();
    Task<> PlayOpeningAnimation();
    Task<> AnimateSlot(std::shared_ptr<ChainOfferSlot> slot);
    Task<> AnimateSlotClaimAndShiftAsync();
    Task<> AnimateSlotShiftAsync(Ref<UIChainOfferScreenBaseSlotTemplate> first);
    Task<> ScaleOutFirstSlotAsync(Ref<UIChainOfferScreenBaseSlotTemplate> slot);
    Task<> ScaleInLastSlotAsync(Ref<UIChainOfferScreenBaseSlotTemplate> slot, std::shared_ptr<ChainOfferSlot> next);
    Task<> SlotsMovementAsync();
    Task<> MoveOneSlotAsync(Ref<UIChainOfferScreenBaseSlotTemplate> slot, int position, int entry, float delay,
                            float duration);
    Task<> MoveToPosition(Ref<UIChainOfferScreenBaseSlotTemplate> slot, int position, std::optional<float> duration);
    void UpdateOrderedListAfterAnim(Ref<UIChainOfferScreenBaseSlotTemplate> newSlot);
    void SetCanUserInteract(bool value) const;
    int VisibleCount() const { return int(slotPool.size()); }
    std::string TweenId() const;

    Ref<UIChainOfferScreenTimer> timer;
    std::vector<Ref<UIChainOfferScreenBaseSlotTemplate>> slotPool;
    std::vector<Ref<RectTransform>> slotAnchors;
    Ref<RectTransform> slotEntryAnchor;
    bool enableOpeningAnimation = true;
    bool usePivotToScaleInAndOut = false;
    AssetRef<UIChainOfferScreenAnimationsConfigSo> animationsConfig;

    std::shared_ptr<ChainOffersViewModel> _viewModel;
    /// What the screen hears of its view model, from its opening until it closes.
    OwnerSpan _bound;
    std::vector<Ref<UIChainOfferScreenBaseSlotTemplate>> _visualSlotsOrderList;
};

} // namespace pitfold
