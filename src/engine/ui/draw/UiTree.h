#pragma once

#include "engine/ui/draw/ClipRegion.h"

namespace pitfold {

class Canvas;
class CanvasGroup;
class Component;
class Control;
class Graphic;
class Mask;
class Node;
class RectTransform;
struct WorldDrawing;

/// All running UI as a flat list, which drawing, the pointer and the inspector share. The list is made again only after
/// the tree has changed, and only when somebody asks for it.
namespace UiTree {

/// What a node inherits from those above it.
struct State {
    float Alpha = 1;
    bool Grey = false;
    bool Blocks = true;
    bool ReceivesPointer = true;
    /// Null when no mask applies.
    std::shared_ptr<const ClipRegion> Clip;
    /// The squash of a pressed control, as `position * Scale + Shift` on the screen.
    float Scale = 1;
    Vec2 Shift;
};

/// The pointers hold until the tree next changes, so nothing that may change it can be called while one is in use.
struct Entry {
    Node* Owner = nullptr;
    RectTransform* Box = nullptr;
    std::vector<Graphic*> Graphics;
    Canvas* OwnCanvas = nullptr;
    CanvasGroup* Group = nullptr;
    Mask* OwnMask = nullptr;
    Control* OwnControl = nullptr;

    int Parent = -1;
    int SortingOrder = 0;
    Node* Root = nullptr;
    /// Null on a screen canvas.
    const WorldDrawing* InWorld = nullptr;
    State Inherited;
};

/// Every component that an `Entry` points to calls this when it starts and stops running.
void Invalidate();
/// The same, for a change that only touches `changed` and what lies below it.
void Invalidate(const Node& changed);
/// The same, for a change to the children of `parent` or to their order; each child that comes or goes says so too.
void InvalidateChildren(const Node& parent);
/// A root is an outermost canvas, or a graphic outside any.
void SetRoot(Component& component, bool isRoot);

/// From back to front, with their states brought up to date.
const std::vector<const Entry*>& Entries();
/// The same, less the UI in the world and what lies below a group that lets the pointer through: none of that can be
/// hit.
const std::vector<const Entry*>& PointerEntries();

} // namespace UiTree
} // namespace pitfold
