#pragma once

#include "game/ui/screens/UIPopupBase.h"

namespace pitfold {

class CanvasGroup;

/// A scene popup that only fades its canvas group. It cannot be closed while it fades in.
class UIPopupNoScale : public UIPopupBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void OpenImmediate() override;
    void Close() override;
    void CloseImmediate() override;

private:
    void SetAlpha(float alpha);

    Ref<CanvasGroup> _fade;
    float _fadeDuration = 0.3f;
};

} // namespace pitfold
