#pragma once

#include "game/ui/screens/UIPopup.h"
#include "sdk/rating/INativePopup.h"

namespace pitfold {

class RateUsPopup;
class TextInput;

/// Opened by thumbs down: what the player writes goes out as the "Feedback" event.
class FeedbackPopup final : public UIPopup {
public:
    void Describe(Fields& fields) override;

    void OnSendButtonClicked();
    void OnCloseButtonClicked();

private:
    void OnCreate() override;
    void OnClosed() override;

    Ref<TextInput> _inputField;
};

/// Thumbs up starts the store's review prompt; thumbs down asks what is wrong; closing means "later".
class RateUsPopup final : public UIPopup {
public:
    /// The name of its node in the game scene.
    static constexpr const char* SceneName = "RateUsPopup";

    void Describe(Fields& fields) override;

    void Open() override;
    /// `continuation` runs once the whole rate-us flow is over, feedback included.
    void Open(Action continuation);

    void OnThumbsUpButtonClick();
    void OnThumbsDownButtonClick();
    void OnCloseButtonClick();

private:
    void OnCreate() override;
    void OnClosed() override;
    void OnNativeFlowEnded(bool didRate);

    /// Made the first time the class is used.
    static inline std::unique_ptr<INativePopup> _nativePopup;

    /// The game's id in the store, set in the template.
    std::string _appStoreId;
    Ref<FeedbackPopup> _feedbackPopup;
    bool _hasRated = false;
    Action _continuationCallback;
};

} // namespace pitfold
