/*
 * Draws one slot of a chain offer on a reusable object, answers its button and plays its claim,
 * unlock and move animations. Initialize stores the view model and the slot, and SetVisualState
 * then derives the look, the rewards and the button text from them. SetRewards records the
 * container it turned on in _activeRewardsContainer, which the tap handler and the claim animation
 * read later. PrepareForReuse drops the binding, so an Initialize has to follow before the slot
 * can be claimed again. The endless variant adds a colour for each position and crossfades between
 * two of them during a move.
 */
#include "game/meta/offers/chainoffers/UIChainOfferScreenSlotTemplate.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ChestType.h"
#include "game/config/ISoundManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersServices.h"
#include "game/meta/offers/chainoffers/ChainOffersViewModel.h"
#include "game/meta/offers/chainoffers/UIChainOfferScreenAnimationsConfigSo.h"
#include "game/meta/offers/chainoffers/UIChainOfferScreenRewards.h"
#include "game/tooltips/TooltipProxy.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/util/async/AsyncHelpers.h"
#include "platform/store/IStore.h"

namespace pitfold {
namespace {

using ChainOffersLogger::LogScreen;
using ChainOffersLogger::LogScreenError;

// Settle lists these four by hand, so a trigger added here has to be added there too, or it could
// stay pending across a reset.
constexpr const char* ClaimTrigger = "ClaimReward";
constexpr const char* UnlockTrigger = "UnlockSlot";
constexpr const char* ClaimableTrigger = "Claimable";
constexpr const char* LockTrigger = "Lock";

/// Leaves the animator in the state of `trigger` at once, so that a recycled slot never shows its last look for a
/// frame, and so that a second trigger of the same frame cannot overtake it.
void Settle(const Ref<Animator>& animator, const char* trigger) {
    for (const char* other : {ClaimTrigger, UnlockTrigger, ClaimableTrigger, LockTrigger}) animator->ResetTrigger(other);
    animator->SetTrigger(trigger);
    // A step of zero makes the animator act on the trigger now, without moving any clip forward in
    // time.
    animator->Advance(0);
}

} // namespace

REGISTER_TYPE(UIChainOfferScreenBaseSlotTemplate);
REGISTER_TYPE(UIChainOfferScreenEndlessSlotTemplate);
REGISTER_TYPE(UIChainOfferScreenSlotColourHelper);
REGISTER_HANDLER(UIChainOfferScreenBaseSlotTemplate, ClaimReward);

void UIChainOfferScreenBaseSlotTemplate::Describe(Fields& fields) {
    // Without an animator the locked, claimable and unlock looks are skipped quietly, but
    // PlayClaimAnimationAsync throws.
    fields("animator", animator, Mark::Optional);
    // The order matters: the container at index n - 1 is the one for n rewards, so three rewards
    // use index 2.
    fields("rewardsContainers", rewardsContainers);
    fields("chestRewardsContainers", chestRewardsContainers, Mark::Optional);
    fields("buttonLabel", buttonLabel);
    fields("canvasGroup", canvasGroup);
    fields("animationsConfig", animationsConfig);
}

// Opacity and input change together, so that a slot hidden during its redraw cannot take a tap.
void UIChainOfferScreenBaseSlotTemplate::SetInput(bool enabled, float alpha) {
    canvasGroup->Alpha = alpha;
    canvasGroup->Interactable = enabled;
    canvasGroup->BlocksRaycasts = enabled;
}

// The two members are stored first because SetVisualState reads them. The slot is invisible and
// inert while it is redrawn. An exception from the redraw is logged and goes no further, so
// SetInput(true, 1) still runs and the slot comes back on screen either way.
void UIChainOfferScreenBaseSlotTemplate::Initialize(std::shared_ptr<ChainOffersViewModel> viewModel,
                                                    std::shared_ptr<ChainOfferSlot> slot, int index) {
    _viewModel = std::move(viewModel);
    _slot = std::move(slot);
    SetInput(false, 0);
    SetActive(true);
    try {
        SetVisualState();
    } catch (const std::exception& error) {
        LogScreenError(fmt::format("SetVisualState failed: {}", error.what()));
    }
    SetInput(true, 1);
    LogScreen(fmt::format("[Anim] SLOT INIT: {} at visual index {}", _slot ? _slot->SlotId() : "null", index));
}

// A null slot gets the locked look, and SetRewards logs it before the early return here.
void UIChainOfferScreenBaseSlotTemplate::SetVisualState() {
    if (_slot && _slot->IsClaimable())
        SetClaimable();
    else
        SetLockedState();
    SetRewards();
    if (!_slot) return;
    if (_slot->IsPaid()) {
        // An unknown product leaves the label empty, rather than with the price of the slot that this object showed
        // before. A build without a store shows no prices at all.
        const std::shared_ptr<IStore>& store = ChainOffersServices::Store();
        const std::optional<StoreProduct> product = store ? store->GetProduct(_slot->Sku()) : std::nullopt;
        // Only a store that doesn't know the product is an error; having no store at all is a
        // normal case and isn't logged.
        if (store && !product) LogScreenError("You can't get product: " + _slot->Sku());
        buttonLabel->SetText(product ? product->LocalizedPriceString : std::string());
    } else {
        buttonLabel->SetText(LocalizedStringsDatabase::Free.Get());
    }
}

void UIChainOfferScreenBaseSlotTemplate::SetClaimable() {
    if (animator) Settle(animator, ClaimableTrigger);
}

void UIChainOfferScreenBaseSlotTemplate::SetLockedState() {
    if (animator) Settle(animator, LockTrigger);
}

void UIChainOfferScreenBaseSlotTemplate::DeactivateContainers() {
    for (const auto& container : rewardsContainers)
        if (container) container->SetActive(false);
    if (chestRewardsContainers) chestRewardsContainers->SetActive(false);
}

// Turns on one container for the slot's rewards. The chest is used when the slot names one and a
// chest container is assigned; a chest slot without that container falls through to the plain
// rows.
void UIChainOfferScreenBaseSlotTemplate::SetRewards() {
    if (!_slot) return LogScreenError("SetRewards failed: Slot is null");
    if (rewardsContainers.empty()) return LogScreenError("There are no rewards containers configured");
    if (_slot->Rewards().empty()) {
        LogScreenError("The rewards in the Slot " + _slot->SlotId() + " are empty");
        return DeactivateContainers();
    }
    const bool chest = ShouldUseChestPresentation();
    // All containers go off first, because this object may have shown a different number of
    // rewards, or a chest, for its previous slot.
    DeactivateContainers();
    if (chest && chestRewardsContainers) {
        chestRewardsContainers->SetActive(true);
        _activeRewardsContainer = chestRewardsContainers;
        chestRewardsContainers->InitializeAsChest(_viewModel, _slot->DisplayChest, _slot->Rewards());
        return;
    }
    // Cleared before the lookup, so that a failed lookup leaves the claim animation with no
    // container to play.
    _activeRewardsContainer = {};
    const size_t count = _slot->Rewards().size();
    // The count is at least 1 here, since empty rewards returned above, so count - 1 cannot wrap.
    // The size test has to come before the indexing: with three containers, four rewards stop at 4
    // > 3 and index 3 is never read.
    if (count > rewardsContainers.size() || !rewardsContainers[count - 1]) {
        LogScreenError(fmt::format("No rewards container for count {}. Available: {}", count, rewardsContainers.size()));
        return DeactivateContainers();
    }
    const Ref<UIChainOfferScreenRewardsContainer> container = rewardsContainers[count - 1];
    container->SetActive(true);
    container->Initialize(_slot->Rewards());
    _activeRewardsContainer = container;
}

bool UIChainOfferScreenBaseSlotTemplate::ShouldUseChestPresentation() const {
    return _slot && _slot->DisplayChest != ChestType::NONE;
}

// The checks run from the screen to the slot: a missing view model, then a screen that takes no
// input, then a locked slot, which is the only one to show the player a message. A claimable slot
// is handed to the view model; no animation starts here.
void UIChainOfferScreenBaseSlotTemplate::ClaimReward() {
    if (!_viewModel) return LogScreenError("OnClaimButtonPressed failed: ViewModel is Null");
    if (!_viewModel->CanUserInteract)
        return ChainOffersLogger::LogScreenWarning("User Can't Interact with this Screen. Return");
    if (!_slot || !_slot->IsClaimable()) return DisplayLockedMessage();
    // The first test is needed because two empty references could compare equal when no chest
    // container is assigned.
    if (_activeRewardsContainer && _activeRewardsContainer == chestRewardsContainers) TooltipProxy::HideTooltip();
    _viewModel->ClaimReward(_slot);
}

// The callback carries its own reference to the slot and tests it when it runs. Without an alert
// service the tap has no visible effect.
void UIChainOfferScreenBaseSlotTemplate::DisplayLockedMessage() {
    const Ref<AlertMessage> alert = ChainOffersServices::Alerts();
    if (!alert) return;
    alert->ShowMessage(LocalizedStringsDatabase::ChainOffersClaimPreviousOffer.Get(),
                       [self = Ref<UIChainOfferScreenBaseSlotTemplate>(this)](Ref<TextLabel> text) {
                           if (self) self->PlayLockMessageAnimation(text);
                       });
}

// Places the message at the middle of the screen's width and at the slot's own height, so a 1080
// wide screen gives x = 540. It then grows from nothing, drifts by an offset relative to that
// place and fades after a delay. The three tweens run together and nothing waits for them.
void UIChainOfferScreenBaseSlotTemplate::PlayLockMessageAnimation(Ref<TextLabel> text) const {
    const UIChainOfferScreenAnimationsConfigSo& config = *animationsConfig;
    Color color = text->Tint;
    // The fade below ends at alpha 0, so a label that is used again would otherwise start out
    // invisible.
    color.a = 1;
    text->Tint = color;
    const Ref<Node> node = text->GetNode();
    node->SetPosition(Vec3(Canvas::ScreenSize().x / 2, GetNode()->Position().y, 0));
    node->SetLocalScale(0);
    text->SetFontSize(config.LockMessageFontSize);
    (void)Tween::Scale(node, 1.0f, config.LockMessageScaleInDuration);
    (void)Tween::LocalMoveY(node, config.LockMessageMoveOffset, config.LockMessageMoveDuration).Relative();
    (void)UiTween::Fade(text, 0, config.LockMessageFadeOutDuration).Delay(config.LockMessageFadeOutDelay);
}

Task<> UIChainOfferScreenBaseSlotTemplate::PlayClaimAnimationAsync() {
    if (!animator) throw std::runtime_error("The slot " + GetNode()->Name() + " has no animator to claim with.");
    // This has to come before the claim trigger is set, because Settle resets all triggers and
    // would wipe it out.
    SetClaimable();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Reward_ClaimEventReward);
    animator->SetTrigger(ClaimTrigger);
    // The rewards start their own animations only after the slot's claim clip has ended.
    co_await AnimatorUtils::WaitForAnimationEnd(animator, ClaimLayerIndex);
    // The local copy keeps the reference through the wait, even if PrepareForReuse clears the
    // member meanwhile. The call is virtual, so a chest plays its own version.
    if (const Ref<UIChainOfferScreenRewardsContainer> container = _activeRewardsContainer)
        co_await container->ClaimAllAsync();
}

Task<> UIChainOfferScreenBaseSlotTemplate::MoveSlotParallelAnimationAsync(int) {
    co_return;
}

// Finishes at once without an animator, unlike the claim. The trigger is set without Settle, so
// the unlock plays on from whatever state the animator is in.
Task<> UIChainOfferScreenBaseSlotTemplate::PlayUnlockAnimationAsync() {
    if (!animator) co_return;
    animator->SetTrigger(UnlockTrigger);
    co_await AnimatorUtils::WaitForAnimationEnd(animator, ClaimLayerIndex);
}

// The reset is split over two try blocks, so that a failure in the transform or input part still
// lets the locked look be applied. Until the next Initialize, Slot() is null and a tap stops at
// the view model check.
void UIChainOfferScreenBaseSlotTemplate::PrepareForReuse() {
    _viewModel.reset();
    _slot.reset();
    DeactivateContainers();
    _activeRewardsContainer = {};
    try {
        GetNode()->SetLocalScale(1);
        GetNode()->SetLocalPosition(Vec3(0));
        SetInput(true, 1);
    } catch (const std::exception& error) {
        LogScreenError(fmt::format("PrepareForReuse ResetVisualState exception: {}", error.what()));
    }
    try {
        SetLockedState();
    } catch (const std::exception& error) {
        LogScreenError(fmt::format("PrepareForReuse SetLockedState exception: {}", error.what()));
    }
}

void UIChainOfferScreenSlotColourHelper::Describe(Fields& fields) {
    fields("borderImage", borderImage);
    fields("panelImage", panelImage);
}

void UIChainOfferScreenSlotColourHelper::ChangeSlotAlpha(float alpha) {
    for (const Ref<Image>& image : {borderImage, panelImage}) {
        Color color = image->Tint;
        color.a = alpha;
        image->Tint = color;
    }
}

// Both tweens are started before the first wait, so the border and the panel fade side by side and
// the whole takes one fadeDuration, not two.
Task<> UIChainOfferScreenSlotColourHelper::FadeSlot(float fadeEndValue, float fadeDuration) {
    const Tween border = UiTween::Fade(borderImage, fadeEndValue, fadeDuration);
    const Tween panel = UiTween::Fade(panelImage, fadeEndValue, fadeDuration);
    co_await border;
    co_await panel;
}

void UIChainOfferScreenEndlessSlotTemplate::Describe(Fields& fields) {
    UIChainOfferScreenBaseSlotTemplate::Describe(fields);
    fields("chainOfferSlotColourHelper", chainOfferSlotColourHelper);
}

void UIChainOfferScreenEndlessSlotTemplate::Initialize(std::shared_ptr<ChainOffersViewModel> viewModel,
                                                       std::shared_ptr<ChainOfferSlot> slot, int index) {
    UIChainOfferScreenBaseSlotTemplate::Initialize(std::move(viewModel), std::move(slot), index);
    // Shows the colour of the slot's own position and hides the others: index 2 of four gives
    // alphas 0, 0, 1, 0. An index outside the list leaves them all at 0.
    for (size_t i = 0; i < chainOfferSlotColourHelper.size(); ++i)
        if (chainOfferSlotColourHelper[i]) chainOfferSlotColourHelper[i]->ChangeSlotAlpha(int(i) == index ? 1 : 0);
}

// Assumes a move of one step down, from index + 1 to index. A move to 1 fades helper 1 in and
// helper 2 out. A position outside the list yields an empty reference and its fade is skipped, so
// a move to -1 only fades helper 0 out.
Task<> UIChainOfferScreenEndlessSlotTemplate::MoveSlotParallelAnimationAsync(int index) {
    const float duration = animationsConfig->ColorChangeDuration;
    const auto variant = [this](int position) -> Ref<UIChainOfferScreenSlotColourHelper> {
        return position >= 0 && position < int(chainOfferSlotColourHelper.size())
                   ? chainOfferSlotColourHelper[size_t(position)]
                   : Ref<UIChainOfferScreenSlotColourHelper>();
    };
    const Ref<UIChainOfferScreenSlotColourHelper> arriving = variant(index);
    const Ref<UIChainOfferScreenSlotColourHelper> leaving = variant(index + 1);
    std::optional<Task<>> fadeIn, fadeOut;
    if (arriving) fadeIn = arriving->DisplaySlotColour(duration);
    if (leaving) fadeOut = leaving->HideSlotColour(duration);
    if (fadeIn) co_await *fadeIn;
    if (fadeOut) co_await *fadeOut;
}

} // namespace pitfold
