/*
 * Gives each object a slot in one table and lets its handles go dead when it ends. Construction
 * takes a slot from the free list; ending raises the slot's generation and gives the slot back, so
 * older handles no longer match. Handles are resolved through `detail::objectSlots`, which must
 * therefore follow the table's storage.
 */
#include "core/object/Object.h"

#include "core/object/Ref.h"

namespace pitfold {
namespace {

constinit detail::ObjectSlot emptySlot;

struct SlotTable {
    std::vector<detail::ObjectSlot> slots{1};
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable& table = *new SlotTable;
    return table;
}

} // namespace

constinit detail::ObjectSlot* detail::objectSlots = &emptySlot;

Object::Object() {
    SlotTable& table = Table();
    if (table.free.empty()) {
        table.free.push_back(uint32_t(table.slots.size()));
        // Generations start at 1, since 0 marks an empty handle.
        table.slots.push_back({nullptr, 1});
        // Growing may have moved the array.
        detail::objectSlots = table.slots.data();
    }
    _handle.Slot = table.free.back();
    table.free.pop_back();
    table.slots[_handle.Slot].object = this;
    _handle.Generation = table.slots[_handle.Slot].generation;
}

Object::~Object() {
    // The handle dies first, so work being abandoned already finds this object gone.
    ExpireHandle();
    AbandonWork();
}

void Object::Attach(std::weak_ptr<PendingWork> work) const {
    if (_work.size() == _work.capacity()) std::erase_if(_work, [](const auto& old) { return old.expired(); });
    _work.push_back(std::move(work));
}

int Object::LiveCount() {
    return int(Table().slots.size() - Table().free.size()) - 1;
}

void Object::ExpireHandle() {
    if (!_handle.IsAlive()) return;
    detail::objectSlots[_handle.Slot] = {nullptr, _handle.Generation + 1};
    Table().free.push_back(_handle.Slot);
}

void Object::AbandonWork() {
    // Abandoning work may attach more, so the list is taken out whole and looked at again until it
    // stays empty.
    while (!_work.empty())
        for (const std::weak_ptr<PendingWork>& weak : std::exchange(_work, {}))
            if (std::shared_ptr<PendingWork> work = weak.lock()) work->Abandon();
}

void ThrowNullReference(const char* what) {
    // Ref passes its function's signature, of which only the type is of interest.
    constexpr std::string_view TypeMarker = "[T = ";
    // "f() [T = Node]" is cut down to "Node"; a text without the marker is used whole.
    std::string_view name = what;
    if (size_t at = name.find(TypeMarker); at != name.npos && name.ends_with(']'))
        name = name.substr(at + TypeMarker.size(), name.size() - at - TypeMarker.size() - 1);
    throw NullReference(fmt::format("Missing or destroyed: {}", name));
}

} // namespace pitfold
