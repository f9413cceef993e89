/*
 * Keeps header lines as an ordered list of name and value, and turns status codes into readable
 * text. A repeated header stays as separate entries, so lookups walk the list and compare names
 * without regard to case. What gets into the list has passed the checks in `Add`, so code that
 * writes headers out need not check again.
 */
#include "platform/http/HttpMessage.h"

#include "core/text/Text.h"

namespace pitfold {

void HttpHeaders::Add(std::string name, std::string value) {
    // Where `char` is signed, bytes above 127 compare below the space, so they are refused in a
    // name too.
    const auto breaksName = [](char c) { return c <= ' ' || c == ':'; };
    // An empty value, spaces and tabs are fine here. A zero byte would cut the text short once it
    // is passed on as a C string.
    const auto breaksValue = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    if (name.empty() || std::ranges::any_of(name, breaksName) || std::ranges::any_of(value, breaksValue))
        throw std::invalid_argument("The header \"" + name + "\" is malformed.");
    _entries.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    const std::vector<std::string> values = FindAll(name);
    return values.empty() ? std::nullopt : std::optional(values.front());
}

std::vector<std::string> HttpHeaders::FindAll(std::string_view name) const {
    std::vector<std::string> values;
    for (const Entry& entry : _entries)
        if (Text::EqualsIgnoreCase(entry.first, name)) values.push_back(entry.second);
    return values;
}

std::string HttpResponseMessage::ToString() const {
    return fmt::format("{} ({})", HttpStatusName(StatusCode), StatusCode);
}

std::string HttpStatusName(int statusCode) {
    static const std::map<int, std::string> names = {
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "NoContent"},
        {301, "MovedPermanently"},
        {302, "Found"},
        {304, "NotModified"},
        {400, "BadRequest"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "NotFound"},
        {405, "MethodNotAllowed"},
        {408, "RequestTimeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {412, "PreconditionFailed"},
        {413, "RequestEntityTooLarge"},
        {415, "UnsupportedMediaType"},
        {422, "UnprocessableEntity"},
        {426, "UpgradeRequired"},
        {429, "TooManyRequests"},
        {500, "InternalServerError"},
        {501, "NotImplemented"},
        {502, "BadGateway"},
        {503, "ServiceUnavailable"},
        {504, "GatewayTimeout"},
    };
    const auto found = names.find(statusCode);
    // A code without an entry, such as 418, gives "418", and `ToString` then gives "418 (418)".
    return found == names.end() ? std::to_string(statusCode) : found->second;
}

} // namespace pitfold
