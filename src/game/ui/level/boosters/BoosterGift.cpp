/*
 * Shows a booster's onboarding while its gift is unspent, and tracks the free use.
 * TryShowOnboarding tracks the source when the popup shows; CompleteOnboarding saves the flag that
 * stops further showings and tracks the matching sink.
 */
#include "game/ui/level/boosters/BoosterGift.h"

#include "game/config/IApp.h"
#include "game/levelplay/bonus/GameBonus.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"

namespace pitfold {
namespace {

std::string OnboardingFlag(const GameBonus& bonus) {
    constexpr std::string_view Placeholder = "{X}";
    std::string flag = OnboardingConstants::BONUS;
    // An id of Magnet takes the place of {X}, which gives each booster its own flag. The constant
    // must contain {X}: otherwise find returns npos and replace throws.
    return flag.replace(flag.find(Placeholder), Placeholder.size(), bonus.Id);
}

void TrackFreeUse(const GameBonus& bonus, ResourceFlowType flow) {
    RewardType type = PlayerBonusesHelper::GetBonusRewardTypeById(bonus.Id);
    // The final amount is 1 when the free booster comes in and 0 when it is used.
    float held = flow == ResourceFlowType::Source ? 1 : 0;
    IGameResourcesManager::Instance->TrackResourceWithCustomFinalAmount(flow, type, 1, held, "FreeTutorialBoosters");
}

} // namespace

bool BoosterGift::IsUntouched(const GameBonus& bonus) {
    // The count must equal the gift: one booster used or one added, and it no longer counts as
    // untouched.
    return bonus.UnlocksNow() && bonus.GetCount() == IApp::Settings().BonusNewPlayerGiftCount;
}

bool BoosterGift::TryShowOnboarding(const GameBonus& bonus, Ref<OnboardingPopup> onboarding) {
    if (!IsUntouched(bonus) || PfdSaveGame::Get<PlayerState>().HasFlag(OnboardingFlag(bonus))) return false;
    if (!onboarding) {
        Log::Error("Onboarding popup of {} is not set!", bonus.Id);
        return false;
    }
    onboarding->Show();
    TrackFreeUse(bonus, ResourceFlowType::Source);
    return true;
}

void BoosterGift::CompleteOnboarding(const GameBonus& bonus) {
    PfdSaveGame::Get<PlayerState>().Flags.push_back(OnboardingFlag(bonus));
    PfdSaveGame::SetDirty<PlayerState>();
    TrackFreeUse(bonus, ResourceFlowType::Sink);
}

} // namespace pitfold
