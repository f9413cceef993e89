/*
 * Reads a path's text from left to right: `TryParse` passes the rest of it to `TakeBracketed` or
 * `TakeName`, and each cuts its part off the front until nothing is left. One unreadable part
 * fails the whole path.
 */
#include "sdk/config/PropertyPath.h"

#include "core/text/Text.h"

namespace pitfold {
namespace {

using Part = PropertyPath::Part;

std::optional<Part> TakeBracketed(std::string_view& text) {
    const bool isKey = text.starts_with("[\"");
    // A key runs to the first `"]`, so dots and single brackets may stand in it: `["a.b"]` gives
    // the key `a.b`.
    const size_t closing = isKey ? text.find("\"]", 2) : text.find(']');
    if (closing == text.npos) return {};
    const std::string_view inside = isKey ? text.substr(2, closing - 2) : text.substr(1, closing - 1);
    text.remove_prefix(closing + (isKey ? 2 : 1));
    if (isKey) return Part{Part::Kind::Key, std::string(inside)};
    const int index = Text::ParseInt(inside).value_or(-1);
    if (index < 0) return {};
    return Part{Part::Kind::Index, {}, size_t(index)};
}

std::optional<Part> TakeName(std::string_view& text, bool isFirst) {
    // Only the first name goes without a dot: `a[0].b` parses, `a[0]b` does not.
    if (!isFirst && !text.starts_with('.')) return {};
    if (!isFirst) text.remove_prefix(1);
    const std::string name(text.substr(0, text.find_first_of(".[]")));
    text.remove_prefix(name.size());
    if (name.empty()) return {};
    return Part{Part::Kind::Name, name};
}

} // namespace

std::optional<PropertyPath> PropertyPath::TryParse(std::string_view text) {
    PropertyPath path{.Text = std::string(text)};
    while (!text.empty()) {
        const std::optional<Part> part =
            text.starts_with('[') ? TakeBracketed(text) : TakeName(text, path.Parts.empty());
        if (!part) return {};
        path.Parts.push_back(*part);
    }
    return path;
}

bool PropertyPath::IsPrefixOf(const PropertyPath& full) const {
    // The size test keeps `std::equal` inside `full`.
    return Parts.size() < full.Parts.size() && std::equal(Parts.begin(), Parts.end(), full.Parts.begin());
}

} // namespace pitfold
