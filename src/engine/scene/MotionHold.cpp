/*
 * Keeps a flat list of handles to held nodes; a query walks up the parents and looks for each one
 * there. Hold also sweeps out dead handles.
 */
#include "engine/scene/MotionHold.h"

#include "engine/scene/Node.h"

namespace pitfold::MotionHold {
namespace {

std::vector<ObjectId> holds;

} // namespace

void Hold(const Node& root, bool held) {
    std::erase_if(holds, [&](ObjectId hold) { return hold == root.Handle() || !hold.IsAlive(); });
    if (held) holds.push_back(root.Handle());
}

bool IsHeld(const Node& node) {
    if (holds.empty()) return false;
    for (const Node* at = &node; at; at = at->Parent().Get())
        if (std::ranges::count(holds, at->Handle()) > 0) return true;
    return false;
}

} // namespace pitfold::MotionHold
