#include <regex>

#include <gmock/gmock.h>

#include "core/Environment.h"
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
    return RunShell("timeout 300 " + command + " 2>&1");
}

std::string Quoted(const std::filesystem::path& path) {
    return fmt::format("'{}'", path.string());
}

std::filesystem::path BuildFolder() {
    return std::filesystem::canonical(Environment::ShareFolder() / "../..");
}

/// Installs the build under `stage` as a package would, for `prefix`.
void StageInstall(const std::filesystem::path& stage, const std::string& prefix) {
    const Outcome installed = RunWithErrors(fmt::format("env DESTDIR={} cmake --install {} --prefix {}", Quoted(stage),
                                              Quoted(BuildFolder()), Quoted(prefix)));
    ASSERT_EQ(installed.ExitCode, 0) << installed.Output;
}

TEST(PackagingTest, AStagedInstallHoldsStrippedProgramsAndMenuFilesThatValidate) {
    const TempFolder stage;
    ASSERT_NO_FATAL_FAILURE(StageInstall(stage.Path(), "/usr"));
    const std::filesystem::path usr = stage.Path() / "usr";

    for (const char* file : {"bin/pitfold", "bin/pitfold-server", "share/pitfold/generated/bundles/catalog.json",
                             "share/icons/hicolor/scalable/apps/pitfold.svg", "share/man/man6/pitfold.6",
                             "share/man/man1/pitfold-server.1"})
        EXPECT_TRUE(Files::Exists(usr / file)) << file;
    for (const char* program : {"bin/pitfold", "bin/pitfold-server"}) {
        const Outcome sections = RunWithErrors("readelf -S " + Quoted(usr / program));
        EXPECT_EQ(sections.ExitCode, 0);
        EXPECT_THAT(sections.Output, Not(HasSubstr(".debug_"))) << program << " is not stripped";
    }

    const std::filesystem::path entry = usr / "share/applications/pitfold.desktop";
    EXPECT_THAT(Files::Read(entry), HasSubstr("\nExec=/usr/bin/pitfold\n"));
    const Outcome entryCheck = RunWithErrors("desktop-file-validate " + Quoted(entry));
    EXPECT_EQ(entryCheck.ExitCode, 0) << entryCheck.Output;
    EXPECT_EQ(entryCheck.Output, "");

    // The web addresses are not looked up: the tests run with no network.
    const std::filesystem::path metainfo = usr / "share/metainfo/io.github.pitfold.Pitfold.metainfo.xml";
    const Outcome metainfoCheck = RunWithErrors("appstreamcli validate --pedantic --no-net " + Quoted(metainfo));
    EXPECT_EQ(metainfoCheck.ExitCode, 0) << metainfoCheck.Output;
    EXPECT_THAT(metainfoCheck.Output, Not(testing::ContainsRegex("\\b[EW]: "))) << metainfoCheck.Output;
    const std::string description = Files::Read(metainfo);
    EXPECT_THAT(description, HasSubstr(fmt::format("<release version=\"{}\" date=\"", Environment::Version())));
    EXPECT_THAT(description, HasSubstr("<content_attribute id=\"social-chat\">"));

    for (const auto& [program, page] : {std::pair("pitfold", "share/man/man6/pitfold.6"),
                                        std::pair("pitfold-server", "share/man/man1/pitfold-server.1")}) {
        SCOPED_TRACE(page);
        const Outcome manual = RunWithErrors("env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80 man --warnings -E UTF-8 -l "
                                             "-Tutf8 -Z " + Quoted(usr / page) + " >/dev/null");
        EXPECT_EQ(manual.ExitCode, 0);
        EXPECT_EQ(manual.Output, "");
        // Every option that the program's usage names, the page explains.
        const std::string text = Text::Replace(Files::Read(usr / page), "\\-", "-");
        const std::string usage = RunWithErrors(Quoted(BuildFolder() / "bin" / program) + " --help").Output;
        const std::regex option("--[a-z][a-z-]*");
        for (auto found = std::sregex_iterator(usage.begin(), usage.end(), option); found != std::sregex_iterator();
             ++found)
            EXPECT_THAT(text, HasSubstr(found->str()));
    }
}

TEST(PackagingTest, TheMenuEntryStartsTheGameByThePathItWasInstalledAt) {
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
        const std::filesystem::path entry =
            stage.Path() / std::filesystem::path(test.prefix).relative_path() / "share/applications/pitfold.desktop";
        EXPECT_THAT(Files::Read(entry), HasSubstr(fmt::format("\n{}\n", test.exec)));
        const Outcome check = RunWithErrors("desktop-file-validate " + Quoted(entry));
        EXPECT_EQ(check.ExitCode, 0) << check.Output;
        EXPECT_EQ(check.Output, "");
    }
}

TEST(PackagingTest, TheProgramsNeedOnlyTheLibrariesTheyCall) {
    for (const char* program : {"pitfold", "pitfold-server"}) {
        SCOPED_TRACE(program);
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
        const TempFolder build;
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
