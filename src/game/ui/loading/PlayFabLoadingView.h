#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class CanvasGroup;
class Image;
class TextLabel;
class UiPlayerIdWidget;

/// The boot scene's progress bar, message and player id.
class PlayFabLoadingView final : public Component {
public:
    void Describe(Fields& fields) override;

    void Show();
    /// Ends when it has faded out.
    Task<> Hide();
    void SetProgress(float value);
    void SetLoadingText(const std::string& text);

private:
    void OnCreate() override { Show(); }
    void ShowProgress(float value);

    Ref<CanvasGroup> _canvasGroup;
    Ref<Node> _loadingBarContainer;
    Ref<Image> _loadingImage;
    Ref<UiPlayerIdWidget> _playerIdWidget;
    Ref<TextLabel> _loadingText;
    float _shownProgress = 0;
};

} // namespace pitfold
