/*
 * Answers questions about the UI as it stands at the moment of the call: which buttons and texts
 * show, what looks wrong, and what is drawn over what. Each query first has the layout rebuilt, so
 * that rects are current without a frame being drawn, then walks the entries of UiTree, which
 * carry the alpha and clip they inherit. The entries run from back to front, and both the button
 * list and DrawnOver depend on that order.
 */
#include "engine/ui/UiInspector.h"

#include "engine/anim/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Control.h"
#include "engine/ui/draw/UiTree.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold::UiInspector {
namespace {

constexpr float FaintestAlpha = 0.01f;
/// In pixels.
constexpr float EdgeTolerance = 1;

bool IsShown(const UiTree::Entry& entry) {
    const Vec3 scale = entry.Owner->WorldScale();
    if (entry.Inherited.Alpha < FaintestAlpha || scale.x == 0 || scale.y == 0) return false;
    // The centre alone is tested against the clip, so a row scrolled more than half out of its
    // view counts as hidden.
    return !entry.Inherited.Clip || entry.Inherited.Clip->Contains(entry.Box->WorldCenter());
}

bool IsOnScreen(const UiTree::Entry& entry) {
    return entry.InWorld || Rect::FromMinMax({}, Canvas::ScreenSize()).Contains(entry.Box->WorldCenter());
}

bool IsButton(const UiTree::Entry& entry) {
    return entry.OwnControl && entry.OwnControl->CatchesPointer() && !entry.InWorld;
}

/// One that is wholly off the screen has been parked there, and one larger than the screen is a backdrop.
bool IsCutByScreenEdge(const UiTree::Entry& entry) {
    // The margin lets a button pass whose edge lies at -0.5, as rounding may leave it, while one
    // that reaches -3 counts as cut.
    const Rect screen = Rect::FromMinMax(Vec2(-EdgeTolerance), Canvas::ScreenSize() + EdgeTolerance);
    const Rect box = entry.Box->WorldRect();
    const bool inside = screen.Contains(box.Min()) && screen.Contains(box.Max());
    const bool backdrop = box.width > screen.width || box.height > screen.height;
    return !inside && !backdrop && !entry.Inherited.Clip && screen.Overlaps(box);
}

/// A button that a tween is still moving into place, itself or through a node above it, is judged once it rests: a
/// page whose parts slide in from beyond the edge is not cut by it.
bool IsComingToRest(Node* node) {
    for (Ref<Node> at(node); at; at = at->Parent()) {
        if (Tween::IsSettling(at)) return true;
        // A tween may be tied to the node or to its RectTransform, so both are asked at each
        // level.
        if (const Ref<RectTransform> box = at->Get<RectTransform>(); box && Tween::IsSettling(box)) return true;
    }
    return false;
}

// Compares the last part of the path with the node and the rest with its ancestors, which need not
// be adjacent: "Shop/Buy" fits a "Buy" two levels below "Shop". Going on after an ancestor fails
// matters, since one further up may still fit.
bool Matches(const Ref<Node>& node, std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == path.npos ? path : path.substr(slash + 1);
    if (node->Name() != name && node->Name() != std::string(name) + "(Clone)") return false;
    if (slash == path.npos) return true;
    for (Ref<Node> above = node->Parent(); above; above = above->Parent())
        if (Matches(above, path.substr(0, slash))) return true;
    return false;
}

} // namespace

std::vector<VisibleButton> Buttons() {
    Layout::RebuildNow();
    std::vector<VisibleButton> buttons;
    for (const UiTree::Entry* entry : UiTree::Entries())
        if (IsButton(*entry) && IsShown(*entry) && IsOnScreen(*entry))
            buttons.push_back(
                {entry->Owner->Name(), entry->Owner, entry->Box->WorldCenter(), {}, entry->OwnControl->IsUsable()});
    for (VisibleButton& button : buttons)
        button.Hit = Pointer::PressTarget(button.Center);
    // What is drawn last is in front, so reversing gives the front-first order by which FindButton
    // can return its first reachable match.
    std::ranges::reverse(buttons);
    return buttons;
}

std::optional<VisibleButton> FindButton(std::string_view name) {
    std::optional<VisibleButton> covered;
    for (const VisibleButton& button : Buttons()) {
        if (!Matches(button.Owner, name)) continue;
        if (button.IsReachable()) return button;
        // Set by the first match alone, so when nothing is reachable the caller gets the frontmost
        // covered button, whose Hit tells what is in the way.
        if (!covered) covered = button;
    }
    return covered;
}

std::vector<VisibleText> Texts() {
    Layout::RebuildNow();
    std::vector<VisibleText> texts;
    for (const UiTree::Entry* entry : UiTree::Entries()) {
        for (Graphic* graphic : entry->Graphics) {
            auto* label = dynamic_cast<TextLabel*>(graphic);
            if (label && label->Tint.a >= FaintestAlpha && !label->GetText().empty() && IsShown(*entry) &&
                IsOnScreen(*entry))
                texts.push_back({entry->Owner->Name(), label->PlainText()});
        }
    }
    return texts;
}

std::vector<std::string> Problems() {
    Layout::RebuildNow();
    std::vector<std::string> problems;
    for (const UiTree::Entry* entry : UiTree::Entries()) {
        if (!IsShown(*entry)) continue;
        for (Graphic* graphic : entry->Graphics)
            if (const std::string problem = graphic->Problem(); !problem.empty())
                problems.push_back(entry->Owner->Path() + ": " + problem);
        if (IsButton(*entry) && IsCutByScreenEdge(*entry) && !IsComingToRest(entry->Owner))
            problems.push_back(entry->Owner->Path() + ": button off the screen");
    }
    return problems;
}

std::vector<std::string> DrawnOver(std::string_view front, std::string_view back) {
    Layout::RebuildNow();
    // Holds the rects of `back` met so far, so a `back` that is drawn later than `front` does not
    // count as covered by it.
    std::vector<Rect> below;
    std::vector<std::string> over;
    // The entries come in the order in which they are drawn.
    for (const UiTree::Entry* entry : UiTree::Entries()) {
        if (entry->InWorld || !IsShown(*entry)) continue;
        const Rect box = entry->Box->WorldRect();
        if (entry->Owner->Name() == back) below.push_back(box);
        if (entry->Owner->Name() == front && !IsComingToRest(entry->Owner) &&
            std::ranges::any_of(below, [&](const Rect& under) { return under.Overlaps(box); }))
            over.push_back(entry->Owner->Path());
    }
    return over;
}

} // namespace pitfold::UiInspector
