#pragma once

#include <map>

#include "core/data/Fields.h"

namespace pitfold {

/// What the catalogue knows of one bundle.
struct BundleEntry {
    void Describe(Fields& fields);
    /// Whether the key is one of its labels or assets.
    bool Provides(std::string_view key) const;
    /// Whether these are the bytes of its file, whole and unchanged.
    bool Matches(std::string_view bytes) const;

    std::string Name;
    /// Starts with `BundleCatalog::RemotePlaceholder`.
    std::string Location;
    int64_t Size = 0;
    /// SHA-256, in hex. It also names the file in the cache.
    std::string Digest;
    std::vector<std::string> Labels;
    std::vector<std::string> Keys;
};

/// The list of all bundles. On the server it lies beside them, with its own digest in a second, tiny file.
struct BundleCatalog {
    /// Stands for the folder on the server, which the game chooses at start.
    static constexpr const char* RemotePlaceholder = "REMOTE_PATH";
    static constexpr const char* FileName = "catalog.json";
    static constexpr const char* HashFileName = "catalog.hash";

    /// Throws `JsonError` for text that is not a catalogue.
    static BundleCatalog Parse(std::string_view text);
    void Describe(Fields& fields);

    std::vector<BundleEntry> Bundles;
};

/// A bundle's file is gzip over one line of JSON, which maps each path to its length, and then the files' bytes.
namespace BundleArchive {
using Contents = std::map<std::string, std::string>;

std::string Pack(const Contents& files);
/// Throws for bytes that are not a bundle.
Contents Unpack(std::string_view bytes);
} // namespace BundleArchive

} // namespace pitfold
