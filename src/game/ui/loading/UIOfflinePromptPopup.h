#pragma once

#include <filesystem>

#include "engine/scene/Component.h"
#include "engine/ui/text/Strings.h"

namespace pitfold {

class Button;
class TextLabel;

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

/// The one that start-up shows when the game cannot write its own files, so that a full disk or a folder that it may
/// not write in is not taken for the network.
class UIStoragePromptPopup final : public UIRetryPrompt {
public:
    static Ref<UIStoragePromptPopup> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    void Show(const std::filesystem::path& folder, Action onRetry);

private:
    void OnCreate() override;

    static inline Ref<UIStoragePromptPopup> _instance;

    Ref<TextLabel> _message;
    /// {0} is the data folder.
    LocalizedString _messageFormat;
};

} // namespace pitfold
