/*
 * Computes digests, HMACs, random bytes and base64 text through OpenSSL, and does hex and base64
 * decoding by hand. The plain hashes share `Hash` and give raw bytes, which `ToHex` or `ToBase64`
 * can turn into text. A failed hash or random call throws, while malformed text to decode gives an
 * empty optional.
 */
#include "core/io/Digest.h"

#include <charconv>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace pitfold::Digest {
namespace {

constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned char* BytesOf(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}
const unsigned char* BytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string Hash(const EVP_MD* algorithm, std::string_view data) {
    // The string is sized before OpenSSL writes straight into its memory: 32 bytes for SHA-256, 16
    // for MD5.
    std::string digest(size_t(EVP_MD_get_size(algorithm)), '\0');
    if (EVP_Digest(data.data(), data.size(), BytesOf(digest), nullptr, algorithm, nullptr) != 1)
        throw std::runtime_error("The digest could not be computed.");
    return digest;
}

} // namespace

std::string Md5(std::string_view data) {
    return Hash(EVP_md5(), data);
}
std::string Sha1(std::string_view data) {
    return Hash(EVP_sha1(), data);
}
std::string Sha256(std::string_view data) {
    return Hash(EVP_sha256(), data);
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    std::string digest(size_t(EVP_MD_get_size(EVP_sha256())), '\0');
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()), BytesOf(data), data.size(), BytesOf(digest), nullptr))
        throw std::runtime_error("The digest could not be computed.");
    return digest;
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    for (char byte : bytes)
        fmt::format_to(std::back_inserter(text), "{:02x}", uint8_t(byte));
    return text;
}

std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return {};
    std::string bytes;
    for (; !text.empty(); text.remove_prefix(2)) {
        uint8_t byte = 0;
        // Both characters must be used up: "1g" stops after the 1 and is refused. Upper case is
        // read too.
        if (std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2) return {};
        bytes += char(byte);
    }
    return bytes;
}

std::string ToBase64(std::string_view bytes) {
    // Three bytes make four characters, rounded up, and `EVP_EncodeBlock` adds a closing zero: 4
    // bytes need 9, and the resize cuts that to the 8 it reports.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(size_t(EVP_EncodeBlock(BytesOf(text), BytesOf(bytes), int(bytes.size()))));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string bytes;
    uint32_t bits = 0;
    int bitCount = 0;
    size_t symbols = 0;
    size_t padding = 0;
    for (char symbol : text) {
        if (symbol == ' ' || (symbol >= '\t' && symbol <= '\r')) continue;
        ++symbols;
        if (symbol == '=') {
            ++padding;
            continue;
        }
        const size_t value = Base64Alphabet.find(symbol);
        if (value == Base64Alphabet.npos || padding > 0) return {};
        bits = bits << 6 | uint32_t(value);
        bitCount += 6;
        if (bitCount < 8) continue;
        bitCount -= 8;
        // The cast keeps the eight bits just above those still waiting. For "TWE=", T and W give
        // 12 bits: "M" goes out and 4 stay. E makes 10: "a" goes out, and the last 2 are dropped.
        bytes += char(bits >> bitCount);
    }
    // Padding counts as symbols, so "TQ==" passes and "TQ" does not.
    if (symbols % 4 != 0 || padding > 2) return {};
    return bytes;
}

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(BytesOf(bytes), int(count)) != 1) throw std::runtime_error("The system gave no random bytes.");
    return bytes;
}

std::string RandomToken(size_t byteCount) {
    return ToHex(RandomBytes(byteCount));
}

bool SecureEquals(std::string_view a, std::string_view b) {
    // The sizes must match first, as `CRYPTO_memcmp` reads the same number of bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace pitfold::Digest
