/*
 * Runs one content build from the command line, listing the levels built on standard output and
 * the problems on standard error.
 */
#include "content/builder/ContentBuild.h"
#include "core/CommandLine.h"

namespace {

constexpr const char* Usage = "pitfold-content CONTENT_FOLDER SHARE_FOLDER [--list]\n\n"
                              "Builds the levels and bundles of CONTENT_FOLDER into SHARE_FOLDER; --list names the "
                              "levels built.";

} // namespace

int main(int count, char** arguments) {
    if (pitfold::CommandLine::AnswerHelpOrVersion("pitfold-content", {arguments + 1, arguments + count}, Usage))
        return EXIT_SUCCESS;
    // A fourth argument other than --list leaves this false, so the check below refuses it too.
    const bool lists = count == 4 && std::string_view(arguments[3]) == "--list";
    if (count != 3 && !lists) {
        fmt::print(stderr, "{}\n", Usage);
        return 2;
    }
    const pitfold::ContentReport report = pitfold::BuildContent(arguments[1], arguments[2]);
    if (lists)
        for (const std::string& level : report.Levels)
            fmt::print("{}\n", level);
    for (const std::string& problem : report.Problems)
        fmt::print(stderr, "error: {}\n", problem);
    // 1 means that the build ran and reported problems; 2, above, that nothing was built.
    return report.Problems.empty() ? 0 : 1;
}
