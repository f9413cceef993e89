#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Template.h"
#include "game/ui/home/badges/UIBannerManager.h"

namespace pitfold {

class TextLabel;
class UIClassicRacePlayerInfo;

/// Before a level: reminds a racing player of the race and its time left, or invites one who can join to do so in
/// one tap.
class UISubmarineRaceBanner final : public Component, public IBanner {
public:
    enum class BannerStatus { None, Join, InRace };

    void Describe(Fields& fields) override;
    int Priority() const override { return 1; }
    bool CanShow() const override;
    Task<bool> ShowAsync(Ref<RectTransform> container) override;
    Task<> HideAsync() override;

    void Refresh();
    void DisplayNone();
    void DisplayInRaceReminder();
    void DisplayJoinReminder();
    void OnJoinRaceButtonClicked();
    BannerStatus Status() const { return _status; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Display(BannerStatus status);
    void JoinFromBanner();

    Ref<Node> joinRaceReminder;
    Ref<Node> inRaceReminder;
    BannerStatus _status = BannerStatus::None;
};

/// The time left of the race the player is in.
class UIClassicRaceInRaceReminder final : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateTimerLabel(DateTime now);

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<TextLabel> timeLeftLabel;
    std::string analyticsId = "ClassicRace_Reminder_InRace";
};

/// The time left in the window, and the lives that joining would give.
class UIClassicRaceJoinRaceReminder final : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateTimerLabel(DateTime now);

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<TextLabel> timeLeftLabel;
    Ref<Node> grantUnlimitedLives;
    Ref<TextLabel> grantUnlimitedLivesDurationText;
    std::string analyticsId = "ClassicRace_Reminder_JoinRace";
};

/// The racers and the finish line: those below the target from the last place up, the line, then the finishers.
class UIClassicRaceStartGameList final : public Component {
public:
    void Describe(Fields& fields) override;
    void Refresh();

private:
    void OnEnable() override { Refresh(); }
    void AddCard(const struct MetaEventParticipant& participant, int target, int position);

    Ref<Node> container;
    Prefab<UIClassicRacePlayerInfo> participantTemplate;
    Prefab<> finishLineTemplate;
    bool displayParticipantsInOrder = true;
};

} // namespace pitfold
