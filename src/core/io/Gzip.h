#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pitfold {

class GzipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Gzip {

inline constexpr size_t DefaultMaxBytes = 64 << 20;

std::string Compress(std::string_view data);
/// Throws `GzipError` for data that is damaged or cut short, or that would unpack to more than `maxBytes`.
std::string Decompress(std::string_view data, size_t maxBytes = DefaultMaxBytes);
/// Whether the data starts as gzip data does.
bool HasHeader(std::string_view data);

} // namespace Gzip
} // namespace pitfold
