#pragma once

#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/text/Strings.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/config/RewardsForward.h"
#include "game/meta/shared/leaderboard/UILeaderboard.h"

namespace pitfold {

class CanvasGroup;
class Image;
class ScrollView;
class TextLabel;
class UILeaderboardParticipantItem;
struct PlayerProfileData;
struct TeamEventData;

/// The team's members as the team event's board shows them: those who brought points, most first, then the team mates
/// who have not yet. A member needs a name to be listed; one who left the team is not.
class TeamEventBoard final : public ILeaderboardViewModel {
public:
    using ProfileOf = std::function<std::shared_ptr<PlayerProfileData>(const std::string& id)>;

    /// `members`: the team's member ids, when the team's list is known. A member without points is listed only from
    /// `minLevel` on, unless it is the player, whose row shows the name and avatar of `own`: the device knows them
    /// before the backend does.
    TeamEventBoard(const TeamEventData& event, const std::vector<std::string>& members, const ProfileOf& profileOf,
                   const SocialEventPlayersData& own, int minLevel, bool over);

    const std::vector<LeaderboardRankConfig>& LeaderboardRewards() const override { return _rewards; }
    LeaderboardParticipants CurrentEntryParticipants() const override { return _participants; }
    std::string MyParticipantId() const override { return _myId; }
    std::shared_ptr<ILeaderboardParticipant> PlayerMetaEventParticipant() const override { return _me; }
    /// The list plays no climb: the board always opens on the standings as they are.
    int LastKnownLeaderboardPlayerRank() const override { return _myIndex; }
    bool IsEventFinished() const override { return _over; }

    /// Where the player's row stands, from 0; -1 when the player is not listed.
    int PlayerIndex() const { return _myIndex; }

private:
    std::vector<LeaderboardRankConfig> _rewards;
    LeaderboardParticipants _participants;
    std::shared_ptr<SocialEventPlayersData> _me;
    std::string _myId;
    int _myIndex = -1;
    bool _over;
};

/// The team event's list: a line above the first member who has brought nothing yet.
class UITeamEventLeaderboard final : public UILeaderboard {
public:
    void Describe(Fields& fields) override;
    void Initialize(std::shared_ptr<ILeaderboardViewModel> viewModel, bool animateRankChangeImmediately,
                    std::function<void(int)> cacheRank = {}) override;

protected:
    Task<> OnFixedScrollParticipantsGeneratedAsync() override;

private:
    Ref<Node> _noPointsLabel;
    /// The line's words while nobody has brought a flower, and once some have: then it heads those who have not.
    LocalizedString _noPointsText;
    LocalizedString _notYetText;
};

/// What the team event adds to a row of the shared list: the icon and amount of what the place earns, smaller down the
/// places, and a bubble of it on a tap. The player's row tells the list when it leaves the view, so that a copy of it
/// stays pinned at that edge.
class TeamEventLeaderboardCell final : public Component {
public:
    /// The size of the reward's icon at a place: 1.0 for the first, down to 0.6 after the tenth.
    static float GetRewardScale(int rank);

    void Describe(Fields& fields) override;
    void SetRewards(int rankIndex);
    void OnRewardClick();
    void ShowRewards();
    void HideRewards();
    void OnBecomeVisible();
    void OnBecomeInvisible(ListSide side);
    bool IsCurrentPlayer() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void LateUpdate() override;
    void ShowPlace(int place);

    Ref<UILeaderboardParticipantItem> _row;
    Ref<Image> _rewardImage;
    Ref<TextLabel> _rewardQuantityText;
    Ref<CanvasGroup> _rewardsCanvasGroup;
    Ref<TextLabel> _rewardsText;
    std::vector<RewardSettings> _rewards;
    bool _showingRewards = false;
    /// The list that the row scrolls in; none for the pinned copy, which stays where it is put.
    Ref<ScrollView> _list;
    Ref<UILeaderboard> _board;
    std::optional<ListSide> _side;
};

} // namespace pitfold
