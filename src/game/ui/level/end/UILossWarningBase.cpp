/*
 * Offers the player a paid way to go on after a loss and reports the answer to whoever runs the
 * sequence. OpenWithType stores the kind of loss, which then decides title, price, button names
 * and purchase. Declining, or skipping while closed, raises true to ask for the next warning;
 * buying raises false to end the sequence. A purchase changes the game and the coins before the
 * popup closes, and the subclass hook runs last.
 */
#include "game/ui/level/end/UILossWarningBase.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/bonus/EatableGameBonus.h"
#include "game/levelplay/bonus/MetaBonus.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"
#include "game/telemetry/IAnalyticsManager.h"
#include "game/telemetry/handlers/LossScreenAnalyticsHandler.h"
#include "game/ui/ScreenTunables.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/buttons/AnalyticsButton.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

/// It strikes at once, and never enters the inventory.
void StrikeFreeLightning() {
    auto track = [](ResourceFlowType flow, float held) {
        IGameResourcesManager::Instance->TrackResourceWithCustomFinalAmount(flow, RewardType::Bonus_Lightning, 1, held,
                                                                            "FreeReviveBoosters");
    };
    for (Ref<EatableGameBonus> bonus : IGameManager::Instance()->MetaBonus->EatableGameBonus()) {
        if (!PlayerBonusesHelper::IsLightning(bonus->Id)) continue;
        // One is booked in and straight out again, with a held amount of 1 and then 0, so the
        // records balance although the inventory is untouched.
        track(ResourceFlowType::Source, 1);
        track(ResourceFlowType::Sink, 0);
        bonus->OnActivateBonus();
    }
}

void RecordLossScreen(const std::function<void(LossScreenAnalyticsHandler&)>& record) {
    // Without a registered handler nothing is recorded, and the warning works as usual.
    if (auto handler = IAnalyticsManager::GetHandler<LossScreenAnalyticsHandler>()) record(*handler);
}

} // namespace

REGISTER_HANDLER(UILossWarningBase, OnBuy);
REGISTER_HANDLER(UILossWarningBase, OnDecline);

void UILossWarningBase::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_tivvyContainer", _tivvyContainer);
    fields("_titleTimeUp", _titleTimeUp);
    fields("_titleBoom", _titleBoom);
    fields("_acceptButtonAnalytics", _acceptButtonAnalytics);
    fields("_declineButtonAnalytics", _declineButtonAnalytics);
    fields("_priceText", _priceText);
}

void UILossWarningBase::OpenWithType(LossType type) {
    // Set before anything else, as the choices below depend on the kind of loss.
    _type = type;
    if (!CanOpen()) return SkipPopup();
    _titleTimeUp->SetActive(IsOutOfTime());
    _titleBoom->SetActive(!IsOutOfTime());
    // The subclass gives the middle part: "extraTime" becomes "accept_extraTime_timeup" and
    // "dismiss_extraTime_timeup".
    std::string name = AnalyticsButtonPopupName() + (IsOutOfTime() ? "_timeup" : "_extralife");
    _acceptButtonAnalytics->AnalyticsId = "accept_" + name;
    _declineButtonAnalytics->AnalyticsId = "dismiss_" + name;
    // A second bomb may go off while this is still closing from the first.
    if (_state == States::Closing) Tween::Complete(_popup);
    Open();
}

void UILossWarningBase::SkipPopup() {
    // A popup that never opened has nothing to close, so it asks for the next one directly.
    _state == States::Closed ? onCloseAndContinueFlow.Raise(true) : Close();
}

void UILossWarningBase::Open() {
    constexpr float OffScreen = 1500;
    constexpr float SlideSeconds = 0.2f;
    // Any state but Closed is refused, which is why OpenWithType first completes a closing that is
    // still under way.
    if (_state != States::Closed) return;
    // Background and popup appear at once; only the inner panel moves, from 1500 to the centre.
    _motion.Snap(_background, _popup, true);
    BeginOpen();
    onOpening.Raise();

    Tween::Kill(_tivvyContainer);
    _tivvyContainer->SetAnchoredPosition({OffScreen, 0});
    UiTween::AnchoredMoveX(_tivvyContainer, 0, SlideSeconds).Ease(Ease::OutBack).OnComplete(Guard(WhileOpen(), [this] {
        // The opening is ended only if the popup still takes input when the slide is over.
        if (TakesInput()) EndOpen();
    }));
}

void UILossWarningBase::OnOpening() {
    UIPopup::OnOpening();
    RecordLossScreen([this](auto& records) { records.AddLossScreenAnalyticsData(AnalyticsRevivePopupName()); });
    _priceText->SetText(std::to_string(GetPrice()));
    // It still answers a press, with the reason, but must not look like an offer the player can take.
    const bool affordable = PfdSaveGame::Get<PlayerState>().Coins() >= GetPrice();
    _acceptButtonAnalytics->GetNode()->GetOrAdd<CanvasGroup>()->Grey = !affordable;
}

void UILossWarningBase::OnClosed() {
    UIPopup::OnClosed();
    // Runs on every closing, bought or declined, so the offer of extra time does not outlast the
    // warning.
    IGameManager::Instance()->CanExtraTime = false;
}

int UILossWarningBase::GetPrice() const {
    // Extra time takes its price from the current offer, an extra life from the tunables.
    return IsOutOfTime() ? IGameManager::Instance()->GetExtraTimeSetting().Price
                         : ScreenTunables::RevivePrice(*ABTestManager::Instance);
}

void UILossWarningBase::OnBuy() {
    if (!TakesInput()) return;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Coin_CTA);
    // The balance is checked again at the press; too few coins bring up the message and leave the
    // warning open.
    if (PfdSaveGame::Get<PlayerState>().Coins() < GetPrice()) return UIManager::ShowNotEnoughCoinsMessage();
    IsOutOfTime() ? BuyExtraTime() : BuyExtraLife();
    Close();
    onCloseAndContinueFlow.Raise(false);
    // Comes after the sequence has been told to end, so a subclass acts on a game that already
    // goes on.
    IsOutOfTime() ? OnPlayerBuyExtraTime() : OnPlayerBuyExtraLife();
}

void UILossWarningBase::OnDecline() {
    if (!TakesInput()) return;
    Close();
    onCloseAndContinueFlow.Raise(true);
}

void UILossWarningBase::BuyExtraTime() {
    IGameManager* game = IGameManager::Instance();
    // Kept as a local copy, so rewards, price and time all come from one offer even though the use
    // count changes halfway.
    GameSettings::ExtraTimeSetting offer = game->GetExtraTimeSetting();
    for (const RewardSettings& reward : offer.Rewards) {
        if (reward.Type == RewardType::Bonus_Lightning)
            StrikeFreeLightning();
        else
            IGameResourcesManager::Instance->GrantRewards(reward, "extra_time");
    }
    // Refreshes the counters after the rewards are in.
    UIManager::Instance()->Game->UpdateBonusCount();

    ++game->NbExtraTimeUsed;
    IGameResourcesManager::Instance->ConsumeGameResource(RewardType::Coin, offer.Price, "revive");
    // Both parts of the time are added before the game resumes: 30 and 10 would give 40 seconds.
    game->AddTime(offer.Time + offer.AdditionalTime);
    game->ResumeGame();

    // The count was raised above, so the first purchase of a level whose count began at 0 reports
    // 1.
    Analytics::DesignEvent("Revive", {.Score = float(game->NbExtraTimeUsed)});
    // Triggered once coins, rewards and time have all changed, so the checkpoint comes after the
    // whole purchase.
    PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::LevelRevive);
    RecordLossScreen(&LossScreenAnalyticsHandler::IncreaseExtraTimeCount);
}

void UILossWarningBase::BuyExtraLife() {
    // Paid before the revival, with the price that OnBuy has just compared with the balance.
    IGameResourcesManager::Instance->ConsumeGameResource(RewardType::Coin, GetPrice(), "extra_life");
    IGameManager::Instance()->ReviveAfterExplosion();
    RecordLossScreen(&LossScreenAnalyticsHandler::IncreaseExtraLifeCount);
}

} // namespace pitfold
