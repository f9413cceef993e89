#include <regex>

#include <gtest/gtest.h>

#include "core/io/Files.h"
#include "core/text/Text.h"

namespace pitfold {
namespace {

/// The build writes these: the build's stamp, and where the installed programs find their content.
const std::set<std::string> GeneratedHeaders = {"BuildStamp.h", "InstallLayout.h"};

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
        EXPECT_TRUE(include.isLibrary || GeneratedHeaders.contains(include.header) ||
                    allowed.at(LayerOf(include.file)).contains(LayerOf(include.header)))
            << include.file << " includes " << include.header;
}

/// The game's subsystem of a path below src/, such as "ui" for "game/ui/home/UIHome.h"; empty outside the game.
std::string SubsystemOf(const std::string& path) {
    if (!path.starts_with("game/")) return {};
    const size_t end = path.find('/', 5);
    return end == path.npos ? std::string() : path.substr(5, end - 5);
}

TEST(Layering, NoLowerSubsystemOfTheGameTakesUpANewHeaderOfTheFeatures) {
    // The files of the other subsystems that still include a header of game/meta/, which stands above them all.
    // Letting the feature fill a hook of theirs takes them off; none may be added, and one that no longer includes
    // any must be taken off. The feature framework (game/framework/) is where those hooks live.
    const std::set<std::string> reaching = {};
    std::set<std::string> found;
    for (const Include& include : AllIncludes())
        if (const std::string from = SubsystemOf(include.file);
            !from.empty() && from != "meta" && SubsystemOf(include.header) == "meta")
            found.insert(include.file);
    for (const std::string& file : found)
        EXPECT_TRUE(reaching.contains(file)) << file << " includes a header of game/meta/";
    for (const std::string& file : reaching)
        EXPECT_TRUE(found.contains(file)) << file << " no longer includes one: take it off the list";
}

TEST(Layering, NoNewIncludeClosesACycleBetweenTheGamesSubsystems) {
    // The subsystems stand in layers: an include that closes a cycle between them fails. While a cycle is being taken
    // apart, its includes may be listed here, and each must come off as soon as it no longer lies on one.
    const std::map<std::string, std::set<std::string>> known = {};
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& include : AllIncludes()) {
        const std::string from = SubsystemOf(include.file);
        const std::string to = SubsystemOf(include.header);
        if (!from.empty() && !to.empty() && from != to) edges[from].insert(to);
    }
    const auto reaches = [&](const std::string& start, const std::string& goal) {
        std::set<std::string> seen{start};
        std::vector<std::string> open{start};
        while (!open.empty()) {
            const std::string at = open.back();
            open.pop_back();
            if (at == goal) return true;
            for (const std::string& next : edges[at])
                if (seen.insert(next).second) open.push_back(next);
        }
        return false;
    };
    for (const auto& [from, targets] : std::map(edges))
        for (const std::string& to : targets)
            if (!(known.contains(from) && known.at(from).contains(to)))
                EXPECT_FALSE(reaches(to, from)) << "game/" << from << " includes game/" << to << ", which leads back";
    for (const auto& [from, targets] : known)
        for (const std::string& to : targets)
            EXPECT_TRUE(edges[from].contains(to) && reaches(to, from))
                << "game/" << from << " no longer includes game/" << to << " on a cycle: take it off the list";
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
