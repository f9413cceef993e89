#pragma once

#include <string>
#include <vector>

/// RFC 6901 pointers, the paths of a patch.
namespace pitfold::JsonPointerUtils {

std::string EscapeSegment(std::string_view segment);
std::string UnescapeSegment(std::string_view segment);
std::string CombinePath(const std::vector<std::string>& segments);
/// Throws `std::invalid_argument` unless the pointer is empty or starts with "/".
std::vector<std::string> ParsePath(std::string_view pointer);

std::string AppendSegment(const std::string& basePath, std::string_view segment);
std::string AppendIndex(const std::string& basePath, size_t index);
/// The place after an array's last element.
std::string AppendEnd(const std::string& basePath);

} // namespace pitfold::JsonPointerUtils
