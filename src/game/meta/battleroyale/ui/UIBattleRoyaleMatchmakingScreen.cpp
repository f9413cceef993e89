/*
 * Plays the gathering of the field as one tween sequence. An opening hides the avatars and the
 * continue button, then PlayMatchmaking fills the avatars from the view model and queues their
 * pops, each paired with a counter step worked out by CountAtStep. The last callback sets the
 * exact total and reveals the button, whose handler calls the view model and then closes the
 * screen if that call has not. Close ends the button's subscription and kills the sequence.
 */
#include "game/meta/battleroyale/ui/UIBattleRoyaleMatchmakingScreen.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ISoundManager.h"
#include "game/ui/home/profile/UIAvatar.h"

namespace pitfold {
namespace {

constexpr int PunchVibrato = 2;
constexpr float PunchElasticity = 0.5f;

} // namespace

REGISTER_TYPE(UIBattleRoyaleMatchmakingScreen);

void UIBattleRoyaleMatchmakingScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("playerCountLabel", playerCountLabel);
    fields("participantAvatars", participantAvatars);
    fields("continueButtonContainer", continueButtonContainer);
    fields("continueButton", continueButton);
    fields("initialDelay", initialDelay);
    fields("delayBetweenParticipants", delayBetweenParticipants);
    fields("playerAvatarPunch", playerAvatarPunch);
    fields("playerAvatarPunchDuration", playerAvatarPunchDuration);
    fields("playerCountLabelPunch", playerCountLabelPunch);
    fields("playerCountLabelPunchDuration", playerCountLabelPunchDuration);
    fields("popSound", popSound);
}

int UIBattleRoyaleMatchmakingScreen::CountAtStep(int step, int participants, int avatars) {
    if (avatars <= 0) return participants;
    // The player is there from the start; every avatar that appears brings a share of the others.
    const int perAvatar = participants / avatars;
    // With 100 participants and 8 avatars a share is 12, so the counter reads 12, 24 and so on up
    // to 96; the remainder of the division is left to the final callback. The lower bound keeps
    // the counter at 1 when there are fewer participants than avatars and the share rounds down to
    // 0.
    return std::min(participants, std::max(1, (step + 1) * perAvatar));
}

Task<> UIBattleRoyaleMatchmakingScreen::OpenViewModel(std::shared_ptr<VM> viewModel) {
    co_await UIScreenBaseOf::OpenViewModel(std::move(viewModel));
    continueButton->OnClick.Subscribe(_untilClose.Begin(), this, &UIBattleRoyaleMatchmakingScreen::OnContinueButton);
    continueButtonContainer->SetActive(false);
    for (const Ref<UIAvatar>& avatar : participantAvatars)
        if (avatar) avatar->GetNode()->SetActive(false);
    PlayMatchmaking();
}

void UIBattleRoyaleMatchmakingScreen::SetCounter(int count) {
    playerCountLabel->SetPlainText(fmt::format("{} / {}", count, _participants));
}

void UIBattleRoyaleMatchmakingScreen::PlayMatchmaking() {
    _participants = int(ViewModel->ParticipantsData.size());
    // Bounded by both lists, so an index below it is valid in the widgets and in the data.
    _shown = std::min(_participants, int(participantAvatars.size()));
    for (int i = 0; i < _shown; ++i)
        if (participantAvatars[size_t(i)] && ViewModel->ParticipantsData[size_t(i)])
            participantAvatars[size_t(i)]->FromSocialEventData(*ViewModel->ParticipantsData[size_t(i)]);
    SetCounter(1);

    const Ref<Node> counter = playerCountLabel->GetNode();
    const auto punchCounter = [this, counter] {
        // The punch still running on the label is ended first, so two punches never scale it at
        // once.
        Tween::Kill(counter, true);
        Tween::PunchScale(counter, Vec3(playerCountLabelPunch), playerCountLabelPunchDuration, PunchVibrato,
                          PunchElasticity);
    };
    _sequence.Kill();
    _sequence = Tween::Sequence(this).AppendInterval(initialDelay);
    for (int i = 0; i < _shown; ++i) {
        const Ref<UIAvatar> avatar = participantAvatars[size_t(i)];
        _sequence.AppendCallback([this, avatar] {
            if (!avatar) return;
            avatar->GetNode()->SetActive(true);
            Tween::PunchScale(avatar->GetNode(), Vec3(playerAvatarPunch), playerAvatarPunchDuration, PunchVibrato,
                              PunchElasticity);
            ISoundManager::PlaySFX(popSound);
        });
        // A callback of its own, so the count still climbs at a step whose avatar widget is
        // missing.
        _sequence.AppendCallback([this, i, punchCounter] {
            SetCounter(CountAtStep(i, _participants, _shown));
            punchCounter();
        });
        _sequence.AppendInterval(delayBetweenParticipants);
    }
    // The loop has already added a delay after the last avatar. With 3 avatars and all delays at
    // 0.5, they appear at 0.5, 1.0 and 1.5, and the button at 2.5.
    _sequence.AppendInterval(delayBetweenParticipants);
    _sequence.AppendCallback([this, punchCounter] {
        SetCounter(_participants);
        punchCounter();
        continueButtonContainer->SetActive(true);
        Tween::PunchScale(continueButtonContainer, Vec3(playerCountLabelPunch), playerCountLabelPunchDuration,
                          PunchVibrato, PunchElasticity);
        _sequence = {};
    });
}

void UIBattleRoyaleMatchmakingScreen::OnContinueButton() {
    if (!ViewModel || IsClosing()) return;
    if (ViewModel->OnContinueButtonClicked) ViewModel->OnContinueButtonClicked();
    // The battle's own screen, which that opens, may already have closed this one on its way in.
    if (!IsClosing()) Close();
}

void UIBattleRoyaleMatchmakingScreen::Close() {
    UIScreenBaseOf::Close();
    _untilClose.End();
    // A close before the sequence has run out must stop it, or its callbacks would go on popping
    // avatars and playing sounds.
    _sequence.Kill();
}

} // namespace pitfold
