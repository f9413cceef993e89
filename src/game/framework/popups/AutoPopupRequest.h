#pragma once

#include "core/async/Task.h"
#include "core/data/Enum.h"

namespace pitfold {

/// Why a popup is asked for.
enum class TriggerType { Unknown, Mandatory, EventStart, EventProgress, EventEnd, UnclaimedRewards, Offer };
ENUM_NAMES(TriggerType, Unknown, Mandatory, EventStart, EventProgress, EventEnd, UnclaimedRewards, Offer)

enum class FeatureId;

/// Who asks for a popup, by the name that saves and the remote configuration hold. The game's own sources are
/// named below, and no more are added; a feature built on the template asks under the name of its `FeatureId`, so
/// that a new one adds none. Only these names read back from a save.
class TriggerSource {
public:
    /// Unknown, which no one asks under.
    TriggerSource() = default;
    static TriggerSource Of(FeatureId feature);
    /// Nothing unless the text is the name of one of the game's sources or features, exactly or, with `anyCase`, in
    /// any case; or a number, which stands for the source that older saves wrote as it. A number that none had is kept
    /// under its digits, and no one asks under it.
    static std::optional<TriggerSource> Parse(std::string_view text, bool anyCase = false);

    const std::string& Name() const { return _name; }
    auto operator<=>(const TriggerSource&) const = default;

    static const TriggerSource Unknown, BeginnerOffer, TimedOffer, StarTournament, BattleRoyale, DrillUp, StrikeRush,
        RateUs, NotificationsPermission, SeasonPass, ZezeVozUvav, TeamGardening, UpdatePrompt, PendingPurchase,
        TransactionRecovery, SubmarineRace, DailyRewards, CookingParty, NoAds, TeamBattle, ChainedOffers;

private:
    explicit TriggerSource(std::string name) : _name(std::move(name)) {}

    std::string _name = "Unknown";
};

inline const TriggerSource TriggerSource::Unknown{"Unknown"};
inline const TriggerSource TriggerSource::BeginnerOffer{"BeginnerOffer"};
inline const TriggerSource TriggerSource::TimedOffer{"TimedOffer"};
inline const TriggerSource TriggerSource::StarTournament{"StarTournament"};
inline const TriggerSource TriggerSource::BattleRoyale{"BattleRoyale"};
inline const TriggerSource TriggerSource::DrillUp{"DrillUp"};
inline const TriggerSource TriggerSource::StrikeRush{"StrikeRush"};
inline const TriggerSource TriggerSource::RateUs{"RateUs"};
inline const TriggerSource TriggerSource::NotificationsPermission{"NotificationsPermission"};
inline const TriggerSource TriggerSource::SeasonPass{"SeasonPass"};
inline const TriggerSource TriggerSource::ZezeVozUvav{"ZezeVozUvav"};
inline const TriggerSource TriggerSource::TeamGardening{"TeamGardening"};
inline const TriggerSource TriggerSource::UpdatePrompt{"UpdatePrompt"};
inline const TriggerSource TriggerSource::PendingPurchase{"PendingPurchase"};
inline const TriggerSource TriggerSource::TransactionRecovery{"TransactionRecovery"};
inline const TriggerSource TriggerSource::SubmarineRace{"SubmarineRace"};
inline const TriggerSource TriggerSource::DailyRewards{"DailyRewards"};
inline const TriggerSource TriggerSource::CookingParty{"CookingParty"};
inline const TriggerSource TriggerSource::NoAds{"NoAds"};
inline const TriggerSource TriggerSource::TeamBattle{"TeamBattle"};
inline const TriggerSource TriggerSource::ChainedOffers{"ChainedOffers"};

/// The kind of home visit.
enum class PlacementType { Unknown, SessionStart, PostLevel };
ENUM_NAMES(PlacementType, Unknown, SessionStart, PostLevel)

class Json;
class Reader;
class Writer;

// The remote configuration names these in any case, or by number. One that this game does not have, such as a newer
// game's, reads as Unknown with a warning, so that only the rule or the row that names it is passed over.
void ReadValue(Reader& reader, const Json& json, TriggerType& value);
Json WriteValue(Writer& writer, const TriggerType& value);
void ReadValue(Reader& reader, const Json& json, TriggerSource& value);
Json WriteValue(Writer& writer, const TriggerSource& value);
void ReadValue(Reader& reader, const Json& json, PlacementType& value);
Json WriteValue(Writer& writer, const PlacementType& value);

/// The key of a popup's rule and of its counters.
struct AutoPopupStateEntry {
    /// Nothing unless the text begins with two exact names, or numbers, joined by an underscore.
    static std::optional<AutoPopupStateEntry> Parse(std::string_view text);
    /// "StrikeRush_EventStart"
    std::string ToString() const { return Source.Name() + "_" + EnumName(Type); }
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
    /// Something that the player loses unless it shows today, such as the day's gift. The limits of the visit and of
    /// the session never pass it over: it follows those that rank above it, and only its own daily count and cooldown
    /// hold it back.
    bool KeepsItsPlace = false;
};

} // namespace pitfold
