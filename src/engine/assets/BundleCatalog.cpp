/*
 * Holds the two formats that the content build and the game share: the JSON catalogue and the
 * packed bundle file. `Parse` refuses entries that later code could not work with, `Matches` ties
 * a file's bytes to its entry, and `Pack` and `Unpack` mirror each other.
 */
#include "engine/assets/BundleCatalog.h"

#include "core/io/Digest.h"
#include "core/io/Gzip.h"
#include "engine/assets/Assets.h"

namespace pitfold {

void BundleEntry::Describe(Fields& fields) {
    fields("Name", Name);
    fields("Location", Location);
    fields("Size", Size);
    fields("Digest", Digest);
    fields("Labels", Labels);
    fields("Keys", Keys);
}

bool BundleEntry::Provides(std::string_view key) const {
    return std::ranges::find(Labels, key) != Labels.end() || std::ranges::find(Keys, key) != Keys.end();
}

bool BundleEntry::Matches(std::string_view bytes) const {
    // The cheap size test comes first, so bytes of the wrong length are never hashed.
    return int64_t(bytes.size()) == Size && Digest::Sha256Hex(bytes) == Digest;
}

BundleCatalog BundleCatalog::Parse(std::string_view text) {
    constexpr int64_t MaxBundleBytes = Gzip::DefaultMaxBytes;
    const Json json = Json::Parse(text, FileName);
    if (!json["Bundles"].IsArray()) throw JsonError("The bundle catalogue has no list of bundles.");
    auto catalog = FromJson<BundleCatalog>(json);
    for (const BundleEntry& bundle : catalog.Bundles) {
        // The digest becomes a file name in the cache folder, so it must be plain hex, with no
        // separators.
        const bool isHex = !bundle.Digest.empty() && Digest::FromHex(bundle.Digest);
        if (!isHex || bundle.Size <= 0 || bundle.Size > MaxBundleBytes)
            throw JsonError("The catalogue's entry for the bundle \"" + bundle.Name + "\" is malformed.");
    }
    return catalog;
}

void BundleCatalog::Describe(Fields& fields) {
    fields("Bundles", Bundles);
}

std::string BundleArchive::Pack(const Contents& files) {
    Json index = Json::Object();
    std::string body;
    // Index and body are filled in the same pass, so the lengths alone locate each file: with
    // lengths 3 and 5, the second file starts at body offset 3.
    for (const auto& [path, bytes] : files) {
        index.Set(path, bytes.size());
        body += bytes;
    }
    return Gzip::Compress(index.Dump() + '\n' + body);
}

BundleArchive::Contents BundleArchive::Unpack(std::string_view bytes) {
    const std::string unpacked = Gzip::Decompress(bytes);
    const size_t indexEnd = unpacked.find('\n');
    if (indexEnd == std::string::npos) throw AssetError("The bundle has no index.");
    const Json index = Json::Parse(std::string_view(unpacked).substr(0, indexEnd), "bundle index");

    Contents files;
    size_t offset = indexEnd + 1;
    for (const JsonMember& file : index.Members()) {
        const auto length = size_t(file.Value.AsInt64());
        // Compared with what is left, as `offset + length` could overflow. A negative length turns
        // into a huge `size_t` and is refused here too.
        if (length > unpacked.size() - offset) throw AssetError("The bundle ends inside \"" + file.Name + "\".");
        files[file.Name] = unpacked.substr(offset, length);
        offset += length;
    }
    return files;
}

} // namespace pitfold
