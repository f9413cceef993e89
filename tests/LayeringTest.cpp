#include <regex>

#include <gtest/gtest.h>

#include "core/io/Files.h"
#include "core/text/Text.h"

namespace pitfold {
namespace {

/// The build writes this one.
constexpr std::string_view GeneratedHeader = "BuildStamp.h";

struct Include {
    /// Below src/.
    std::string file;
    std::string header;
    bool isLibrary;
};

std::vector<Include> AllIncludes() {
    const std::filesystem::path root = PITFOLD_SOURCE_DIR "/src";
    std::vector<Include> includes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        for (const std::string& line : Text::Split(Files::Read(entry.path()), '\n')) {
            const size_t open = line.find_first_of("<\"");
            if (!line.starts_with("#include") || open == line.npos) continue;
            includes.push_back({entry.path().lexically_relative(root).string(),
                                line.substr(open + 1, line.find_first_of(">\"", open + 1) - open - 1),
                                line[open] == '<'});
        }
    }
    return includes;
}

std::string LayerOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

TEST(Layering, AFolderIncludesOnlyFromTheLayersAboveIt) {
    const std::map<std::string, std::set<std::string>> allowed = {
        {"core", {"core"}},
        {"engine", {"core", "engine"}},
        {"platform", {"core", "engine", "platform"}},
        {"sdk", {"core", "engine", "platform", "sdk"}},
        {"game", {"core", "engine", "platform", "sdk", "game"}},
        {"server", {"core", "server"}},
        {"app", {"core", "engine", "platform", "sdk", "game", "server", "app"}},
    };
    const std::vector<Include> includes = AllIncludes();
    ASSERT_FALSE(includes.empty());
    for (const Include& include : includes)
        EXPECT_TRUE(include.isLibrary || include.header == GeneratedHeader ||
                    allowed.at(LayerOf(include.file)).contains(LayerOf(include.header)))
            << include.file << " includes " << include.header;
}

TEST(Layering, EachLibraryStaysInItsOwnFolder) {
    struct Library {
        std::regex headers;
        std::regex homes;
    };
    const Library libraries[] = {
        {std::regex("^nlohmann/"), std::regex("^(core|server)/.*cpp$")},
        {std::regex("^(openssl/|zlib)"), std::regex("^core/")},
        {std::regex("^unicode/"), std::regex("^core/text/CaseFolding.cpp$")},
        {std::regex("^SDL"), std::regex("^engine/")},
        {std::regex("^(GLES|EGL)"), std::regex("^engine/render/")},
        {std::regex("^(bt|Bullet|LinearMath)"), std::regex("^engine/physics/")},
        {std::regex("^(ft2build|freetype|hb|fontconfig)"), std::regex("^engine/ui/")},
        {std::regex("^curl/"), std::regex("^platform/")},
        {std::regex("^(libnotify|glib)"), std::regex("^platform/notify/DesktopNotifier")},
        {std::regex("^(httplib|sqlite3)"), std::regex("^server/")},
    };
    const std::vector<Include> includes = AllIncludes();
    std::set<std::string> touchingLibraries;
    for (const Include& include : includes) {
        for (const Library& library : libraries) {
            if (!include.isLibrary || !std::regex_search(include.header, library.headers)) continue;
            EXPECT_TRUE(std::regex_search(include.file, library.homes))
                << include.file << " includes " << include.header;
            touchingLibraries.insert(include.file);
        }
    }

    // Nor may a library leak into another layer through one of our own headers.
    for (size_t known = 0; known != touchingLibraries.size();) {
        known = touchingLibraries.size();
        for (const Include& include : includes)
            if (touchingLibraries.contains(include.header)) touchingLibraries.insert(include.file);
    }
    for (const Include& include : includes)
        EXPECT_TRUE(!touchingLibraries.contains(include.header) || LayerOf(include.file) == LayerOf(include.header))
            << include.file << " reaches a library through " << include.header;
}

} // namespace
} // namespace pitfold
