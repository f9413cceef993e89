#pragma once

#include "core/async/Task.h"
#include "core/data/Enum.h"

namespace pitfold {

/// Why a popup is asked for.
enum class TriggerType { Unknown, Mandatory, EventStart, EventProgress, EventEnd, UnclaimedRewards, Offer };
ENUM_NAMES(TriggerType, Unknown, Mandatory, EventStart, EventProgress, EventEnd, UnclaimedRewards, Offer)

/// Who asks for it. Saves and the remote configuration hold these names.
enum class TriggerSource {
    Unknown,
    BeginnerOffer,
    TimedOffer,
    StarTournament,
    BattleRoyale,
    DrillUp,
    StrikeRush,
    RateUs,
    NotificationsPermission,
    SeasonPass,
    ZezeVozUvav,
    TeamGardening,
    UpdatePrompt,
    PendingPurchase,
    TransactionRecovery,
    SubmarineRace,
    DailyRewards,
    CookingParty,
    NoAds,
    TeamBattle,
    ChainedOffers,
};
ENUM_NAMES(TriggerSource, Unknown, BeginnerOffer, TimedOffer, StarTournament, BattleRoyale, DrillUp, StrikeRush, RateUs,
           NotificationsPermission, SeasonPass, ZezeVozUvav, TeamGardening, UpdatePrompt, PendingPurchase,
           TransactionRecovery, SubmarineRace, DailyRewards, CookingParty, NoAds, TeamBattle, ChainedOffers)

/// The kind of home visit.
enum class PlacementType { Unknown, SessionStart, PostLevel };
ENUM_NAMES(PlacementType, Unknown, SessionStart, PostLevel)

/// The key of a popup's rule and of its counters.
struct AutoPopupStateEntry {
    /// Nothing unless the text begins with two exact names, or numbers, joined by an underscore.
    static std::optional<AutoPopupStateEntry> Parse(std::string_view text);
    /// "StrikeRush_EventStart"
    std::string ToString() const { return EnumName(Source) + "_" + EnumName(Type); }
    auto operator<=>(const AutoPopupStateEntry&) const = default;

    TriggerSource Source{};
    TriggerType Type{};
};

/// What the configuration says about a request, for one home visit.
struct AutoPopupContext {
    std::string Id;
    PlacementType Placement{};
    /// Tried first, and not stopped by the limits of the visit or the session.
    bool IsEssential = false;
    /// In minutes.
    float Cooldown = 0;
    /// Shows a day; 0 is no limit.
    int ViewLimit = 0;
    /// Today's; higher comes first.
    std::optional<int> Priority;
};

struct AutoPopupRequest {
    AutoPopupStateEntry Entry() const { return {TriggerEvent, TriggerType}; }
    bool IsMandatory() const { return TriggerType == pitfold::TriggerType::Mandatory; }
    std::string PopupName() const { return Context && !Context->Id.empty() ? Context->Id : Entry().ToString(); }

    TriggerSource TriggerEvent{};
    pitfold::TriggerType TriggerType{};
    /// Opens the popup and ends when it is closed: with false if the feature declined at the last moment.
    std::function<Task<bool>()> TryShowPopupCallback;
    std::optional<AutoPopupContext> Context;
};

} // namespace pitfold
