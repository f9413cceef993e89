#pragma once

#include "game/ui/screens/UIPopup.h"
#include "game/updateprompt/IStorePlatformPopup.h"
#include "game/updateprompt/UpdatePromptEvents.h"

namespace pitfold {

/// Asks for the update. The hard form has no close button, and the update button closes neither form.
class UIUpdatePromptPopup final : public UIPopup, public UpdatePromptEvents {
public:
    /// The name of its node in the game scene.
    static constexpr const char* SceneName = "UpdatePromptPopup";
    /// The one that was created last.
    static Ref<UIUpdatePromptPopup> Instance() { return _instance; }

    void Describe(Fields& fields) override;

    /// Gives true when the player closes it, and false at once if it is not closed now.
    Task<bool> OpenAsync(bool isHardPrompt);
    void OnCloseButtonClick();
    void OnUpdateButtonClick();

private:
    void OnCreate() override;
    void OnOpening() override;

    static inline Ref<UIUpdatePromptPopup> _instance;

    Ref<Node> _softPromptPopup;
    Ref<Node> _hardPromptPopup;
    std::unique_ptr<IStorePlatformPopup> _storePlatformPopup = std::make_unique<AndroidStorePopup>();
    bool _isHardPrompt = false;
    CompletionSource<bool> _closed;
};

} // namespace pitfold
