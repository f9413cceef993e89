#pragma once

#include "game/ui/screens/UIPopupBase.h"

namespace pitfold {

class RectTransform;

/// A chamber's claim button that springs open and shrinks away. The chamber itself only switches the button on and
/// off; these are for screens that want the button to arrive with some life.
class UIRaceSoloCheckpointClaimButton : public UIOpenCloseComponent {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void OpenImmediate() override;
    void Close() override;
    void CloseImmediate() override;

protected:
    void OnDisable() override;

    /// What moves besides the scale: nothing here.
    virtual void PlaceAtStart(bool opening) {}
    virtual void PlaceAtEnd(bool opened) {}
    virtual void StartMove(bool opening, float seconds) {}

    float openDuration = 0.3f;
    float closeDuration = 0.3f;

private:
    float OpenSeconds() const;
    float CloseSeconds() const;
    void BeginOpening(bool raise);
    void EndOpening();
    void EndClosing();
};

/// The chest's reward button: it also jumps from where it hides to where it shows, and slides back.
class UIRaceSoloCheckpointRewardButton final : public UIRaceSoloCheckpointClaimButton {
public:
    void Describe(Fields& fields) override;

private:
    void PlaceAtStart(bool opening) override;
    void PlaceAtEnd(bool opened) override;
    void StartMove(bool opening, float seconds) override;
    Ref<RectTransform> Rect() const;

    Vec2 closedAnchoredPosition{};
    Vec2 openAnchoredPosition{};
    float jumpPower = 0;
};

} // namespace pitfold
