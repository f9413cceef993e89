#pragma once

#include "core/time/DateTime.h"
#include "game/framework/popups/AutoPopupRequest.h"

namespace pitfold {

/// How many popups that are not essential may be shown.
struct PopupManagerConfig {
    void Describe(Fields& fields);

    int SessionStartLimit = 0;
    /// Successive visits after a level take these in turn.
    std::vector<int> PostLevelLimit;
    int PerSessionLimit = 0;
};

/// When a popup may be shown, and how it ranks on each day of the week.
struct PopupSchedule {
    void Describe(Fields& fields);

    bool IsEssential = false;
    PlacementType Placement{};
    std::string Id;
    /// By `DayOfWeek`.
    std::array<std::optional<int>, 7> Priorities;
};

/// Which request a popup serves, and how often it may.
struct PopupConfig {
    void Describe(Fields& fields);

    std::string Id;
    int ViewLimit = 0;
    float Cooldown = 0;
    AutoPopupStateEntry Trigger;
};

/// The pop-up manager's three remote texts. One that is unusable is logged, and leaves zero limits or an empty table.
class PopupManagerConfigService {
public:
    PopupManagerConfigService(std::string_view config, std::string_view schedule, std::string_view popupConfig);

    /// A request with no rule, or with no schedule row for this placement, gets no context.
    void PopulateRequestContexts(std::vector<AutoPopupRequest>& requests, PlacementType placement,
                                 DayOfWeek nowDayOfWeek) const;

    PopupManagerConfig Config;

private:
    std::map<std::pair<PlacementType, std::string>, PopupSchedule> _popupSchedules;
    std::map<AutoPopupStateEntry, PopupConfig> _popupsConfig;
};

} // namespace pitfold
