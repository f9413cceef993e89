#pragma once

namespace pitfold {

class Node;

/// Holds what moves only to be looked at (idle motion, looping animations, decoration) where it stands, in a tree of
/// nodes that nobody watches for a while, such as a page under a popup: a screen that stays still need not be drawn
/// again. What is held goes on from where it stood.
namespace MotionHold {

void Hold(const Node& root, bool held);
/// Whether a hold lies on `node` or on one of the nodes above it.
bool IsHeld(const Node& node);

} // namespace MotionHold

} // namespace pitfold
