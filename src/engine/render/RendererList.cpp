/*
 * Keeps the renderers in a packed array in no fixed order. Each renderer holds the number of its
 * own slot, so that it can be marked or taken out without a search. A mark only sets a flag, and
 * `Refreshed` works out the bounds once however many marks came before.
 */
#include "engine/render/RendererList.h"

#include "engine/render/Renderer.h"

namespace pitfold {

std::vector<RendererList::Entry>& RendererList::Entries() {
    // Never destroyed, since scenes may outlive other statics.
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

void RendererList::Add(Renderer& renderer) {
    renderer._listIndex = int(Entries().size());
    Entries().push_back({.Source = &renderer});
}

void RendererList::Remove(Renderer& renderer) {
    if (renderer._listIndex < 0) return;
    std::vector<Entry>& entries = Entries();
    // The last entry fills the gap and its renderer learns the new slot. If the removed renderer
    // is itself the last, both lines act on its own entry, so -1 has to be written after them.
    entries[renderer._listIndex] = entries.back();
    entries.back().Source->_listIndex = renderer._listIndex;
    entries.pop_back();
    renderer._listIndex = -1;
}

void RendererList::MarkStale(const Renderer& renderer) {
    if (renderer._listIndex >= 0) Entries()[renderer._listIndex].Stale = true;
}

const std::vector<RendererList::Entry>& RendererList::Refreshed() {
    for (Entry& entry : Entries()) {
        if (!entry.Stale) continue;
        const Bounds bounds = entry.Source->WorldBounds();
        entry = {bounds.Center, glm::length(bounds.Extents), entry.Source, entry.Source->GetNode()->Layer(), false};
    }
    return Entries();
}

} // namespace pitfold
