/*
 * Passes the chain offers' messages to one shared logger that holds two tags, one for the feature
 * and one for its screens. The overload for a state builds a readable dump of the chain and sends
 * it through the plain text overload.
 */
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"

#include "core/Log.h"
#include "core/time/Clock.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/shared/FeatureLogger.h"

namespace pitfold::ChainOffersLogger {
namespace {

constexpr FeatureLogger Logger("[Chain Offers]: ", "[Chain Offers Screen]: ");

} // namespace

void Log(std::string_view message) {
    Logger.Log(message);
}

void LogWarning(std::string_view message) {
    Logger.LogWarning(message);
}

void LogError(std::string_view message) {
    Logger.LogError(message);
}

void LogScreen(std::string_view message) {
    Logger.LogScreen(message);
}

void LogScreenWarning(std::string_view message) {
    Logger.LogScreenWarning(message);
}

void LogScreenError(std::string_view message) {
    Logger.LogScreenError(message);
}

// AdvanceToNextSlot calls this after it has moved the index and changed both slots, so the dump
// shows the chain as the claim left it.
void Log(const ChainOffersState& state) {
    std::string dump = "<color=cyan>Chain Offers Saved State:</color>\n";
    dump += "Offer ID: " + state.ChainOfferId + "\n";
    dump += fmt::format("Start Date: {}\n", state.StartDate.ToString());
    dump += fmt::format("End Date: {}\n", state.EndDate.ToString());
    dump += fmt::format("Total Slots: {}\n", state.Slots.size());
    dump += fmt::format("Current Slot Index: {}\n", state.CurrentSlotIndex);
    // This reads Clock directly, whereas the chain's window is judged by
    // ChainOffersProxy::GetSecuredDateTime, so the two times need not agree.
    dump += fmt::format("Current Time: {}\n", Clock::UtcNow().ToString());
    // Slots are numbered from 0 like CurrentSlotIndex: an index of 2 refers to the line for Slot
    // 2.
    for (size_t index = 0; index < state.Slots.size(); ++index)
        dump += fmt::format("  [Slot {}] - State: {}\n", index, EnumName(state.Slots[index]->CurrentState()));
    Log(dump);
}

} // namespace pitfold::ChainOffersLogger
