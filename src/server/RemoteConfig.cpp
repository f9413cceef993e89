#include "server/RemoteConfig.h"

#include "core/Environment.h"
#include "core/data/CanonicalJson.h"
#include "core/io/Files.h"

namespace pitfold::server::RemoteConfig {
namespace {

/// What the services send when neither the operator nor a test has said otherwise: the values that make the game's
/// features run as their designers meant, where the game's own fallbacks would keep them off.
const Json& Defaults() {
    static const Json defaults = [] {
        const std::filesystem::path file = Environment::ShareFolder() / "content/config/service_remote_values.json";
        return Json::Parse(Files::Read(file), file.string());
    }();
    return defaults;
}

} // namespace

Json Get(Call& call, const Json& overrides) {
    // The game takes an empty set to mean "as before", so with none at all a withdrawn value would stay in force.
    // The local services also switch on the events that the game's own defaults leave off.
    Json values = Json::Object({{"LOCAL_SERVICES", true}, {"STRIKE_RUSH_ENABLED", true}});
    for (const JsonMember& member : Defaults().Members())
        values.Set(member.Name, member.Value);
    for (const Json& row : call.Db.Rows("SELECT key, value FROM remote_values ORDER BY key"))
        values.Set(row["key"].AsString(), Json::Parse(row["value"].AsString()));
    for (const JsonMember& member : overrides.Members())
        values.Set(member.Name, member.Value);

    const std::string hash = JTokenExtensions::GetCanonicalHash(values);
    Json answer = Json::Object({{"warnings", Json::Array()}});
    if (OptionalText(call.Body, "ch") != hash)
        answer.Set("config", Json::Object({{"variant_ids", Json::Array()}, {"config_hash", hash}, {"conf", values}}));
    return answer;
}

Json Value(Database& db, const Json& overrides, const std::string& key) {
    const auto unwrapped = [](Json value) { return value.IsString() ? Json::Parse(value.AsString()) : value; };
    if (const Json* given = overrides.Find(key)) return unwrapped(*given);
    const Json stored = db.Row("SELECT value FROM remote_values WHERE key = ?", {key});
    if (!stored.IsNull()) return unwrapped(Json::Parse(stored["value"].AsString()));
    const std::filesystem::path file = Environment::ShareFolder() / "content/config/remote" / (key + ".json");
    return Json::Parse(Files::Read(file), file.string());
}

Json Setting(Database& db, const Json& overrides, std::string_view key) {
    if (const Json* given = overrides.Find(key)) return *given;
    const Json row = db.Row("SELECT value FROM remote_values WHERE key = ?", {std::string(key)});
    if (!row.IsNull()) return Json::Parse(row["value"].AsString());
    const Json* fallback = Defaults().Find(key);
    return fallback ? *fallback : Json();
}

} // namespace pitfold::server::RemoteConfig
