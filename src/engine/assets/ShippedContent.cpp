/*
 * Mounts the content folders found in the program's share folder.
 */
#include "engine/assets/ShippedContent.h"

#include "core/Environment.h"
#include "core/io/Files.h"
#include "engine/assets/Assets.h"

namespace pitfold {

void MountShippedContent() {
    const std::filesystem::path share = Environment::ShareFolder();
    if (!Files::FolderExists(share / "content"))
        throw AssetError(fmt::format("The game's content is missing from {}.", share.string()));
    Assets::MountFolder(share / "content", {"bundles"});
    // Optional, unlike "content". Mounted second, so its files win where keys collide.
    if (Files::FolderExists(share / "generated")) Assets::MountFolder(share / "generated");
}

} // namespace pitfold
