/*
 * Registers the popups' saved records as the game state "PopupManager" and turns them to and from
 * JSON. The map needs its own pair of functions, since a JSON object names its members by text
 * while the map's keys are parsed entries.
 */
#include "game/framework/popups/PopupManagerState.h"

#include "game/registry/FeatureRegistration.h"

namespace pitfold {
namespace {

const FeatureRegistrar registered(FeatureRegistration::GameState("PopupManager", StateType::Of<PopupManagerState>()));

} // namespace

void TriggerStateAhead::Describe(Fields& fields) {
    fields("ShowCounter", ShowCounter);
    fields("LastResetCounterTimestamp", LastResetCounterTimestamp);
    fields("CooldownTimestamp", CooldownTimestamp);
    fields("FoundAt", FoundAt);
}

void TriggerState::Describe(Fields& fields) {
    fields("ShowCounter", ShowCounter);
    fields("LastResetCounterTimestamp", LastResetCounterTimestamp);
    fields("CooldownTimestamp", CooldownTimestamp);
    fields("Ahead", Ahead, Mark::OmitNull);
}

// Replaces whatever the map held. Texts that do not parse are skipped, and if two texts parse to
// one entry, the state visited last stands.
void ReadValue(Reader& reader, const Json& json, TriggerStates& value) {
    OrderedMap<std::string, TriggerState> byText;
    reader.ReadMember({}, json, ValueTypeOf<decltype(byText)>, &byText);
    value.clear();
    for (const auto& [text, state] : byText)
        if (const auto entry = AutoPopupStateEntry::Parse(text)) value[*entry] = state;
}

Json WriteValue(Writer& writer, const TriggerStates& value) {
    Json json = Json::Object();
    for (const auto& [entry, state] : value)
        json.Set(entry.ToString(), ToJson(state, writer.Settings));
    return json;
}

} // namespace pitfold
