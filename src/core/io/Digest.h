#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Hashes, encodings and secrets. Bytes travel in `std::string`. Safe on any thread.
namespace pitfold::Digest {

/// Raw bytes.
std::string Md5(std::string_view data);
std::string Sha1(std::string_view data);
std::string Sha256(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);

/// Lower case.
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view text);
inline std::string Md5Hex(std::string_view data) {
    return ToHex(Md5(data));
}
inline std::string Sha1Hex(std::string_view data) {
    return ToHex(Sha1(data));
}
inline std::string Sha256Hex(std::string_view data) {
    return ToHex(Sha256(data));
}

std::string ToBase64(std::string_view bytes);
/// White space is skipped; anything else that is malformed gives nothing.
std::optional<std::string> FromBase64(std::string_view text);

/// From the system's secure generator.
std::string RandomBytes(size_t count);
/// That many random bytes, in hex.
std::string RandomToken(size_t byteCount = 32);
/// Takes the same time wherever the two differ, for comparing secrets.
bool SecureEquals(std::string_view a, std::string_view b);

} // namespace pitfold::Digest
