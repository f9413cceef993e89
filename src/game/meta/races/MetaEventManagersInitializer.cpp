/*
 * Keeps one table of set-up functions for the whole program and runs it in a routine at each scene
 * start, until every filled slot has answered true.
 */
#include "game/meta/races/MetaEventManagersInitializer.h"

#include <array>

namespace pitfold {
namespace {

constexpr size_t SlotCount = std::size(MetaEventManagersInitializer::Slots);

std::array<MetaEventManagersInitializer::TryInitialize, SlotCount>& Filled() {
    // Built on first use, so registrars in other .cpp files can fill it during static
    // initialization, whatever order they run in.
    static std::array<MetaEventManagersInitializer::TryInitialize, SlotCount> filled;
    return filled;
}

} // namespace

REGISTER_TYPE(MetaEventManagersInitializer);

MetaEventManagersInitializer::TryInitialize MetaEventManagersInitializer::SetSlot(std::string_view slot,
                                                                                 TryInitialize tryInitialize) {
    for (size_t index = 0; index < SlotCount; ++index)
        if (slot == Slots[index]) return std::exchange(Filled()[index], std::move(tryInitialize));
    Log::Error("MetaEventManagersInitializer: there is no slot named {}", slot);
    return {};
}

void MetaEventManagersInitializer::Start() {
    StartRoutine(InitializeManagers());
}

Routine MetaEventManagersInitializer::InitializeManagers() {
    // A manager is asked once per scene start; those not found yet are asked again each frame, in slot order.
    std::array<bool, SlotCount> found{};
    for (;;) {
        bool all = true;
        for (size_t index = 0; index < SlotCount; ++index) {
            // An empty slot does not hold up the end. If only RaceSolo is still missing, the next
            // frame asks RaceSolo alone.
            if (found[index] || !Filled()[index]) continue;
            found[index] = Filled()[index]();
            all = all && found[index];
        }
        if (all) co_return;
        ++_framesWaited;
        co_await NextFrame();
    }
}

} // namespace pitfold
