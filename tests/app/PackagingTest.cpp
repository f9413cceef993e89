/*
 * Runs the real install rules, programs and system tools through the shell and checks what they
 * leave on disk or print. Most tests install the build into a temporary folder, or start its
 * programs on one, and then read the resulting files, hand them to a validator or compare folder
 * listings from before and after. They need a finished build whose bin folder holds this test
 * program, and tools such as cmake, readelf, ldd and man on the path.
 */
#include <map>
#include <regex>

#include <gmock/gmock.h>

#include "core/Environment.h"
#include "core/data/Json.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "support/EngineTest.h"
#include "support/Shell.h"

namespace pitfold {
namespace {

using testing::HasSubstr;
using testing::Not;

using Outcome = ShellOutcome;

/// Also gives what the command wrote on standard error.
Outcome RunWithErrors(const std::string& command) {
    // The command has to begin with a program, because timeout starts it directly: a leading
    // "NAME=value" would be taken for the program's name, which is why callers set variables
    // through env. A command that runs out of time ends with timeout's own exit code, 124, and so
    // fails a check for 0 or 1.
    return RunShell("timeout 300 " + command + " 2>&1");
}

// Single quotes keep the shell from splitting a path at its spaces or expanding a "$" in it, as in
// "/opt/100%$fun". The path itself must hold no single quote.
std::string Quoted(const std::filesystem::path& path) {
    return fmt::format("'{}'", path.string());
}

std::filesystem::path BuildFolder() {
    // The path is resolved to one without ".." or links; canonical throws if the folder does not
    // exist.
    return std::filesystem::canonical(Environment::ProgramFolder() / "..");
}

/// Installs the build under `stage` as a package would, for `prefix`.
void StageInstall(const std::filesystem::path& stage, const std::string& prefix,
                  const std::filesystem::path& build = BuildFolder()) {
    // DESTDIR goes in front of the prefix only where files are written: with "/usr" the game lands
    // in stage/usr/bin, while the installed texts still speak of /usr/bin.
    const Outcome installed = RunWithErrors(
        fmt::format("env DESTDIR={} cmake --install {} --prefix {}", Quoted(stage), Quoted(build), Quoted(prefix)));
    // A failed ASSERT returns from this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_EQ(installed.ExitCode, 0) << installed.Output;
}

/// Each file below `folder`, with its size and the time it was last written.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>>
Listing(const std::filesystem::path& folder) {
    // Two listings can be compared with ==. The write time is there to show a file that was
    // rewritten at the same size; folders are left out, so a new empty one goes unnoticed.
    std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

TEST(PackagingTest, AStagedInstallHoldsStrippedProgramsAndMenuFilesThatValidate) {
    const TempFolder stage;
    ASSERT_NO_FATAL_FAILURE(StageInstall(stage.Path(), "/usr"));
    const std::filesystem::path usr = stage.Path() / "usr";

    for (const char* file :
         {"bin/pitfold", "bin/pitfold-server", "share/games/pitfold/generated/bundles/catalog.json",
          "share/games/pitfold/content/config/network.json", "share/icons/hicolor/scalable/apps/pitfold.svg",
          "share/man/man6/pitfold.6", "share/man/man1/pitfold-server.1"})
        EXPECT_TRUE(Files::Exists(usr / file)) << file;
    EXPECT_FALSE(Files::Exists(usr / "bin/pitfold-drive")) << "the driver is installed only on request";
    for (const int size : {48, 64, 128, 256}) {
        const std::filesystem::path icon = usr / fmt::format("share/icons/hicolor/{0}x{0}/apps/pitfold.png", size);
        // The signature, then the header chunk with the width and the height, big-endian.
        const std::string png = Files::Exists(icon) ? Files::Read(icon) : "";
        // The height ends at byte 24: 8 of signature, 4 each of chunk length and chunk type, then
        // 4 each of width and height. A missing icon was read as an empty text and stops here,
        // before side() could read past its end.
        ASSERT_GE(png.size(), 24u) << icon;
        EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n")) << icon;
        const auto side = [&png](size_t at) {
            uint32_t value = 0;
            // The cast keeps a byte above 127 from being sign-extended where char is signed: the
            // last byte of a width of 128 is 0x80, which would otherwise set all the higher bits.
            // A width of 256 is 00 00 01 00, so the value goes 0, 0, 1, 256.
            for (size_t i = 0; i < 4; ++i)
                value = value << 8 | uint8_t(png[at + i]);
            return value;
        };
        EXPECT_EQ(side(16), uint32_t(size));
        EXPECT_EQ(side(20), uint32_t(size));
    }
    for (const char* program : {"bin/pitfold", "bin/pitfold-server"}) {
        const Outcome sections = RunWithErrors("readelf -S " + Quoted(usr / program));
        // Without this, a readelf that failed would print no section names and pass the next
        // check.
        EXPECT_EQ(sections.ExitCode, 0);
        EXPECT_THAT(sections.Output, Not(HasSubstr(".debug_"))) << program << " is not stripped";
    }

    const std::filesystem::path entry = usr / "share/applications/pitfold.desktop";
    // The line breaks on both sides make this match the whole line, so neither the stage's path
    // nor an added argument can slip in.
    EXPECT_THAT(Files::Read(entry), HasSubstr("\nExec=/usr/bin/pitfold\n"));
    const Outcome entryCheck = RunWithErrors("desktop-file-validate " + Quoted(entry));
    EXPECT_EQ(entryCheck.ExitCode, 0) << entryCheck.Output;
    // The validator can print a warning and still exit with 0, so its output has to be empty as
    // well.
    EXPECT_EQ(entryCheck.Output, "");

    // The web addresses are not looked up: the tests run with no network.
    const std::filesystem::path metainfo = usr / "share/metainfo/io.github.pitfold.Pitfold.metainfo.xml";
    const Outcome metainfoCheck = RunWithErrors("appstreamcli validate --pedantic --no-net " + Quoted(metainfo));
    EXPECT_EQ(metainfoCheck.ExitCode, 0) << metainfoCheck.Output;
    EXPECT_THAT(metainfoCheck.Output, Not(testing::ContainsRegex("\\b[EW]: "))) << metainfoCheck.Output;
    const std::string description = Files::Read(metainfo);
    // The metainfo must list a release for the version that the programs report, so raising the
    // version calls for a new entry there.
    EXPECT_THAT(description, HasSubstr(fmt::format("<release version=\"{}\" date=\"", Environment::Version())));
    EXPECT_THAT(description, HasSubstr("<content_attribute id=\"social-chat\">"));

    for (const auto& [program, page] : {std::pair("pitfold", "share/man/man6/pitfold.6"),
                                        std::pair("pitfold-server", "share/man/man1/pitfold-server.1")}) {
        SCOPED_TRACE(page);
        const Outcome manual = RunWithErrors("env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80 man --warnings -E UTF-8 -l "
                                             "-Tutf8 -Z " +
                                             Quoted(usr / page) + " >/dev/null");
        EXPECT_EQ(manual.ExitCode, 0);
        EXPECT_EQ(manual.Output, "");
        // Every option that the program's usage names, the page explains.
        const std::string text = Text::Replace(Files::Read(usr / page), "\\-", "-");
        const std::string usage = RunWithErrors(Quoted(BuildFolder() / "bin" / program) + " --help").Output;
        // The match ends at the first character that is neither a small letter nor a hyphen, so
        // "--size=540x960" yields "--size". The iterator below refers to both the text and the
        // expression, so both need to be named variables that outlive the loop.
        const std::regex option("--[a-z][a-z-]*");
        for (auto found = std::sregex_iterator(usage.begin(), usage.end(), option); found != std::sregex_iterator();
             ++found)
            EXPECT_THAT(text, HasSubstr(found->str()));
    }
}

TEST(PackagingTest, TheMenuEntryStartsTheGameByThePathItWasInstalledAt) {
    // A path with a space or a "$" must stand in double quotes in an Exec line. A "%" is doubled,
    // since a single one starts a field code. A "$" takes a backslash for the quoting, and that
    // backslash is doubled again by the escaping of the entry's strings, so the file holds
    // "/opt/100%%\\$fun/bin/pitfold"; the literal below doubles each backslash once more for C++.
    const struct {
        const char* prefix;
        const char* exec;
    } cases[] = {
        {"/home/ann/.local", "Exec=/home/ann/.local/bin/pitfold"},
        {"/home/ann bell/.local", "Exec=\"/home/ann bell/.local/bin/pitfold\""},
        {"/opt/100%$fun", "Exec=\"/opt/100%%\\\\$fun/bin/pitfold\""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.prefix);
        const TempFolder stage;
        ASSERT_NO_FATAL_FAILURE(StageInstall(stage.Path(), test.prefix));
        // Joining an absolute path would replace the stage altogether, so relative_path first
        // drops the leading slash: "/opt/x" becomes stage/opt/x.
        const std::filesystem::path entry =
            stage.Path() / std::filesystem::path(test.prefix).relative_path() / "share/applications/pitfold.desktop";
        EXPECT_THAT(Files::Read(entry), HasSubstr(fmt::format("\n{}\n", test.exec)));
        const Outcome check = RunWithErrors("desktop-file-validate " + Quoted(entry));
        EXPECT_EQ(check.ExitCode, 0) << check.Output;
        EXPECT_EQ(check.Output, "");
    }
}

TEST(PackagingTest, ADistributionsGamesFolderGivesAMenuEntryThatStartsTheInstalledGame) {
    // A build folder of its own, configured for that layout, with the programs and content of this one in it: only
    // the install rules differ.
    const TempFolder build;
    const Outcome configured = RunWithErrors(
        fmt::format("cmake -S {} -B {} -G Ninja -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_INSTALL_BINDIR=games",
                    Quoted(std::filesystem::path(PITFOLD_SOURCE_DIR)), Quoted(build.Path())));
    ASSERT_EQ(configured.ExitCode, 0) << configured.Output;
    namespace fs = std::filesystem;
    // Nothing is compiled in the new folder. copy_file makes no folders, so the configuring above
    // must come first and leave a bin folder to copy into.
    for (const char* program : {"pitfold", "pitfold-server"})
        fs::copy_file(BuildFolder() / "bin" / program, build.Path() / "bin" / program);
    for (const char* folder : {"generated", "served"})
        fs::copy(Environment::ShareFolder() / folder, build.Path() / "share/games/pitfold" / folder,
                 fs::copy_options::recursive);
    fs::copy(BuildFolder() / "icons", build.Path() / "icons", fs::copy_options::recursive);

    const TempFolder stage;
    ASSERT_NO_FATAL_FAILURE(StageInstall(stage.Path(), "/usr", build.Path()));
    const std::filesystem::path usr = stage.Path() / "usr";
    const std::filesystem::path entry = usr / "share/applications/pitfold.desktop";
    EXPECT_THAT(Files::Read(entry), HasSubstr("\nExec=/usr/games/pitfold\n"));
    EXPECT_TRUE(Files::Exists(usr / "games/pitfold"));
    EXPECT_TRUE(Files::Exists(usr / "share/games/pitfold/generated/bundles/catalog.json"));
    // The program is started from the stage, not from the /usr/games that it was installed for.
    const Outcome version = RunWithErrors(Quoted(usr / "games/pitfold") + " --version");
    EXPECT_EQ(version.ExitCode, 0) << version.Output;
}

TEST(PackagingTest, AGameInstalledUnderHomePlaysAndKeepsItsFilesApartFromItsContent) {
    // As the installing instructions have it: the prefix is ~/.local, whose share folder is also where the XDG
    // defaults put the players' files.
    const TempFolder home;
    const std::filesystem::path prefix = home.Path() / ".local";
    // The first round installs the default set, which leaves the driver out; the second adds the
    // driver alone, under the same prefix.
    for (const char* component : {"", "--component drive"}) {
        const Outcome installed = RunWithErrors(
            fmt::format("cmake --install {} {} --prefix {}", Quoted(BuildFolder()), component, Quoted(prefix)));
        ASSERT_EQ(installed.ExitCode, 0) << installed.Output;
    }
    const std::filesystem::path content = prefix / "share/games/pitfold";
    // Taken before the game first runs, so that the comparison at the end covers everything that
    // the run does.
    const auto shipped = Listing(content);
    ASSERT_FALSE(shipped.empty());

    const std::filesystem::path log = home.Path() / "drive.log";
    // The XDG variables are unset so that the folders follow from HOME, whatever the tester's own
    // session sets. Standard error goes to a file of its own because standard output is parsed as
    // JSON below, where a log line would break it.
    const Outcome played = RunShell(fmt::format(
        "printf 'advance 1\\n' | env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME={} timeout 300 {} "
        "--home-folders 2>{}",
        Quoted(home.Path()), Quoted(prefix / "bin/pitfold-drive"), Quoted(log)));
    ASSERT_EQ(played.ExitCode, 0) << played.Output << Files::Read(log);
    const Json answer = Json::Parse(played.Output);
    EXPECT_EQ(answer["ok"], true) << played.Output;
    EXPECT_EQ(answer["level"], 2) << played.Output;

    // The players' files are in share/pitfold and the content is in share/games/pitfold: two
    // folders below the same share that must not mix.
    const std::filesystem::path data = prefix / "share/pitfold";
    for (const char* file : {"device.json", "preferences.json", "lock", "services", "Tarvo/SaveGame"})
        EXPECT_TRUE(std::filesystem::exists(data / file)) << file;
    EXPECT_TRUE(Files::Exists(home.Path() / ".local/state/pitfold/pitfold.log"));
    EXPECT_EQ(Listing(content), shipped) << "the game wrote among its content";
}

TEST(PackagingTest, TheProgramsRefuseAFolderThatIsOrHoldsOrLiesInsideTheirContent) {
    const std::filesystem::path content = Environment::ShareFolder();
    const struct {
        const char* program;
        std::string options;
        const char* says;
    } cases[] = {
        {"pitfold-drive", "--data-dir " + Quoted(content), "is the game's content"},
        {"pitfold-drive", "--data-dir " + Quoted(content / "content/saves"), "lies inside the game's content"},
        {"pitfold-drive", "--data-dir " + Quoted(content.parent_path()), "holds the game's content"},
        // The data folder is the content's when XDG_DATA_HOME names the folder above it.
        {"pitfold-drive", "--home-folders", "is the game's content"},
        {"pitfold-server", "--data-dir " + Quoted(content / "served"), "lies inside the game's content"},
        {"pitfold-server", "--data-dir " + Quoted(content) + " players", "is the game's content"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(fmt::format("{} {}", test.program, test.options));
        // The folders named in the cases all lie at or below this one, so a file newly made in any
        // of them changes the count.
        const std::size_t before = Listing(content.parent_path()).size();
        // With empty input, a driver that wrongly went ahead would meet the end of its commands at
        // once instead of waiting for some.
        const Outcome refused =
            RunWithErrors(fmt::format("env XDG_DATA_HOME={} {} {} </dev/null", Quoted(content.parent_path()),
                                      Quoted(Environment::ProgramFolder() / test.program), test.options));
        EXPECT_EQ(refused.ExitCode, 1);
        EXPECT_THAT(refused.Output, HasSubstr(test.says));
        EXPECT_EQ(Listing(content.parent_path()).size(), before) << "it wrote before refusing";
    }
}

TEST(PackagingTest, TheProgramsNeedOnlyTheLibrariesTheyCall) {
    for (const char* program : {"pitfold", "pitfold-server"}) {
        SCOPED_TRACE(program);
        // ldd -u lists the libraries that a program is linked to directly without using them, each
        // as an indented path below a heading. Trimming the lines lets the "/" tell paths from the
        // heading. The exit code is not checked; the list itself decides.
        const Outcome unused = RunWithErrors("ldd -u -r " + Quoted(BuildFolder() / "bin" / program));
        std::vector<std::string> libraries;
        for (const std::string& line : Text::Split(unused.Output, '\n', Text::SplitOptions::TrimAndRemoveEmpty))
            // The sanitizers' runtime asks for the resolver's library, in the build that the tests run on.
            if (line.starts_with('/') && !Text::Contains(line, "/libresolv.")) libraries.push_back(line);
        EXPECT_THAT(libraries, testing::IsEmpty());
    }
}

TEST(PackagingTest, ConfiguringWithoutAHeaderLibrarySaysWhichOneIsMissing) {
    const std::filesystem::path clean = std::filesystem::canonical(std::filesystem::path(PITFOLD_SOURCE_DIR));
    // Found already, so that only the other is looked for.
    const struct {
        const char* found;
        const char* message;
    } cases[] = {
        {"", "Pitfold needs nlohmann/json.hpp, which comes with nlohmann-json"},
        {"-Dfound_nlohmann-json=/usr/include", "Pitfold needs glm/glm.hpp, which comes with glm"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        // Each case gets a fresh folder, since CMake caches what it found and would carry that
        // over into the next.
        const TempFolder build;
        // With the root path set to a folder that does not exist and headers looked for only below
        // it, the installed ones stay hidden. A variable given with -D counts as found and is not
        // searched for, which lets the second case get past nlohmann-json and stop at glm.
        const Outcome configured =
            RunWithErrors(fmt::format("cmake -S {} -B {} -G Ninja -DCMAKE_CXX_COMPILER=clang++-19 "
                                      "-DCMAKE_FIND_ROOT_PATH=/nonexistent -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY {}",
                                      Quoted(clean), Quoted(build.Path()), test.found));
        EXPECT_NE(configured.ExitCode, 0);
        EXPECT_THAT(configured.Output, HasSubstr(test.message)) << configured.Output;
    }
}

} // namespace
} // namespace pitfold
