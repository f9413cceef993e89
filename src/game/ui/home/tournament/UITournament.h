#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/config/HeldReward.h"

namespace pitfold {

class Image;
class Sprite;
class TextLabel;
class UILeaderboardSlot;
struct PlayerLeaderboardDBEntry;

/// One row of a tournament's ranking: the place, the name and score, the flag, and the prize of that place.
class UITournamentSlot final : public Component {
public:
    void Describe(Fields& fields) override;

    void Populate(int rank, const std::string& nickname, int score, AssetRef<Sprite> flag, AssetRef<Sprite> reward,
                  const std::string& rewardText, bool isMe);

private:
    Ref<TextLabel> _rank;
    Ref<TextLabel> _nickname;
    Ref<TextLabel> _score;
    Ref<Image> _flag;
    Ref<Node> _background;
    Ref<Node> _backgeroundPlayer;
    Ref<Image> _rewardImage;
    Ref<TextLabel> _rewardText;
};

/// A prize, and the score that wins it.
struct TournamentReward {
    HeldReward Reward;
    int RequiredScore = 0;

    void Describe(Fields& fields);
};

/// A tournament's ranking panel, with the player's own row and the time left.
class UITournament final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Hides the panel.
    void ONCLICK_CLOSE();

private:
    Prefab<UITournamentSlot> _rowTemplate;
    Ref<Node> _scrollViewContainer;
    Ref<Image> _loader;
    Ref<UILeaderboardSlot> _playerSlot;
    Ref<TextLabel> _countdown;
    std::vector<PlayerLeaderboardDBEntry> _ranking;
    int _score = 0;
    std::vector<TournamentReward> _rewards;
};

/// Marks a part of the home screen that an event owns; it does nothing by itself.
class UIEvent final : public Component {};

} // namespace pitfold
