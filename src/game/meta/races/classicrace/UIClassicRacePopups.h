#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Component.h"
#include "game/framework/OwnerSpan.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class TextLabel;

/// "Zivoduzod Adiz Onboarding": the invitation to the next race, with its target, its stage, the lives it may give
/// and the time left in the window. Joining opens the race.
class UIClassicRaceOnboardingPopup final : public UIScreenBase {
public:
    static constexpr const char* ContinuationCallbackKey = "ContinuationCallback";

    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void Close() override;
    void OnCloseButtonClicked() override;
    void OnJoinButtonClicked();
    void UpdateTimerLabel(DateTime now);
    void InvokeContinuationCallbackAndForgetIt();

private:
    void OnEnable() override;
    void OnCloseInvokeContinuationCallbackAndForgetIt();
    Task<> ActionBeforeOpen() override;
    static Task<> OnCloseDisplayProgressionScreen(Action continuation);

    Ref<TextLabel> timeLabel;
    Ref<TextLabel> descriptionLabel;
    Ref<TextLabel> stageLabel;
    Ref<Node> grantUnlimitedLives;
    Ref<TextLabel> grantUnlimitedLivesDurationText;
    Action continuationCallback;
    /// Raised whenever the popup closes; holds at most the one listener of the button that closed it.
    Event<> onClose;
    /// That listener, until the close that it waits for.
    OwnerSpan _closeAwaited;
};

/// The panel of "Zivoduzod Adiz Info": how the running race is won, and the time it has left.
class UIClassicRaceInfoPopup final : public Component {
public:
    void Describe(Fields& fields) override;
    void ClosePopup();
    void UpdateTimerLabel(DateTime now);

private:
    void OnEnable() override;

    Ref<TextLabel> timeLabel;
    Ref<TextLabel> descriptionLabel;
};

/// The screen "Zivoduzod Adiz Info", whose panel does the work.
class UIClassicRaceInfoScreen final : public UIScreenBase {};

} // namespace pitfold
