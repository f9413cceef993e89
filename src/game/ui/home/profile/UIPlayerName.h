#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class ILeaderboardParticipant;
class TextLabel;

/// A name, plain or in gold. Players write names, so tags in them are shown as they are.
class UIStylizedName : public Component {
public:
    enum class NameStyle { Default, Golden };

    void Describe(Fields& fields) override;
    virtual void SetStyle(NameStyle style);
    virtual void SetName(const std::string& name);

private:
    Ref<TextLabel> defaultName;
    Ref<TextLabel> goldenName;
};

/// A player's name, golden for holders of the season pass. The local player's follows their account.
class UIPlayerName : public Component {
public:
    void Describe(Fields& fields) override;

    void SetPlayerData(const std::string& name, bool isLocalPlayer, bool hasSeasonPass);
    void FromParticipantData(const ILeaderboardParticipant* participant);

    const std::string& PlayerName() const { return _playerName; }
    void SetPlayerName(const std::string& name);
    bool IsLocalPlayer() const { return _isLocalPlayer; }
    bool HasSeasonPass() const { return _hasSeasonPass; }
    void RefreshStyle();

private:
    void OnEnable() override;
    void Start() override;
    void OnDisplayNameChanged(const std::string& name);
    void UpdateSeasonPassStatus();

    Ref<UIStylizedName> stylizedName;
    /// Never takes the account's name.
    bool keepName = false;
    std::string _playerName;
    bool _isLocalPlayer = false;
    bool _hasSeasonPass = false;
};

} // namespace pitfold
