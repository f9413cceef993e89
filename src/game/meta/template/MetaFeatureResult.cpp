/*
 * Stamps results with the clock and the player's progress, and carries them to and from JSON.
 * Writing turns the kind into its tag by position in one table, and reading searches the same
 * table by text, so both directions share one list.
 */
#include "game/meta/template/MetaFeatureResult.h"

#include "game/meta/template/MetaFeatureServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

using Kind = enum MetaFeatureResult::Kind;

// Rows must stay in the order of the enum, because `Tag` uses the kind as an index: `Failed` is 2
// and takes the third row.
constexpr std::pair<Kind, std::string_view> Tags[] = {
    {Kind::NoResult, "Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+NoResult, Tarvo.Pitfold.Runtime"},
    {Kind::Progressed, "Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+Progressed, Tarvo.Pitfold.Runtime"},
    {Kind::Failed, "Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+Failed, Tarvo.Pitfold.Runtime"},
    {Kind::Won, "Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+Won, Tarvo.Pitfold.Runtime"},
};

} // namespace

// Without a player state the level and session are 0, but the time is still set.
MetaFeatureTimestamp MetaFeatureTimestamp::New() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    const DateTime now = MetaFeatureServices::Clock()->UtcNow();
    return {now, player ? player->Level() : 0, player ? player->SessionsCount() : 0};
}

void MetaFeatureTimestamp::Describe(Fields& fields) {
    fields("Time", Time);
    fields("Level", Level);
    fields("Session", Session);
}

std::string_view MetaFeatureResult::Tag(enum Kind kind) {
    return Tags[int(kind)].second;
}

void ReadValue(Reader& reader, const Json& json, MetaFeatureResult& value) {
    if (!json.IsObject()) reader.FailKind(json, "an object");
    // A `$type` that is absent or not a string becomes an empty tag, which matches no row and
    // fails like an unknown one.
    const std::string tag = json["$type"].IsString() ? json["$type"].AsString() : std::string();
    const auto found = std::ranges::find(Tags, std::string_view(tag), &std::pair<Kind, std::string_view>::second);
    if (found == std::end(Tags)) reader.Fail(fmt::format("\"{}\" names no kind of result", tag));
    value.Kind = found->first;
    // Cleared first, so that no earlier stamp can linger in a part the reading leaves untouched.
    value.Timestamp = {};
    reader.ReadMember("Timestamp", json["Timestamp"], ValueTypeOf<MetaFeatureTimestamp>, &value.Timestamp);
}

Json WriteValue(Writer& writer, const MetaFeatureResult& value) {
    Json json = Json::Object();
    json.Set("$type", Json(std::string(MetaFeatureResult::Tag(value.Kind))));
    json.Set("Timestamp", ValueTypeOf<MetaFeatureTimestamp>.Write(writer, &value.Timestamp));
    return json;
}

} // namespace pitfold
