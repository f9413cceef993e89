/*
 * Collects layout drivers that were marked and applies them in passes, deepest node first, until
 * no marks are left or the pass limit is reached. Each pass takes the whole set, so a mark made
 * while a driver is being applied waits for the next pass. The frame hook and direct calls share
 * the same set and flag.
 */
#include "engine/ui/layout/Layout.h"

#include "engine/scene/FrameLoop.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace pitfold {

REGISTER_TYPE(LayoutItem);

namespace {

/// Widths go down the tree and heights come back up, a level or so in each pass.
constexpr int MaxPasses = 40;

std::set<Ref<ILayoutDriver>> marked;
bool rebuilding = false;

const FrameHook layoutHook(FramePhase::Layout, Layout::RebuildNow);

int DepthOf(const Component& component) {
    int depth = 0;
    for (Ref<Node> node = component.GetNode(); node; node = node->Parent())
        ++depth;
    return depth;
}

void RunPass() {
    std::vector<std::pair<int, Ref<ILayoutDriver>>> due;
    for (const Ref<ILayoutDriver>& driver : std::exchange(marked, {}))
        if (const Ref<Component> component = driver.As<Component>(); component && component->IsEnabled())
            due.emplace_back(DepthOf(*component), driver);
    // Deepest first; the handle settles ties between equal depths.
    std::ranges::sort(due, std::greater(),
                      [](const auto& entry) { return std::pair(entry.first, entry.second.Handle()); });
    // Tested again, as a driver applied earlier in this pass may have destroyed this one.
    for (const auto& [depth, driver] : due)
        if (driver) Log::Guarded([&] { driver->ApplyLayout(); }, "layout");
}

} // namespace

void Layout::Mark(Ref<ILayoutDriver> driver) {
    marked.insert(driver);
}

void Layout::MarkGroupOn(const Node& node) {
    if (const Ref<LayoutGroup> group = node.Get<LayoutGroup>()) Mark(group);
}

void Layout::RebuildNow() {
    // A call from inside ApplyLayout returns at once, with the layout still pending.
    if (std::exchange(rebuilding, true)) return;
    for (int pass = 0; pass < MaxPasses && !marked.empty(); ++pass)
        RunPass();
    // Marks left after the last pass are dropped, so drivers that keep marking each other cannot
    // carry on into the next frame.
    marked.clear();
    rebuilding = false;
}

void LayoutItem::Describe(Fields& fields) {
    fields("ignore", _ignore);
    fields("flex", _flex);
    fields("stretch", _stretch);
}

void LayoutItem::SetIgnored(bool ignored) {
    _ignore = ignored;
    if (const Ref<Node> parent = GetNode()->Parent()) Layout::MarkGroupOn(*parent);
}

} // namespace pitfold
