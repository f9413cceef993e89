#pragma once

#include "game/framework/popups/AutoPopupRequest.h"
#include "game/save/IGameState.h"

namespace pitfold {

/// The stamps and the day's count of one popup as they stood when a start found the clock set back before them, and
/// when it did.
struct TriggerStateAhead {
    void Describe(Fields& fields);

    int ShowCounter = 0;
    std::optional<int64_t> LastResetCounterTimestamp;
    std::optional<int64_t> CooldownTimestamp;
    int64_t FoundAt = 0;
};

/// How often and when one popup was shown. Times are Unix seconds.
struct TriggerState {
    void Describe(Fields& fields);

    /// Since the last daily reset.
    int ShowCounter = 0;
    std::optional<int64_t> LastResetCounterTimestamp;
    std::optional<int64_t> CooldownTimestamp;
    /// While the clock stands set back before the stamps, what they stood at: they stand again once it is back.
    std::optional<TriggerStateAhead> Ahead;
};

/// In a file each key is its text form; reading drops those that this version does not know.
struct TriggerStates : std::map<AutoPopupStateEntry, TriggerState> {};
PITFOLD_DECLARE_VALUE(TriggerStates);

class PopupManagerState final : public IGameState {
public:
    void Describe(Fields& fields) override { fields("AutoPopupStates", AutoPopupStates); }
    /// Made when it is first asked for.
    TriggerState& GetTriggerState(const AutoPopupRequest& request) { return AutoPopupStates[request.Entry()]; }

    TriggerStates AutoPopupStates;
};

} // namespace pitfold
