/*
 * Runs the six pop-up screens around a season: the invitation, the premium offer and its
 * confirmation, the explanation, and the payout of the last season's rewards and bank. A caller
 * passes a table of parameters; RetrievingScreenDataFromParameters copies some into members, and
 * the code after the base Open fills the widgets from those members or from the table itself. The
 * screens neither buy nor pay anything themselves. The player's answer goes out through an action
 * found in the table or through a static event, and the receiver does the work.
 */
#include "game/meta/seasonpass/ui/UISeasonPassPopups.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/GameSettings.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/meta/offers/StoreProducts.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"
#include "game/meta/seasonpass/ui/UISeasonPassReward.h"
#include "game/progression/RewardUtils.h"
#include "game/save/PfdSaveGame.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"
#include "game/util/async/AsyncHelpers.h"
#include "game/util/async/Timer.h"
#include "platform/store/IStore.h"

namespace pitfold {
namespace {

constexpr const char* MissingModel = "The season pass model couldn't be retrieved.";

// Either widget may be absent from a template, and the other is still filled.
void ShowPlayer(const Ref<TextLabel>& name, const Ref<Image>& avatar, const std::string& playerName,
                const std::string& avatarId) {
    if (name) name->SetPlainText(playerName);
    if (avatar) avatar->SetSprite(ProfileArt::AvatarPictures().GetSpriteWithId(avatarId));
}

// An action that the caller left out arrives empty, and is skipped.
void Call(const Action& action) {
    if (action) action();
}

} // namespace

REGISTER_TYPE(UISeasonPassOnBoardingScreen);
REGISTER_HANDLER(UISeasonPassOnBoardingScreen, ContinueClicked);

void UISeasonPassOnBoardingScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("timer", timer);
    fields("finishedText", finishedText);
    fields("descText", descText);
    fields("closeButton", closeButton);
    fields("joinButton", joinButton);
}

void UISeasonPassOnBoardingScreen::RetrievingScreenDataFromParameters() {
    _model = GetParameter<std::shared_ptr<SeasonPassModel>>(SeasonPassUIModel, nullptr);
    // Open tests the model again once the base has finished, and closes the screen if it is null.
    if (!_model) return Log::Error(MissingModel);
    _isFirstSeasonPass = GetParameter<bool>(IsFirstSeasonPass, false);
}

Task<> UISeasonPassOnBoardingScreen::Open(std::optional<ScreenParameters> parameters) {
    // A bare opening keeps the last opening's table, whose season and answers belong to another invitation.
    if (!parameters) {
        _model = nullptr;
        Log::Error(MissingModel);
    }
    co_await UIScreenBase::Open(std::move(parameters));
    if (!_model) co_return Close();
    // The order of these steps matters. The flag is cleared and the handler subscribed before the
    // timer starts, since an end date already past can finish the countdown inside StartTimer. The
    // timer's node must be active by then too, because OnTimerEnd ignores a countdown that is
    // hidden.
    _closedByTimer = false;
    _countdown = std::make_shared<Timer>();
    _countdown->OnTimerFinished.Subscribe(this, [this] { OnTimerEnd(); });
    timer->GetNode()->SetActive(true);
    timer->Initialize(_countdown);
    _countdown->StartTimer(_model->EndDate);
    // The season ended during StartTimer and the screen is already closing, so there is no
    // invitation left to set up.
    if (_closedByTimer) co_return;
    SetState();
}

void UISeasonPassOnBoardingScreen::SetState() {
    // A season kept from a clock that ran ahead is not over: the invitation then only tells of the season that began.
    const auto state = PfdSaveGame::TryGet<SeasonPassState>();
    // The last season is announced as over only when this is not the first one, a saved state
    // exists and that state says so. Otherwise the text for a starting season is used.
    const bool lastOver = !_isFirstSeasonPass && state && state->LastSeasonOver();
    descText->SetText(lastOver ? LocalizedStringsDatabase::SeasonPassEndSeasonOnBoardingScreen.Get()
                               : LocalizedStringsDatabase::SeasonPassStartSeasonOnBoardingScreen.Get());
    finishedText->SetActive(lastOver);
    closeButton->SetActive(!_isFirstSeasonPass);
    // Hiding the countdown also disarms it: OnTimerEnd returns early for a hidden timer, so a
    // season that ends while the player is reading no longer closes the screen.
    timer->GetNode()->SetActive(false);
    // Without a close button, joining is the way that Escape and B take.
    joinButton->IsBack = _isFirstSeasonPass;
}

void UISeasonPassOnBoardingScreen::OnTimerEnd() {
    // Only a countdown that ends while it still shows closes the screen; the answer is then neither of the two.
    if (!timer || !timer->GetNode()->IsActiveSelf()) return;
    // Set before Close, so that Open, which may still be inside StartTimer, finds it when it
    // resumes.
    _closedByTimer = true;
    Close();
}

void UISeasonPassOnBoardingScreen::ContinueClicked() {
    // Copied out before Close and called after it, so the action runs once closing has been
    // requested and doesn't depend on what closing does to the parameters.
    const Action onContinue = GetParameter<Action>(OnContinueClickActionAction, {});
    Close();
    Call(onContinue);
}

void UISeasonPassOnBoardingScreen::OnCloseButtonClicked() {
    // Unlike joining, the action runs first here, before the base handles the button.
    Call(GetParameter<Action>(OnCloseButtonClickedAction, {}));
    UIScreenBase::OnCloseButtonClicked();
}

REGISTER_TYPE(UISeasonPassPurchasePremiumScreen);
REGISTER_HANDLER(UISeasonPassPurchasePremiumScreen, OnClickPurchaseButton);

UISeasonPassPurchasePremiumScreen::UISeasonPassPurchasePremiumScreen() = default;

void UISeasonPassPurchasePremiumScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("_priceLabel", _priceLabel);
    fields("_uiTimer", _uiTimer);
    fields("playerName", playerName);
    fields("playerAvatar", playerAvatar);
}

void UISeasonPassPurchasePremiumScreen::RetrievingScreenDataFromParameters() {
    _model = GetParameter<std::shared_ptr<SeasonPassModel>>(SeasonPassUIModel, nullptr);
    // A missing model is only logged: the offer still opens, with its timer left uninitialized.
    if (!_model) Log::Error(MissingModel);
    _entryPoint = GetParameter<std::string>(EntryPoint, "None");
}

Task<> UISeasonPassPurchasePremiumScreen::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    const std::string id = StoreProducts::Id(SeasonPassProxy::PremiumProductSuffix);
    const std::shared_ptr<IStore>& store = SeasonPassServices::Store();
    // No store and an unknown product end the same way: the price label keeps the text it had, and
    // the error is logged.
    const std::optional<StoreProduct> product = store ? store->GetProduct(id) : std::nullopt;
    if (product)
        _priceLabel->SetPlainText(product->LocalizedPriceString);
    else
        SeasonPassLogger::LogError("The product with the sku " + id + " wasn't found");
    if (_model) _uiTimer->Initialize(Timer::StartNew(_model->EndDate));
    ShowPlayer(playerName, playerAvatar, GetParameter<std::string>(PlayerName, ""), GetParameter<std::string>(PlayerAvatar, ""));
}

void UISeasonPassPurchasePremiumScreen::OnClickPurchaseButton() {
    // The click leaves the screen open. It closes when the listener below hears that the premium
    // pass was purchased.
    OnSeasonPassActivatePremiumClicked.Raise(_entryPoint);
}

void UISeasonPassPurchasePremiumScreen::SeasonPassListener::OnPremiumPassPurchased() {
    if (Owner->GetNode()->IsActive()) Owner->Close();
}

REGISTER_TYPE(UISeasonPassPurchaseConfirmation);

REGISTER_TYPE(UISeasonPassInfoScreen);

void UISeasonPassInfoScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("playerName", playerName);
    fields("playerAvatar", playerAvatar);
}

Task<> UISeasonPassInfoScreen::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    ShowPlayer(playerName, playerAvatar, GetParameter<std::string>(PlayerName, ""), GetParameter<std::string>(PlayerAvatar, ""));
}

// The action hangs on Close itself rather than on a button, so any call to this override runs it,
// after the base has closed.
void UISeasonPassInfoScreen::Close() {
    const Action onClose = GetParameter<Action>(OnClose, {});
    UIScreenBase::Close();
    Call(onClose);
}

REGISTER_TYPE(UISeasonPassUnclaimedRewardsScreen);

void UISeasonPassUnclaimedRewardsScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("rewardsParent", rewardsParent);
    fields("gridPool", gridPool);
}

void UISeasonPassUnclaimedRewardsScreen::RetrievingScreenDataFromParameters() {
    // Cleared first, so that a reopening without a list doesn't show the rewards of the previous
    // one.
    _rewards.clear();
    const auto rewards = GetParameter<std::vector<std::shared_ptr<BasePassReward>>>(SeasonPassUnclaimedRewards, {});
    if (rewards.empty()) return SeasonPassLogger::LogError("The Unclaimed Rewards list could not be retrieved.");
    std::vector<RewardSettings> plain;
    for (const auto& reward : rewards)
        if (reward && reward->Reward) plain.push_back(*reward->Reward);
    // Unpacking comes before combining, so that the contents of a pack can merge with rewards of
    // the same kind outside it.
    _rewards = RewardUtils::CombineRewards(GameSettings::UnpackRewards(plain));
}

Task<> UISeasonPassUnclaimedRewardsScreen::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    UpdateRewards();
}

void UISeasonPassUnclaimedRewardsScreen::UpdateRewards() {
    // More kinds of reward than cells: the cells show the first ones, and the claim pays them all.
    for (size_t i = 0; i < gridPool.size(); ++i) {
        if (!gridPool[i]) continue;
        // With 3 rewards and 5 cells, cells 0 to 2 are filled and cells 3 and 4 are switched off,
        // which also clears away what an earlier opening left there.
        const bool shown = i < _rewards.size();
        gridPool[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        gridPool[i]->SetItem(_rewards[i]);
        // A sum of times reads in hours once it passes one, as in the other lists of rewards.
        gridPool[i]->SetAmount(RewardQuantityTextHelper::GetRewardQuantityText(_rewards[i]));
    }
    // Done after the loop, when the number of active cells is final.
    Layout::RebuildNow();
}

void UISeasonPassUnclaimedRewardsScreen::Close() {
    const Action onClose = GetParameter<Action>(OnClose, {});
    UIScreenBase::Close();
    // The merged list isn't handed to the action: it serves the display, and the receiver must
    // know by itself what to claim.
    Call(onClose);
}

REGISTER_TYPE(UISeasonPassBonusBankScreen);
REGISTER_HANDLER(UISeasonPassBonusBankScreen, OnOpenVaultClicked);
REGISTER_HANDLER(UISeasonPassBonusBankScreen, OnClaimClicked);

void UISeasonPassBonusBankScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("animator", animator);
    fields("amountOfCoinsText", amountOfCoinsText);
    fields("openVaultButton", openVaultButton);
    fields("claimVaultButton", claimVaultButton);
}

void UISeasonPassBonusBankScreen::RetrievingScreenDataFromParameters() {
    _currentAmountOfCoins = GetParameter<int>(AmountOfCoins, 0);
}

Task<> UISeasonPassBonusBankScreen::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    amountOfCoinsText->SetPlainText(fmt::format("{}", _currentAmountOfCoins));
    // Each opening starts with the vault shut, since the last one may have left the two buttons
    // the other way round.
    claimVaultButton->SetActive(false);
    openVaultButton->SetActive(true);
}

void UISeasonPassBonusBankScreen::OnOpenVaultClicked() {
    // Starts the sequence without waiting for it, so the click handler returns while the animation
    // plays.
    OpenVault();
}

Task<> UISeasonPassBonusBankScreen::OpenVault() {
    // Hidden before the animation starts, so the vault can't be opened a second time while it
    // plays.
    openVaultButton->SetActive(false);
    animator->SetTrigger(OpenVaultTrigger);
    co_await AnimatorUtils::WaitForAnimationEnd(animator, 0);
    // Tested after the wait, because the screen may have gone away while the animation ran.
    if (claimVaultButton) claimVaultButton->SetActive(true);
}

void UISeasonPassBonusBankScreen::OnClaimClicked() {
    const Action onClose = GetParameter<Action>(OnClose, {});
    Close();
    // Subscribers hear of the claim before the caller's action runs, so whatever follows the
    // screen comes after their handling. The event carries no amount; they must get it elsewhere.
    OnBonusVaultClaimReward.Raise();
    Call(onClose);
}

} // namespace pitfold
