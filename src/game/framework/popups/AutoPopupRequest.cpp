#include "game/framework/popups/AutoPopupRequest.h"

#include "core/text/Text.h"
#include "game/config/tunables/FeatureId.h"

namespace pitfold {
namespace {

/// The game's own sources, which were saved as numbers before they had names, in the order of their numbers. A source
/// that is not here, nor a feature's, would lose its counters at every launch.
const TriggerSource* const Numbered[] = {
    &TriggerSource::Unknown,        &TriggerSource::BeginnerOffer,   &TriggerSource::TimedOffer,
    &TriggerSource::StarTournament, &TriggerSource::BattleRoyale,    &TriggerSource::DrillUp,
    &TriggerSource::StrikeRush,     &TriggerSource::RateUs,          &TriggerSource::NotificationsPermission,
    &TriggerSource::SeasonPass,     &TriggerSource::ZezeVozUvav,     &TriggerSource::TeamGardening,
    &TriggerSource::UpdatePrompt,   &TriggerSource::PendingPurchase, &TriggerSource::TransactionRecovery,
    &TriggerSource::SubmarineRace,  &TriggerSource::DailyRewards,    &TriggerSource::CookingParty,
    &TriggerSource::NoAds,          &TriggerSource::TeamBattle,      &TriggerSource::ChainedOffers,
};

/// The one of the game's own sources, or of its features', that has this name.
std::optional<TriggerSource> Named(std::string_view name, bool anyCase) {
    const auto matches = [&](const std::string& known) {
        return anyCase ? Text::EqualsIgnoreCase(known, name) : known == name;
    };
    for (const TriggerSource* source : Numbered)
        if (matches(source->Name())) return *source;
    for (const FeatureId feature : EnumValues<FeatureId>())
        if (matches(EnumName(feature))) return TriggerSource::Of(feature);
    return std::nullopt;
}

template <class Enum>
std::optional<Enum> ParseExactly(const std::string& text) {
    if (const std::optional<int> number = Text::ParseInt(text)) return Enum(*number);
    const std::optional<Enum> value = ParseEnum<Enum>(text);
    return value && EnumName(*value) == text ? value : std::nullopt;
}

} // namespace

TriggerSource TriggerSource::Of(FeatureId feature) {
    return TriggerSource(EnumName(feature));
}

std::optional<TriggerSource> TriggerSource::Parse(std::string_view text, bool anyCase) {
    if (const std::optional<int> number = Text::ParseInt(text)) {
        if (*number >= 0 && size_t(*number) < std::size(Numbered)) return *Numbered[*number];
        return TriggerSource(std::to_string(*number));
    }
    return Named(text, anyCase);
}

std::optional<AutoPopupStateEntry> AutoPopupStateEntry::Parse(std::string_view text) {
    const std::vector<std::string> names = Text::Split(text, '_');
    if (names.size() < 2) return std::nullopt;
    const auto source = TriggerSource::Parse(names[0]);
    const auto type = ParseExactly<TriggerType>(names[1]);
    return source && type ? std::optional(AutoPopupStateEntry{*source, *type}) : std::nullopt;
}

} // namespace pitfold
