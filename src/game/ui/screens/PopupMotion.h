#pragma once

#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class RectTransform;

/// A panel that springs in over a dimmed background, as both families of popups do. Each move first kills the running
/// tweens of what it moves. A missing background is skipped.
struct PopupMotion {
    void Describe(Fields& fields);

    void FadeIn(Ref<Image> background) const;
    void FadeOut(Ref<Image> background) const;
    Tween SpringIn(Ref<Node> panel, float fromScale) const;
    Tween SpringOut(Ref<Node> panel) const;
    void Snap(Ref<Image> background, Ref<Node> panel, bool shown) const;

    /// Lets the panel grow in a wide window (`PopupFit`), when its popup's root holds the dimming and the panel alone.
    static void FitToWindow(Ref<Image> background, Ref<Node> panel);

    float BackgroundOpacity = 0.98f;
    float FadeDuration = 0.3f;
    float ScaleInDuration = 0.2f;
    float ScaleOutDuration = 0.15f;
};

/// On a popup's root: the screens are drawn for a tall window, and in a wide one a popup would sit small in the middle
/// of its height. The root, and so its panel, grows as far as the height leaves room for the panel's ribbon and close
/// button, up to half as large again; in a tall window it stays as drawn. It follows the panel's size as content comes.
/// In any window the panel, with its ribbon, keeps out of the band at the top where home's counters stand: it moves
/// down as far as the bottom edge allows, and is made smaller only if it still does not fit. The dimming keeps covering
/// the window however the root moves, and so does what else the root holds where the window's edges place it.
class PopupFit final : public Component {
public:
    /// Where the root goes: its scale, and how far it moves up (down when negative), in its parent's units.
    struct Placement {
        float Scale = 1;
        float Shift = 0;
    };

    /// The scale that suits a panel of that size in the window as it is now.
    static float ScaleFor(Vec2 panelSize);
    /// The panel's height, and twice what it leaves above or below the middle of `root` for being lifted or for what
    /// hangs under it, in `root`'s units.
    static float HeightToFit(const Ref<RectTransform>& panel, Ref<Node> root);
    /// For a panel whose parts reach from `bottom` to `top` of the middle of a root `height` high, at most `scale`
    /// large: the placement that keeps them between the counters' band and the bottom edge.
    static Placement PlaceFor(float top, float bottom, float height, float scale);

    /// The top of the canvas that home's counters take, with a margin (content/screens/home/home.json's
    /// "topContainer"), and what a panel leaves at the bottom edge; in canvas units.
    static constexpr float CountersBand = 200;
    static constexpr float FloorRoom = 30;

    Ref<Node> Panel;
    Ref<Node> Background;
    /// False on a root that holds more than the dimming and the panel: it grows no larger than drawn.
    bool Grows = true;

private:
    /// Where a child of the root other than the panel was drawn.
    struct Drawn {
        bool Known = false;
        Vec2 OffsetMin, OffsetMax;
        Vec3 Scale{1};
    };

    void LateUpdate() override;
    /// The root and the rest of it back where they were drawn.
    void PutBack();

    std::optional<Vec2> _drawnPosition;
    std::unordered_map<const Node*, Drawn> _drawn;
    /// The root stands moved from where it was drawn, and the rest of it with it.
    bool _moved = false;
};

/// On the column of a full-screen page ("kit/screen"), which stands between its header and the bottom edge: in a wide
/// window the column grows, up to a third as large again, as far as the window's width leaves room, and is made as
/// much shorter, so that it still fills the same band of the height. In a tall window it stays as drawn.
class ColumnFit final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The scale that suits a column that wide in the window as it is now.
    static float ScaleFor(float columnWidth);

    /// The height, in its own units, that the column keeps however wide the window: it grows only as far as that
    /// leaves room for, so that a page whose parts take much of its height still shows what is between them. 0 sets
    /// no such height.
    float LeastHeight = 0;

private:
    /// As soon as the page shows, so that what its screen lays out when it opens has the column's final size.
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

    std::optional<Vec2> _drawnSizeDelta;
};

} // namespace pitfold
