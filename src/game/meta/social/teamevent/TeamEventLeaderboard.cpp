/*
 * Shows how much each team mate has brought to the event, with the player's own row tracked and a
 * reward beside each place that earns one. TeamEventBoard turns contributions, members and
 * profiles into one sorted list of participants. The leaderboard screen adds a label above the
 * rows without points. Each cell reacts when its row shows a place: it picks the reward for that
 * place, opens a short-lived bubble on a tap, and, on the player's row, reports to the board when
 * the row leaves or enters the view.
 */
#include "game/meta/social/teamevent/TeamEventLeaderboard.h"

#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabTeamEventModule.h"
#include "game/backend/hosted/records/PlayerProfileData.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/meta/shared/leaderboard/UILeaderboardParticipantItem.h"
#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/meta/social/teamevent/TeamEventServices.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

// Used both for opening and for closing the bubble.
constexpr float BubbleFadeSeconds = 0.2f;
// Counted from the tap, so the fade in is part of this time.
constexpr float BubbleShownSeconds = 2.5f;
/// The reward's icon at places 1, 2, 3, 4 to 10, and further down.
constexpr float RewardScales[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f};
constexpr int LastPlaceOfFourthScale = 10;

} // namespace

REGISTER_TYPE(UITeamEventLeaderboard);
REGISTER_TYPE(TeamEventLeaderboardCell);
REGISTER_HANDLER(TeamEventLeaderboardCell, OnRewardClick);

// Say A brought 5 and B 9, and the members are A, C and the player, neither of the last two having
// brought anything. The list becomes A 5, B 9, C 0, player 0, and after sorting B, A, C, player,
// with the player at index 3.
TeamEventBoard::TeamEventBoard(const TeamEventData& event, const std::vector<std::string>& members,
                               const ProfileOf& profileOf, const SocialEventPlayersData& own, int minLevel, bool over)
    : _myId(own.id), _over(over) {
    // The contributors in the backend's order, then the team mates who have brought nothing, less those who left.
    std::vector<std::pair<std::string, int>> working(event.ActiveContributionsMap.begin(),
                                                     event.ActiveContributionsMap.end());
    // Looks at the list as it grows, so an id that appears twice among the members is added once.
    const auto listed = [&](const std::string& id) {
        return std::ranges::find(working, id, &std::pair<std::string, int>::first) != working.end();
    };
    for (const std::string& id : members) {
        const auto profile = profileOf(id);
        if (!profile || listed(id)) continue;
        // The minimum is asked only of members with no contribution, as contributors were skipped
        // just above. The player is exempt.
        if (profile->Score < minLevel && id != _myId) continue;
        working.emplace_back(id, 0);
    }
    // Covers a player who is missing from the members or whose profile could not be found.
    if (!listed(_myId)) working.emplace_back(_myId, 0);
    // Runs after the additions, so that it also removes those who came in through the member list.
    std::erase_if(working, [&](const auto& entry) { return event.InactiveContributionsMap.contains(entry.first); });
    // Equal points keep the backend's order, so that the board does not shuffle from one opening to the next.
    std::ranges::stable_sort(working, std::greater(), &std::pair<std::string, int>::second);

    for (const auto& [id, points] : working) {
        // The player's row does not depend on a profile lookup: its name and looks come from the
        // copy of the player's own data.
        const auto profile = id == _myId ? nullptr : profileOf(id);
        // Others without a profile or a name are dropped here, even if they contributed.
        if (id != _myId && (!profile || profile->DisplayName.empty())) continue;
        auto entry = id == _myId ? own.CreateCopy() : std::make_shared<SocialEventPlayersData>();
        entry->id = id;
        // A negative total is shown as 0; the sorting above has used the raw value.
        entry->Score = std::max(points, 0);
        if (profile) {
            entry->Nickname = profile->DisplayName;
            entry->AvatarPicture = profile->AvatarPictureId;
            entry->AvatarFrame = profile->AvatarFrameId;
            entry->HasSeasonPass = profile->HasSeasonPass;
        }
        entry->SetCanParticipate(true);
        entry->SetIsLocalPlayer(id == _myId);
        if (id == _myId) {
            _me = entry;
            // The size before the row is added is the index it will get. Rows skipped above do not
            // count, so this matches the final list.
            _myIndex = int(_participants.size());
        }
        _participants.push_back(std::move(entry));
    }
}

void UITeamEventLeaderboard::Describe(Fields& fields) {
    UILeaderboard::Describe(fields);
    fields("noPointsLabel", _noPointsLabel);
    fields("noPointsText", _noPointsText);
    fields("notYetText", _notYetText);
}

void UITeamEventLeaderboard::Initialize(std::shared_ptr<ILeaderboardViewModel> viewModel,
                                        bool animateRankChangeImmediately, std::function<void(int)> cacheRank) {
    // Hidden first, so that a label left from an earlier opening does not show while the new rows
    // are made.
    HideLabel(_noPointsLabel);
    UILeaderboard::Initialize(std::move(viewModel), animateRankChangeImmediately, std::move(cacheRank));
}

Task<> UITeamEventLeaderboard::OnFixedScrollParticipantsGeneratedAsync() {
    // The test marks the rows with no points. If the label finds no place, the base class finishes
    // the layout; otherwise the rebuild at the end does it.
    if (!PlaceLabelAbove(_noPointsLabel, [](const ILeaderboardParticipant& entry) { return entry.Points() < 1; })) {
        co_await UILeaderboard::OnFixedScrollParticipantsGeneratedAsync();
        co_return;
    }
    // Right under the player's own flowers, "No flowers yet" would read as the player's: it says so only while it is
    // true of the whole team.
    const bool someBrought = std::ranges::any_of(OrderedParticipantItems(), [](const Row& row) {
        return row && row->GetNode()->IsActive() && row->ParticipantData() && row->ParticipantData()->Points() >= 1;
    });
    // The search includes inactive nodes, so the text is found even while it is switched off.
    if (const Ref<TextLabel> text = _noPointsLabel->GetInChildren<TextLabel>(Search::IncludeInactive))
        text->SetText((someBrought ? _notYetText : _noPointsText).Get());
    co_await RebuildAfterLabels();
}

// Place 2 gives 0.9, place 7 gives 0.7 and place 11 gives 0.6. A place below 1 falls through to
// the smallest scale too, so the array is never read out of bounds.
float TeamEventLeaderboardCell::GetRewardScale(int rank) {
    if (rank >= 1 && rank <= 3) return RewardScales[rank - 1];
    if (rank >= 4 && rank <= LastPlaceOfFourthScale) return RewardScales[3];
    return RewardScales[4];
}

void TeamEventLeaderboardCell::Describe(Fields& fields) {
    fields("row", _row);
    fields("rewardImage", _rewardImage);
    fields("rewardQuantityText", _rewardQuantityText);
    fields("rewardsCanvasGroup", _rewardsCanvasGroup);
    fields("rewardsText", _rewardsText);
}

void TeamEventLeaderboardCell::OnCreate() {
    _list = GetInParents<ScrollView>();
    _board = GetInParents<UILeaderboard>();
    // Ticking stays off until ShowPlace finds the player in this row, so the other rows do no work
    // each frame.
    SetTicking(false);
    _row->PlaceShown.Subscribe(this, &TeamEventLeaderboardCell::ShowPlace);
}

void TeamEventLeaderboardCell::OnEnable() {
    // Set at once without a fade, so that a row switched on again does not start with its old
    // bubble open.
    _rewardsCanvasGroup->Alpha = 0;
    _showingRewards = false;
}

bool TeamEventLeaderboardCell::IsCurrentPlayer() const {
    return _row->ParticipantData() && _row->ParticipantData()->IsLocalPlayer();
}

void TeamEventLeaderboardCell::ShowPlace(int place) {
    // Places count from 1 and the reward lookup from 0.
    SetRewards(place - 1);
    _rewardImage->GetNode()->SetLocalScale(GetRewardScale(place));
    // A row that was the player's and is another's now says nothing more of where the player is.
    const bool mine = IsCurrentPlayer();
    // Forgetting the side makes the next LateUpdate report again if the row becomes the player's
    // once more, even when it lies on the same side as before.
    if (!mine) _side.reset();
    // LateUpdate reads the list without checking it, so a row outside a scroll view must not tick.
    SetTicking(mine && _list);
}

void TeamEventLeaderboardCell::SetRewards(int rankIndex) {
    const auto manager = TeamEventServices::Manager();
    const std::vector<RewardSettings>* rewards = manager ? manager->Infos.GetIndividualRewards(rankIndex) : nullptr;
    // A member who has brought nothing earns nothing, whatever the place.
    const bool earns = rewards && !rewards->empty() && _row->Score() >= 1;
    // Emptied when nothing is earned, which is also what makes OnRewardClick ignore the tap.
    _rewards = earns ? *rewards : std::vector<RewardSettings>();
    _rewardImage->SetActive(earns);
    // Closes a bubble that was still open for the row's former place or member.
    if (!earns) return HideRewards();
    // The icon and both texts show the first reward only.
    const RewardSettings& first = _rewards.front();
    _rewardImage->SetSprite(IApp::Settings().GetRewardSprite(first.Type));
    const std::string amount = RewardQuantityTextHelper::GetRewardQuantityText(first);
    _rewardQuantityText->SetText(amount);
    _rewardsText->SetText(amount);
}

void TeamEventLeaderboardCell::OnRewardClick() {
    if (!_rewards.empty()) ShowRewards();
}

void TeamEventLeaderboardCell::ShowRewards() {
    const auto manager = TeamEventServices::Manager();
    // A tap while the bubble is open does nothing, and does not extend its time.
    if (_showingRewards || !manager) return;
    // The manager remembers the last cell that opened a bubble, across all rows, so opening one
    // closes the other. The cell itself is left out of this.
    if (manager->LastIndividualRewardsShown && manager->LastIndividualRewardsShown != Ref<TeamEventLeaderboardCell>(this))
        manager->LastIndividualRewardsShown->HideRewards();
    manager->LastIndividualRewardsShown = this;
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Bubble);
    _showingRewards = true;
    UiTween::Fade(_rewardsCanvasGroup, 1, BubbleFadeSeconds);
    // Stops a timer left on this node, which could otherwise close the new bubble too early.
    Tween::Kill(GetNode());
    Tween::After(GetNode(), BubbleShownSeconds, [this] { HideRewards(); });
}

void TeamEventLeaderboardCell::HideRewards() {
    // Makes repeated calls harmless, whether they come from the timer, another cell or a change of
    // rewards.
    if (!_showingRewards) return;
    Tween::Kill(GetNode());
    _showingRewards = false;
    UiTween::Fade(_rewardsCanvasGroup, 0, BubbleFadeSeconds);
}

void TeamEventLeaderboardCell::LateUpdate() {
    const ListSide side = SideInViewport(*Get<RectTransform>(), *_list->Viewport());
    // Only a change of side goes on to the board. An empty side differs from each real one, so the
    // first frame after a reset is reported.
    if (_side == side) return;
    _side = side;
    side == ListSide::Visible ? OnBecomeVisible() : OnBecomeInvisible(side);
}

void TeamEventLeaderboardCell::OnBecomeVisible() {
    if (_board) _board->SetPlayerRowSide(ListSide::Visible);
}

void TeamEventLeaderboardCell::OnBecomeInvisible(ListSide side) {
    if (_board) _board->SetPlayerRowSide(side);
}

} // namespace pitfold
