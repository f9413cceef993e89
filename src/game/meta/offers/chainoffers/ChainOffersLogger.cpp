#include "game/meta/offers/chainoffers/ChainOffersLogger.h"

#include "core/Log.h"
#include "core/time/Clock.h"
#include "game/save/states/ChainOffersState.h"

namespace pitfold::ChainOffersLogger {
namespace {

constexpr std::string_view Tag = "[Chain Offers]: ";
constexpr std::string_view ScreenTag = "[Chain Offers Screen]: ";

std::string Tagged(std::string_view tag, std::string_view message) {
    return std::string(tag) + std::string(message);
}

} // namespace

void Log(std::string_view message) {
    Log::Info(Tagged(Tag, message));
}

void LogWarning(std::string_view message) {
    Log::Warning(Tagged(Tag, message));
}

void LogError(std::string_view message) {
    Log::Error(Tagged(Tag, message));
}

void LogScreen(std::string_view message) {
    Log::Info(Tagged(ScreenTag, message));
}

void LogScreenWarning(std::string_view message) {
    Log::Warning(Tagged(ScreenTag, message));
}

void LogScreenError(std::string_view message) {
    Log::Error(Tagged(ScreenTag, message));
}

void Log(const ChainOffersState& state) {
    std::string dump = "<color=cyan>Chain Offers Saved State:</color>\n";
    dump += "Offer ID: " + state.ChainOfferId + "\n";
    dump += fmt::format("Start Date: {}\n", state.StartDate.ToString());
    dump += fmt::format("End Date: {}\n", state.EndDate.ToString());
    dump += fmt::format("Total Slots: {}\n", state.Slots.size());
    dump += fmt::format("Current Slot Index: {}\n", state.CurrentSlotIndex);
    dump += fmt::format("Current Time: {}\n", Clock::UtcNow().ToString());
    for (size_t index = 0; index < state.Slots.size(); ++index)
        dump += fmt::format("  [Slot {}] - State: {}\n", index, EnumName(state.Slots[index]->CurrentState()));
    Log(dump);
}

} // namespace pitfold::ChainOffersLogger
