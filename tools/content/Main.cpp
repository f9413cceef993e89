#include "content/builder/ContentBuild.h"

int main(int count, char** arguments) {
    const bool lists = count == 4 && std::string_view(arguments[3]) == "--list";
    if (count != 3 && !lists) {
        fmt::print(stderr, "pitfold-content CONTENT_FOLDER SHARE_FOLDER [--list]\n");
        return 2;
    }
    const pitfold::ContentReport report = pitfold::BuildContent(arguments[1], arguments[2]);
    if (lists)
        for (const std::string& level : report.Levels)
            fmt::print("{}\n", level);
    for (const std::string& problem : report.Problems)
        fmt::print(stderr, "error: {}\n", problem);
    return report.Problems.empty() ? 0 : 1;
}
