#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class CanvasGroup;

/// A curtain over the whole screen, with the logo or a loading text.
class UIFade final : public Component {
public:
    void Describe(Fields& fields) override;

    void FadeIn(bool showLogo, Action onComplete = {});
    /// Waits its turn in the animation queue.
    void FadeOut(bool showLogo, Action onComplete = {});

private:
    void ShowDecoration(bool showLogo);
    void ShowAt(float alpha);

    Ref<CanvasGroup> _fadeGroup;
    Ref<Node> _logo;
    Ref<Node> _loadingText;
};

} // namespace pitfold
