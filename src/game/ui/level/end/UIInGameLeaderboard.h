#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class Image;
class ScrollView;
class Sprite;
class TextLabel;
class UIAvatar;
class UIPlayerName;
struct PlayerProfileData;

/// One player's row.
class UIInGameLeaderboardSlot final : public Component {
public:
    void Describe(Fields& fields) override;
    void Populate(int rank, int score, AssetRef<Sprite> medal, const PlayerProfileData& profile, bool isMe);

private:
    Ref<UIAvatar> _avatar;
    Ref<Image> _medal;
    Ref<TextLabel> _rank;
    Ref<TextLabel> _rankWOMedal;
    Ref<UIPlayerName> _nickname;
    Ref<TextLabel> _score;
    std::vector<Ref<Node>> _otherSlot;
    std::vector<Ref<Node>> _playerSlot;
};

/// The weekly leaderboard on the level-complete screen, with the time that it has left.
class UIInGameLeaderboard final : public Component {
public:
    void Describe(Fields& fields) override;
    /// Fills the list, and scrolls to the player.
    Task<> Show();

private:
    void OnDisable() override;
    void SetCountDown(DateTime now);

    Prefab<UIInGameLeaderboardSlot> _slotTemplate;
    Ref<Node> _slotsContainer;
    Ref<TextLabel> _chronoText;
    /// For the first three.
    std::vector<AssetRef<Sprite>> _medals;
    Ref<ScrollView> _scrollRect;
};

} // namespace pitfold
