#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Button;

/// A prompt over the loading view whose only way on is to try again. Its template starts active, and it hides itself.
class UIRetryPrompt : public Component {
public:
    void Describe(Fields& fields) override;

    /// Replaces the action of any earlier call.
    void Show(Action onRetry);

protected:
    void OnCreate() override;

private:
    void Retry();

    Ref<Button> _button;
    Action _onRetry;
};

/// The one that start-up shows when it cannot go on without the network.
class UIOfflinePromptPopup final : public UIRetryPrompt {
public:
    static Ref<UIOfflinePromptPopup> Instance() { return _instance; }

private:
    void OnCreate() override;

    static inline Ref<UIOfflinePromptPopup> _instance;
};

} // namespace pitfold
