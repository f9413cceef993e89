/*
 * Fills a screen of shared widgets with sample data before it opens and sets them moving once it
 * has opened. The samples are made afresh at each opening, so earlier claims and the stored rank
 * do not carry over. A link, hidden outside development builds, closes the popup around it and
 * opens the screen.
 */
#include "game/meta/gallery/UIWidgetGallery.h"

#include "engine/scene/Handlers.h"
#include "game/config/GameConstants.h"
#include "game/meta/gallery/GallerySamples.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/meta/shared/leaderboard/UILeaderboard.h"
#include "game/meta/shared/progression/UIProgressionBar.h"
#include "game/meta/shared/progression/UIRewardsTooltip.h"
#include "game/ui/screens/UIPopupBase.h"
#include "game/ui/screens/UIProxy.h"

namespace pitfold {
namespace {

// Must stay above PlayerPosition, which indexes the board unchecked.
constexpr int BoardSize = 50;
/// The player stands third now, and was fourth when the board was last seen.
constexpr int PlayerPosition = 2;
constexpr int LastSeenPosition = 3;
/// The home button's bar fills to ten; this many points fly in.
constexpr int ButtonPointsBefore = 2;
constexpr int ButtonPointsAfter = 7;

} // namespace

REGISTER_TYPE(UIWidgetGallery);
REGISTER_TYPE(UIGalleryMilestoneBar);
REGISTER_TYPE(UIWidgetGalleryLink);
REGISTER_HANDLER(UIWidgetGalleryLink, OpenWidgetGallery);

void UIWidgetGallery::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("_leaderboard", _leaderboard);
    fields("_progressionBar", _progressionBar);
    fields("_milestoneBar", _milestoneBar);
    fields("_rewardsTooltip", _rewardsTooltip);
    fields("_buttonAnimation", _buttonAnimation);
}

Task<> UIWidgetGallery::ActionBeforeOpen() {
    auto board = std::make_shared<GallerySamples::Leaderboard>(BoardSize, PlayerPosition, LastSeenPosition);
    // The callback owns a share of the board, so the board is still there whenever a rank is
    // reported.
    _leaderboard->Initialize(board, true, [board](int rank) { board->LastKnownRank = rank; });

    const std::shared_ptr<GallerySamples::Ladder> ladder = GallerySamples::SoloLadder();
    _progressionBar->Initialize(ladder);
    // Bar and tooltip get the same ladder, whose milestones are matched by address.
    _rewardsTooltip->Initialize(ladder, ladder->CurrentMilestoneIndex(), ladder->Milestones, true);
    _milestoneBar->Initialize(GallerySamples::SharedLadder());
    _buttonAnimation->SetValue(ButtonPointsBefore);
    return {};
}

Task<> UIWidgetGallery::ActionAfterOpen() {
    _rewardsTooltip->CenterOnMilestone();
    // The unchecked cast relies on ActionBeforeOpen() having given this bar a sample Ladder.
    const auto ladder = std::static_pointer_cast<GallerySamples::Ladder>(_progressionBar->ViewModel());
    (void)_progressionBar->AnimateProgress(ladder->CurrentProgress(), ladder->Affected());
    (void)_milestoneBar->AnimateProgress();
    _buttonAnimation->AnimateProgress("Gallery", ButtonPointsBefore, ButtonPointsAfter, false, {}, {});
    // Neither bar's task is awaited, so this step ends while they may still be running.
    return {};
}

void UIGalleryMilestoneBar::OnMilestoneClaimClicked(ProgressionBarMilestone milestone) {
    // Claimed first, so that the base class already finds it claimed, and before the move below
    // empties the pointer. The cast needs the bar to hold a TeamLadder, as SharedLadder()
    // provides.
    std::static_pointer_cast<GallerySamples::TeamLadder>(ViewModel)->Claim(*milestone);
    UIMilestoneBar::OnMilestoneClaimClicked(std::move(milestone));
}

void UIWidgetGalleryLink::OnEnable() {
    if (!GameConstants::IsDevelopmentBuild()) GetNode()->SetActive(false);
}

void UIWidgetGalleryLink::OpenWidgetGallery() {
    // The gallery takes the whole screen, so whatever popup holds the link makes way.
    if (const Ref<UIPopupBase> popup = GetInParents<UIPopupBase>()) popup->Close();
    (void)UIProxy::OpenScreenByIdAsync(UIWidgetGallery::ScreenId);
}

} // namespace pitfold
