/*
 * Locates the program's folders from the running executable, and refuses a folder for writing that
 * overlaps the game's content. `ApartFromContent` resolves the folder it is given and compares it
 * with each one from `ContentFolders`, which builds on `ShareFolder` and so on `ProgramFolder`.
 */
#include "core/Environment.h"

#include "InstallLayout.h"

namespace pitfold {
namespace {

// Compares whole path components, so "/a/bc" is not within "/a/b". Equal paths count as within,
// which is why `ApartFromContent` tests for equality first.
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

/// The game's content, and in a build folder the sources that its content folder links to.
std::vector<std::filesystem::path> ContentFolders() {
    const std::filesystem::path share = std::filesystem::weakly_canonical(Environment::ShareFolder());
    std::vector<std::filesystem::path> folders{share};
    std::error_code ignored;
    // Without a content folder `canonical` reports an error instead of throwing, and the share
    // folder stands alone.
    if (const auto linked = std::filesystem::canonical(share / "content", ignored);
        !ignored && !IsWithin(linked, share))
        folders.push_back(linked);
    return folders;
}

} // namespace

Environment& Environment::Current() {
    // Never deleted, so code that runs during static destruction can still read it.
    static Environment& current = *new Environment;
    return current;
}

const char* Environment::Version() {
    return PITFOLD_VERSION;
}

std::filesystem::path Environment::ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::filesystem::path Environment::ShareFolder() {
    return (ProgramFolder() / InstallLayout::ContentFromProgram).lexically_normal();
}

std::filesystem::path Environment::ApartFromContent(const std::filesystem::path& folder, std::string_view role) {
    // Links are resolved in the part of the path that exists, so a folder not yet created can be
    // checked too.
    const std::filesystem::path written = std::filesystem::weakly_canonical(folder);
    for (const std::filesystem::path& content : ContentFolders()) {
        std::string clash;
        if (written == content)
            clash = "is the game's content folder";
        else if (IsWithin(written, content))
            clash = "lies inside the game's content folder, " + content.string() + ",";
        else if (IsWithin(content, written))
            clash = "holds the game's content folder, " + content.string() + ",";
        if (!clash.empty())
            throw std::runtime_error(fmt::format("The {} {} {} where the game must never write. Give it a folder of "
                                                 "its own, with --data-dir or the XDG variables.",
                                                 role, folder.string(), clash));
    }
    // The caller gets the path as it was given, not the resolved one.
    return folder;
}

} // namespace pitfold
