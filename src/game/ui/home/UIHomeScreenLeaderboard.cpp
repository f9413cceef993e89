/*
 * Loads one leaderboard at a time from the leaderboard module and shows it as a recycling list,
 * with a floating row for the player or their team. Show, the tab handlers and the week restart
 * signal go through ShowLeaderboard, whose answer reaches OnLeaderBoardLoaded. That method sets
 * the current board, the sorted entries and the player's index together, and the row filling, the
 * floating row and the board tests read them afterwards. Update places the floating row on each
 * frame in which the list is active, and a tick every second refreshes the countdown.
 */
#include "game/ui/home/UIHomeScreenLeaderboard.h"

#include "engine/anim/Tween.h"
#include "engine/input/Input.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/GameSettings.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/PremiumPass.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/leaderboard/UILastSeasonResult.h"
#include "game/ui/home/leaderboard/WeeklyBoard.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"
#include "game/ui/widgets/rewards/RewardsListView.h"
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {
namespace {

using Boards = PlayfabLeaderboardModule;

/// From the top of the boards' column, under the header, to the list, which starts lower where the world and country
/// switch shows.
constexpr float WeeklyListTop = 300;
constexpr float OtherListTop = 455;
constexpr float RewardPopupDrop = 80;
// Ranks 1 to 3 take their medal by rank, from indexes 0 to 2 of `_medals`. Lower ranks can get one
// only through a reward bracket.
constexpr int PodiumSize = 3;

Boards& Module() {
    return *PlayfabManager::Instance()->LeaderboardModule;
}

// Turns on the toggle at `index` and the others off, without notifying, so that setting the tabs
// from code does not act like a press and load a board again.
void Select(const std::vector<Ref<Toggle>>& toggles, int index) {
    for (size_t toggle = 0; toggle < toggles.size(); ++toggle)
        toggles[toggle]->SetOnWithoutNotify(int(toggle) == index);
}

// A code without a translation is shown as it stands, so the label is not left blank.
std::string CountryName(const std::string& code) {
    const std::string key = "country_" + code;
    if (Strings::Has(key)) return Strings::Get(key);
    Log::Warning("\"{}\" names no country.", code);
    return code;
}

// Null when the team is not in the cache. The pointer leads into the cached map itself, so use it
// at once and do not keep it across a change of that cache.
const PlayFabTeamEntry* FindTeam(const std::string& teamId) {
    const auto& teams = PfdSaveGame::Get<PlayFabTeamState>().CachedTeamEntries;
    const auto found = teams.find(teamId);
    return found == teams.end() ? nullptr : &found->second;
}

} // namespace

REGISTER_TYPE(UIHomeScreenLeaderboard);
REGISTER_HANDLER(UIHomeScreenLeaderboard, ONCLICK_SHOW_HEBDO);
REGISTER_HANDLER(UIHomeScreenLeaderboard, ONCLICK_SHOW_PLAYER);
REGISTER_HANDLER(UIHomeScreenLeaderboard, ONCLICK_SHOW_CLAN);
REGISTER_HANDLER(UIHomeScreenLeaderboard, ONCLICK_SHOW_LOCAL);
REGISTER_HANDLER(UIHomeScreenLeaderboard, ONCLICK_SHOW_WORLD);

void UIHomeScreenLeaderboard::Describe(Fields& fields) {
    fields("_activeContainer", _activeContainer);
    fields("_inactiveContainer", _inactiveContainer);
    fields("_availableAtLevelText", _availableAtLevelText);
    fields("_recyclingList", _recyclingList);
    fields("_loader", _loader);
    fields("_playerSlot", _playerSlot);
    fields("_playerSlotTop", _playerSlotTop);
    fields("_playerSlotBottom", _playerSlotBottom);
    fields("_bannerText", _bannerText);
    fields("_countdown", _countdown);
    // A layout may leave this one out, which is why SetCountDown tests it before use.
    fields("_countdownBandeau", _countdownBandeau, Mark::Optional);
    fields("_countdownGO", _countdownGO);
    fields("_selectors", _selectors);
    fields("_floatingSelectorGO", _floatingSelectorGO);
    fields("_floatingSelectors", _floatingSelectors);
    fields("_floatingSelectorCountry", _floatingSelectorCountry);
    fields("_medals", _medals);
    fields("_rewards", _rewards);
    fields("_rewardPopup", _rewardPopup);
    fields("_rewardFirstLineContainer", _rewardFirstLineContainer);
    fields("_rewardSlot", _rewardSlot);
    fields("_rewardSlotPlus", _rewardSlotPlus);
    fields("_lastSeasonResult", _lastSeasonResult);
}

void UIHomeScreenLeaderboard::OnCreate() {
    // The signal hands over the name of the board to load, so a restarted week goes through the
    // same path as a tab press.
    _lastSeasonResult->WeekRestarted.Subscribe(this, &UIHomeScreenLeaderboard::ShowLeaderboard);
}

void UIHomeScreenLeaderboard::OnDisable() {
    HomeFeedback::StopTicking(this);
    // Cleared along with the ticking, so that the next board to load after the page is enabled
    // again starts the countdown anew.
    _isCountingDown = false;
}

void UIHomeScreenLeaderboard::Update() {
    if (Input::WasPointerPressed()) _rewardPopup->SetActive(false);
    // The list is inactive while a board loads. Without this test, PlaceFloatingRow could bring
    // back the player's row that ToggleLoading has just hidden.
    if (_recyclingList->IsActive()) PlaceFloatingRow();
}

bool UIHomeScreenLeaderboard::IsWeekly() const {
    return _currentBoard == Boards::PoolLeaderboard;
}

// Like IsWeekly, this goes by the last board that loaded, so both are false until the first answer
// arrives.
bool UIHomeScreenLeaderboard::IsTeamBoard() const {
    return _currentBoard == Boards::TeamLeaderboard || _currentBoard == Boards::TeamLocalLeaderboard;
}

void UIHomeScreenLeaderboard::DelayedShow() {
    // Stops an earlier wait, so that two calls in a row do not show the page twice.
    _delayedShowRoutine.Stop();
    _delayedShowRoutine = StartRoutine(ShowWhenPreloaded());
}

Routine UIHomeScreenLeaderboard::ShowWhenPreloaded() {
    ToggleLoading(true);
    // Ends at once when preloading is not possible, so the loader does not stay up for boards that
    // will not be preloaded.
    co_await WaitUntil([] { return !Module().CanPreload() || Module().IsPreloaded; });
    Show();
}

void UIHomeScreenLeaderboard::Show() {
    const int unlockLevel = ABTestManager::Instance->WeeklyLeaderboardLevelAppearance();
    // The level to be played next counts, not the last one won: with an unlock level of 20, the
    // page opens when NextLevel gives 20 and stays locked at 19.
    const bool isUnlocked = HomeFeedback::NextLevel() >= unlockLevel;
    ToggleLoading(false);
    // Stays hidden until a weekly board has loaded, when OnLeaderBoardLoaded refreshes it.
    _lastSeasonResult->SetActive(false);
    _activeContainer->SetActive(isUnlocked);
    _inactiveContainer->SetActive(!isUnlocked);
    if (!isUnlocked) return _availableAtLevelText->SetText(LocalizedStringsDatabase::RanksUnlocked.Format(unlockLevel));

    // Opening the page goes back to the weekly board, so both rows of toggles are reset to their
    // first entry to match.
    ShowLeaderboard(Boards::PoolLeaderboard);
    Select(_selectors, 0);
    Select(_floatingSelectors, 0);
    const std::string& country = PfdSaveGame::Get<AccountState>().Country;
    _floatingSelectorCountry->SetPlainText(CountryName(country.empty() ? "US" : country));
}

void UIHomeScreenLeaderboard::ToggleLoading(bool active) {
    // The row is only hidden here, not shown again when loading ends. PlaceFloatingRow does that,
    // since it depends on where the list stands.
    if (active) _playerSlot->SetActive(false);
    _loader->SetActive(active);
    _recyclingList->SetActive(!active);
}

void UIHomeScreenLeaderboard::ShowLeaderboard(const std::string& board) {
    ToggleLoading(true);
    // Offline, the module answers with the weekly board whichever was asked for. A slow answer must not replace the
    // board that the player has turned to since.
    Module().LoadLeaderboardData(this, board, [this, request = ++_latestRequest](const std::string& loaded) {
        // If the weekly board is request 1 and the player then picks teams as request 2, the
        // answer to 1 finds 2 here and is dropped. The name passed on is that of the board that
        // loaded, which can differ from the one asked for.
        if (request == _latestRequest) OnLeaderBoardLoaded(loaded);
    });
}

// An empty `tab` or `scope` leaves that row of toggles as it is. The weekly board passes no scope,
// as the world and country switch is hidden there, and the switch passes no tab, as it stays among
// players or among teams.
void UIHomeScreenLeaderboard::Choose(const char* board, std::optional<int> tab, std::optional<int> scope) {
    HomeFeedback::Pulse();
    ShowLeaderboard(board);
    if (tab) Select(_selectors, *tab);
    if (scope) Select(_floatingSelectors, *scope);
}

void UIHomeScreenLeaderboard::ONCLICK_SHOW_HEBDO() {
    Choose(Boards::PoolLeaderboard, 0, {});
}

void UIHomeScreenLeaderboard::ONCLICK_SHOW_PLAYER() {
    Choose(Boards::GlobalLeaderboard, 1, 0);
}

void UIHomeScreenLeaderboard::ONCLICK_SHOW_CLAN() {
    Choose(Boards::TeamLeaderboard, 2, 0);
}

void UIHomeScreenLeaderboard::ONCLICK_SHOW_LOCAL() {
    // Keeps the kind of board: from a team board this leads to the country's teams, from others to
    // the country's players.
    Choose(IsTeamBoard() ? Boards::TeamLocalLeaderboard : Boards::LocalLeaderboard, {}, 1);
}

void UIHomeScreenLeaderboard::ONCLICK_SHOW_WORLD() {
    Choose(IsTeamBoard() ? Boards::TeamLeaderboard : Boards::GlobalLeaderboard, {}, 0);
}

void UIHomeScreenLeaderboard::OnLeaderBoardLoaded(const std::string& board) {
    // Must come first, because IsWeekly and IsTeamBoard read it throughout the rest of this
    // method.
    _currentBoard = board;
    _leaderboard = Module().GetLeaderboardData(board);
    // Entries of the team boards carry team ids, so the player is looked up there by their team.
    const std::string myId =
        IsTeamBoard() ? PfdSaveGame::Get<PlayFabTeamState>().TeamID : IPlayerIdentity::Default->GetPlayerId();
    // Highest score first. On the weekly board the player goes ahead of those with the same score:
    // with 50, 50 and 40, where the second 50 is the player's, they rank first. Other ties keep
    // the module's order, as the sort is stable.
    std::ranges::stable_sort(_leaderboard, std::greater(), [&](const LeaderboardData& entry) {
        return std::pair(entry.Score, IsWeekly() && entry.Id == myId);
    });
    // Searched only after sorting, since the index serves as the rank and as the row's place in
    // the list.
    const auto me = std::ranges::find(_leaderboard, myId, &LeaderboardData::Id);
    _myIndex = me == _leaderboard.end() ? -1 : int(me - _leaderboard.begin());

    _countdownGO->SetActive(IsWeekly());
    _floatingSelectorGO->SetActive(!IsWeekly());
    _bannerText->SetKey(IsWeekly()      ? "ranks_weekly_banner"
                        : IsTeamBoard() ? "ranks_teams_banner"
                                        : "ranks_players_banner");
    const Ref<RectTransform> area = RectTransform::Of(_recyclingList->GetNode()->Parent());
    // Only the top edge moves. The offset is negative because the list starts below the top of the
    // column.
    area->SetOffsets(area->OffsetMin(), {area->OffsetMax().x, IsWeekly() ? -WeeklyListTop : -OtherListTop});

    ToggleLoading(false);
    // Rows are filled by index from `_leaderboard`, so the entries, `_currentBoard` and `_myIndex`
    // must already belong together when the list gets its new source.
    _recyclingList->SetSource({int(_leaderboard.size()),
                               [this](Ref<Node> row, int index) { FillRow(row->Get<UILeaderboardSlot>(), index); }});
    // An empty board has no row 0 to jump to.
    if (!_leaderboard.empty()) _recyclingList->JumpTo(0);

    // Index 4 gives "5". A player who is missing from a board of 100 entries gets "100+".
    const std::string rankText = _myIndex >= 0 ? fmt::to_string(_myIndex + 1) : fmt::format("{}+", _leaderboard.size());
    IsTeamBoard() ? PopulateTeamSlot(rankText) : PopulateIndividualSlot(rankText);
    IsWeekly() ? _lastSeasonResult->Refresh(_rewards) : _lastSeasonResult->SetActive(false);

    // Loading another board while the page stays enabled finds the flag already set, so the tick
    // is not registered a second time.
    if (!std::exchange(_isCountingDown, true))
        HomeFeedback::TickEverySecond(this, [this](DateTime now) { SetCountDown(now); });
}

void UIHomeScreenLeaderboard::SetCountDown(DateTime now) {
    // Without an event the time left is zero, and the texts then say that the season is finished.
    const auto event = WeeklyBoard::Event();
    const TimeSpan left = event ? DateTime::FromBinary(event->EndDate) - now : TimeSpan();
    const bool isRunning = left > TimeSpan::Zero();
    const std::string time = TimeSpanUtils::ToReadableTimerString(left);
    _countdown->SetText(isRunning ? LocalizedStringsDatabase::SeasonEnds.Format(time)
                                  : LocalizedStringsDatabase::SeasonFinish.Get());
    if (_countdownBandeau)
        _countdownBandeau->SetText(isRunning ? time : LocalizedStringsDatabase::FinishedExclamation.Get());
}

// `index` counts from 0 and the rank from 1, so index 0 shows rank 1 with the first medal.
// `_medals` needs at least three entries, because `at` throws beyond the end.
void UIHomeScreenLeaderboard::FillRow(Ref<UILeaderboardSlot> slot, int index) const {
    const LeaderboardData& entry = _leaderboard.at(size_t(index));
    UILeaderboardSlot::Row row{.Rank = fmt::to_string(index + 1), .Score = entry.Score, .IsMe = index == _myIndex};
    if (index < PodiumSize) row.Medal = _medals.at(size_t(index));
    IsTeamBoard() ? UpdateTeamSlot(slot, row, entry.Id) : UpdatePlayerSlot(slot, row, entry.Id, index + 1);
}

void UIHomeScreenLeaderboard::UpdateTeamSlot(Ref<UILeaderboardSlot> slot, UILeaderboardSlot::Row row,
                                             const std::string& teamId) const {
    // Stands in for a team that is not cached, so its row is still filled, with default values. It
    // is a named local because `team` may refer to it until Populate has run.
    const PlayFabTeamEntry unknown;
    const PlayFabTeamEntry& team = FindTeam(teamId) ? *FindTeam(teamId) : unknown;
    row.Name = team.GroupName;
    row.TeamMemberCount = team.MembersCount;
    row.TeamLogo = ProfileArt::TeamLogos().GetSpriteWithId(team.LogoId);
    slot->Populate(row);
}

void UIHomeScreenLeaderboard::UpdatePlayerSlot(Ref<UILeaderboardSlot> slot, UILeaderboardSlot::Row row,
                                               const std::string& id, int rank) const {
    // A player without a cached profile gets a default one, so the rank and score still show.
    const auto cached = PlayfabManager::Instance()->CacheModule->GetProfileData(id);
    const PlayerProfileData profile = cached ? *cached : PlayerProfileData();
    // Only weekly ranks have brackets here. If a rank falls in several, the last one that has a
    // picture wins.
    for (const size_t bracket : IsWeekly() ? WeeklyBoard::BracketsOf(rank) : std::vector<size_t>()) {
        // The rank test keeps the medal that FillRow chose for the first three: rank 2 keeps
        // `_medals[1]`, while a rank of 4 or more in bracket 4 takes `_medals[4]`, if there is
        // one.
        if (bracket < _medals.size() && rank > PodiumSize) row.Medal = _medals[bracket];
        if (bracket < _rewards.size()) row.RewardImage = _rewards[bracket];
    }

    const PlayfabSpriteCollectionParameters& logos = ProfileArt::TeamLogos();
    row.Name = row.IsMe ? PfdSaveGame::Get<AccountState>().DisplayName() : profile.DisplayName;
    row.HasSeasonPass = profile.HasSeasonPass;
    // The player's own team is known here, whatever the profile that the board fetched says of it.
    const PlayFabTeamState& myTeam = PfdSaveGame::Get<PlayFabTeamState>();
    row.TeamName = row.IsMe ? myTeam.TeamName : profile.TeamName;
    const std::string& emblem = row.IsMe ? myTeam.TeamEmblemId : profile.TeamEmblemId;
    // The team name decides: when it is empty, the emblem id is ignored.
    row.TeamLogo = row.TeamName.empty() ? logos.NoTeamSprite : logos.GetSpriteWithId(emblem);
    slot->Populate(row);
    if (IsWeekly() && !row.IsMe)
        slot->Avatar()->FromPlayerProfile(profile);
    else
        slot->Avatar()->SetAvatar(profile.AvatarPictureId, profile.AvatarFrameId);
}

void UIHomeScreenLeaderboard::PopulateTeamSlot(const std::string& rankText) {
    const std::string& teamId = PfdSaveGame::Get<PlayFabTeamState>().TeamID;
    const PlayFabTeamEntry* team = teamId.empty() ? nullptr : FindTeam(teamId);
    // The country's board has no place for a team from another country, so such a team gets the
    // no-data row, like a missing or uncached one.
    const bool isLocalBoard = _currentBoard == Boards::TeamLocalLeaderboard;
    if (!team || (isLocalBoard && team->Country != PfdSaveGame::Get<AccountState>().Country))
        return _playerSlot->SetNoData();
    // The score comes from the cached team, not from the board's entries, so a team too low to be
    // listed still shows its own.
    UpdateTeamSlot(_playerSlot,
                   {.Rank = rankText, .Score = team->Score, .IsMe = true, .HasSeasonPass = PremiumPass::IsHeld()},
                   teamId);
}

void UIHomeScreenLeaderboard::PopulateIndividualSlot(const std::string& rankText) {
    // This also guards the lookup by `_myIndex` below, which only the weekly board makes. The
    // other boards show the player's level as the score, so a player who is not listed there still
    // gets a full row.
    if (IsWeekly() && _myIndex < 0) return _playerSlot->SetNoData();
    const AccountState& account = PfdSaveGame::Get<AccountState>();
    const PlayFabTeamState& myTeam = PfdSaveGame::Get<PlayFabTeamState>();
    const PlayfabSpriteCollectionParameters& logos = ProfileArt::TeamLogos();
    _playerSlot->Populate(
        {.Rank = rankText,
         .Name = account.DisplayName(),
         .Score = IsWeekly() ? _leaderboard[size_t(_myIndex)].Score : PfdSaveGame::Get<PlayerState>().Level(),
         .IsMe = true,
         .TeamName = myTeam.TeamName,
         .TeamLogo = myTeam.TeamName.empty() ? logos.NoTeamSprite : logos.GetSpriteWithId(myTeam.TeamEmblemId)});
    _playerSlot->Avatar()->SetAvatar(account.AvatarPictureId(), account.AvatarFrameId());
}

void UIHomeScreenLeaderboard::PlaceFloatingRow() {
    // A player who is not on the board counts as below it, so the row stays at the bottom however
    // far the list is scrolled.
    const ListSide side = _myIndex < 0 ? ListSide::Below : _recyclingList->SideOf(_myIndex);
    _playerSlot->SetActive(side != ListSide::Visible);
    const Ref<Node> anchor = side == ListSide::Above ? _playerSlotTop : _playerSlotBottom;
    // This runs every frame, so the parent changes only when the side does. Keeping the local pose
    // makes the row take the same place relative to the new anchor.
    if (_playerSlot->GetNode()->Parent() != anchor) _playerSlot->GetNode()->SetParent(anchor, Keep::LocalPose);
}

void UIHomeScreenLeaderboard::ShowReward(int rank, Ref<Node> anchor) {
    // The old rewards must be gone at once, because the child count below decides whether a plus
    // is needed. Leftovers would put one in front of the first reward.
    for (const Ref<Node>& old : _rewardFirstLineContainer->Children())
        old->DestroyNow();
    for (const RewardSettings& reward : GameSettings::UnpackRewards(WeeklyBoard::RewardsForRank(rank))) {
        // A plus goes before each reward except the first, so three rewards get two.
        if (_rewardFirstLineContainer->ChildCount() > 0) _rewardSlotPlus.Instantiate(_rewardFirstLineContainer);
        RewardsListView::SetReward(_rewardSlot.Instantiate(_rewardFirstLineContainer), reward);
    }

    const Ref<Node> popup = _rewardPopup->GetNode();
    popup->SetActive(true);
    // Takes only the height from the anchor and keeps its own horizontal position. The drop is
    // then applied to the anchored position, in layout units and not in world units.
    popup->SetPosition({popup->Position().x, anchor->Position().y, 0});
    _rewardPopup->SetAnchoredPosition(_rewardPopup->AnchoredPosition() - Vec2(0, RewardPopupDrop));
    // Lays out the new rewards right away, so that the popup has its final arrangement before it
    // starts to grow.
    Layout::RebuildNow();
    popup->SetLocalScale(0);
    // OutBack overshoots a little, so the popup grows past its full size before it settles at 1.
    Tween::Scale(popup, 1, 0.2f).Ease(Ease::OutBack);
}

} // namespace pitfold
