/*
 * Gives the request handlers their common ground: the refusal and its JSON answer, the keys from
 * the settings file, and checked access to the members of a body. The readers throw a `Refusal`
 * that names the offending member, so a handler can use what they return without testing its kind
 * again. `ServiceKeys::Load` reads its settings through them too, and so fails on a key that is
 * missing or empty.
 */
#include "server/Call.h"

#include "core/Environment.h"
#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"

namespace pitfold::server {
namespace {

constexpr std::string_view BearerPrefix = "Bearer ";

[[noreturn]] void RefuseMember(std::string_view name, std::string_view expected) {
    throw Refusal::Invalid(fmt::format("\"{}\" must be {}.", name, expected));
}

} // namespace

Refusal::Refusal(server::Status status, std::string_view code, const std::string& reason, const Json& details)
    : std::runtime_error(reason),
      Status(status),
      Body(Json::Object({{"Error", "Refused"}, {"Reason", reason}, {"Code", code}})) {
    // Added after the three fixed members; the default null adds none.
    for (const JsonMember& detail : details.Members())
        Body.Set(detail.Name, detail.Value);
}

ServiceKeys ServiceKeys::Load() {
    const std::filesystem::path file = Environment::ShareFolder() / "content/config/network.json";
    const Json settings = Json::Parse(Files::Read(file), file.string());
    // Basic authorization takes the user and the password joined by a colon, in base64: "a:b"
    // becomes "YTpi".
    const std::string metricsLogin =
        RequiredText(settings, "MetricsUser") + ":" + RequiredText(settings, "MetricsPassword");
    return {
        .TitleId = RequiredText(settings, "PlayfabTitle"),
        .SigningKey = RequiredText(settings, "Md5Key"),
        .MetricsAuthorization = "Basic " + Digest::ToBase64(metricsLogin),
        .LogsAuthorization = std::string(BearerPrefix) + RequiredText(settings, "LogsKey"),
        .AnalyticsAuthorization = std::string(BearerPrefix) + RequiredText(settings, "AnalyticsKey"),
    };
}

std::string Call::Bearer() const {
    // A header of another scheme, such as "Basic ", gives an empty text.
    return Authorization.starts_with(BearerPrefix) ? Authorization.substr(BearerPrefix.size()) : std::string();
}

const Json& Call::Overrides() const {
    // Static, because the caller gets a reference that must outlive this call.
    static const Json none = Json::Object();
    return RemoteOverrides ? *RemoteOverrides : none;
}

std::string RequiredText(const Json& object, std::string_view name) {
    std::string text = OptionalText(object, name);
    // A member that is missing, null or "" is refused alike.
    if (text.empty()) RefuseMember(name, "given");
    return text;
}

std::string OptionalText(const Json& object, std::string_view name) {
    const Json& value = object[name];
    if (value.IsNull()) return {};
    // The length is counted in bytes, so letters outside ASCII use up more of it.
    if (!value.IsString() || value.AsString().size() > MaxShortTextBytes) RefuseMember(name, "a short text");
    return value.AsString();
}

int64_t RequiredInteger(const Json& object, std::string_view name) {
    if (!object[name].IsInteger()) RefuseMember(name, "a whole number");
    return object[name].AsInt64();
}

const Json& RequiredObject(const Json& object, std::string_view name) {
    if (!object[name].IsObject()) RefuseMember(name, "an object");
    // The reference points into `object`, which must live as long as it is used.
    return object[name];
}

const std::vector<Json>& OptionalList(const Json& object, std::string_view name) {
    if (!object[name].IsArray() && !object[name].IsNull()) RefuseMember(name, "a list");
    return object[name].Items();
}

std::string NowText() {
    return Clock::UtcNow().ToString("o");
}

} // namespace pitfold::server
