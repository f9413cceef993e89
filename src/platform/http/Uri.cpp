/*
 * Takes an absolute address apart and puts it together again. `TryParse` cuts off the fragment,
 * the scheme and the query in turn, then reads host and port from what stands between "//" and the
 * next slash. The rest is the path.
 */
#include "platform/http/Uri.h"

#include "core/text/Text.h"

namespace pitfold {
namespace {

constexpr int MaxPort = 65535;

bool IsScheme(std::string_view lowerCase) {
    return !lowerCase.empty() && lowerCase.front() >= 'a' && lowerCase.front() <= 'z' &&
           lowerCase.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+-.") == lowerCase.npos;
}

bool ReadAuthority(std::string_view authority, Uri& uri) {
    // A user name in front is the classic way to make one host pass for another.
    if (authority.find_first_of("@\\") != authority.npos) return false;
    // The search starts at the closing bracket of an IPv6 address, so "[::1]:8080" gives the host
    // "[::1]" and the port 8080.
    const size_t colon = authority.find(':', authority.starts_with('[') ? authority.find(']') : 0);
    uri.Host = Text::ToLower(authority.substr(0, colon));
    if (colon == authority.npos) return true;
    uri.Port = Text::ParseInt(authority.substr(colon + 1));
    return uri.Port && *uri.Port >= 0 && *uri.Port <= MaxPort;
}

} // namespace

std::optional<Uri> Uri::TryParse(std::string_view text) {
    // The cast lets bytes above 127 through, which a signed `char` would make negative.
    if (std::ranges::any_of(text, [](char c) { return uint8_t(c) <= ' ' || c == '\x7F'; })) return {};
    text = text.substr(0, text.find('#'));
    const size_t colon = text.find(':');
    Uri uri{.Scheme = Text::ToLower(text.substr(0, colon))};
    if (colon == text.npos || !IsScheme(uri.Scheme)) return {};
    text.remove_prefix(colon + 1);

    if (const size_t question = text.find('?'); question != text.npos) {
        uri.Query = text.substr(question + 1);
        text = text.substr(0, question);
    }
    if (text.starts_with("//")) {
        const size_t slash = std::min(text.find('/', 2), text.size());
        if (!ReadAuthority(text.substr(2, slash - 2), uri)) return {};
        text = slash < text.size() ? text.substr(slash) : "/";
    }
    uri.Path = text;
    // Other schemes may lack a host: "mailto:a" passes with the path "a".
    if (uri.Host.empty() && (uri.Scheme == "http" || uri.Scheme == "https")) return {};
    return uri;
}

Uri Uri::Parse(std::string_view text) {
    if (std::optional<Uri> uri = TryParse(text)) return *uri;
    throw std::invalid_argument(fmt::format("\"{}\" is not an absolute address.", text));
}

std::string Uri::Origin() const {
    return Scheme + "://" + Host + (Port ? ":" + std::to_string(*Port) : "");
}

std::string Uri::ToString() const {
    return (Host.empty() ? Scheme + ":" : Origin()) + Path + (Query.empty() ? "" : "?" + Query);
}

} // namespace pitfold
