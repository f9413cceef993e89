/*
 * Builds and splits JSON Pointers, escaping each segment so that names holding "/" or "~" survive
 * the round trip.
 */
#include "game/backend/sync/JsonPointerUtils.h"

#include "core/text/Text.h"

namespace pitfold::JsonPointerUtils {

// "~" goes first, or the "~" of a new "~1" would be escaped again; "a/b~c" becomes "a~1b~0c".
std::string EscapeSegment(std::string_view segment) {
    return Text::Replace(Text::Replace(segment, "~", "~0"), "/", "~1");
}

// The reverse order of EscapeSegment: with "~0" first, "~01" would end as "/" instead of "~1".
std::string UnescapeSegment(std::string_view segment) {
    return Text::Replace(Text::Replace(segment, "~1", "/"), "~0", "~");
}

std::string CombinePath(const std::vector<std::string>& segments) {
    return std::accumulate(segments.begin(), segments.end(), std::string(), AppendSegment);
}

std::vector<std::string> ParsePath(std::string_view pointer) {
    if (pointer.empty()) return {};
    if (pointer.front() != '/')
        throw std::invalid_argument(fmt::format("JSON Pointer must start with '/' but got: '{}'", pointer));
    std::vector<std::string> segments = Text::Split(pointer.substr(1), '/');
    // Unescaped only after the split, so a "/" inside a name doesn't divide it.
    for (std::string& segment : segments)
        segment = UnescapeSegment(segment);
    return segments;
}

std::string AppendSegment(const std::string& basePath, std::string_view segment) {
    return basePath + "/" + EscapeSegment(segment);
}

std::string AppendIndex(const std::string& basePath, size_t index) {
    return basePath + "/" + std::to_string(index);
}

std::string AppendEnd(const std::string& basePath) {
    return basePath + "/-";
}

} // namespace pitfold::JsonPointerUtils
