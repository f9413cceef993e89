/*
 * Turns source folders into bundle files and the catalogue that describes them. All files are
 * first gathered in memory, grouped by bundle; each group is then packed and written, which yields
 * its catalogue entry. The catalogue comes last, because it holds the sizes and digests of the
 * finished bundles. Sorted maps and sets keep the output independent of the order in which the
 * disk lists files.
 */
#include "engine/assets/BundleBuilder.h"

#include <set>

#include "core/io/Digest.h"
#include "core/io/Files.h"

namespace pitfold::BundleBuilder {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view LabelsFileName = "labels.json";
constexpr size_t DigestDigitsInFileName = 12;

// With sources "a" and "b", the files "a/forest/x.json" and "b/forest/y.json" both land in bundle
// "forest", as "x.json" and "y.json". For equal paths the later source wins.
std::map<std::string, BundleArchive::Contents> ReadSources(const std::vector<fs::path>& sources) {
    std::map<std::string, BundleArchive::Contents> bundles;
    for (const fs::path& source : sources)
        for (const fs::path& folder : Files::ListFolders(source))
            for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder))
                if (file.is_regular_file()) {
                    const std::string path = file.path().lexically_relative(folder).generic_string();
                    bundles[folder.filename().string()][path] = Files::Read(file.path());
                }
    return bundles;
}

BundleEntry WriteBundle(const std::string& name, BundleArchive::Contents files, const fs::path& servedFolder) {
    BundleEntry entry{.Name = name};
    std::set<std::string> labels{name};
    for (const auto& [path, bytes] : files) {
        if (fs::path(path).filename() == LabelsFileName)
            labels.merge(FromJson<std::set<std::string>>(Json::Parse(bytes, name + "/" + path)));
        else
            entry.Keys.push_back(fs::path(path).replace_extension().generic_string());
    }
    entry.Labels.assign(labels.begin(), labels.end());
    // Once mounted, a list at the very top would label every asset of the game.
    files.erase(std::string(LabelsFileName));

    const std::string bytes = BundleArchive::Pack(files);
    entry.Size = int64_t(bytes.size());
    entry.Digest = Digest::Sha256Hex(bytes);
    // The digest in the name gives changed content a new file name, so old and new bundles are
    // never mistaken for each other.
    const std::string fileName = fmt::format("{}_{}.bundle", name, entry.Digest.substr(0, DigestDigitsInFileName));
    entry.Location = fmt::format("{}/{}", BundleCatalog::RemotePlaceholder, fileName);
    Files::Write(servedFolder / fileName, bytes);
    return entry;
}

} // namespace

BundleCatalog Build(const Options& options) {
    for (const fs::path& stale : Files::List(options.ServedFolder))
        Files::Delete(stale);

    BundleCatalog catalog;
    for (auto& [name, files] : ReadSources(options.Sources))
        catalog.Bundles.push_back(WriteBundle(name, std::move(files), options.ServedFolder));

    const std::string text = ToJson(catalog).Dump();
    Files::Write(options.ServedFolder / BundleCatalog::FileName, text);
    // Taken over exactly the text written above, since `UpdateCatalog` hashes the downloaded text
    // and compares the two.
    Files::Write(options.ServedFolder / BundleCatalog::HashFileName, Digest::Sha256Hex(text));
    Files::Write(options.ShippedCatalog, text);
    return catalog;
}

} // namespace pitfold::BundleBuilder
