#pragma once

#include <filesystem>

#include "engine/assets/BundleCatalog.h"

/// Packs folders into bundles, for the content build.
namespace pitfold::BundleBuilder {

struct Options {
    /// Each folder directly below one of these is a bundle of that name; folders of the same name are merged.
    std::vector<std::filesystem::path> Sources;
    /// Gets the bundles, the catalogue and its digest. Whatever it held before is removed.
    std::filesystem::path ServedFolder;
    /// The copy of the catalogue that ships with the game, as the asset `Bundles::ShippedCatalogKey`.
    std::filesystem::path ShippedCatalog;
};

/// A file keeps its path below the bundle's folder. A bundle's labels are its name and those of every "labels.json" in
/// it. The same sources give the same bytes.
BundleCatalog Build(const Options& options);

} // namespace pitfold::BundleBuilder
