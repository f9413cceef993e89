#include "server/RemoteConfig.h"

#include "core/Environment.h"
#include "core/data/CanonicalJson.h"
#include "core/io/Files.h"

namespace pitfold::server::RemoteConfig {

Json Get(Call& call, const Json& overrides) {
    // The game takes an empty set to mean "as before", so with none at all a withdrawn value would stay in force.
    // The local services also switch on the events that the game's own defaults leave off.
    Json values = Json::Object({{"LOCAL_SERVICES", true}, {"STRIKE_RUSH_ENABLED", true}});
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

} // namespace pitfold::server::RemoteConfig
