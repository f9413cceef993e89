#include "app/host/LogFile.h"

#include <cstdio>
#include <ctime>

namespace pitfold::LogFile {
namespace {

std::filesystem::path path;
std::FILE* file = nullptr;

void WriteLine(LogSeverity severity, std::string_view text) {
    static constexpr const char* Severities[] = {"info", "warning", "error"};
    // The wall clock, not the game's, which a test or a developer may have moved.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char time[32] = "";
    std::strftime(time, sizeof time, "%FT%TZ", gmtime_r(&now, &parts));
    std::fprintf(file, "%s %s: %.*s\n", time, Severities[int(severity)], int(text.size()), text.data());
    // Unbuffered in effect, so that a crash keeps the lines that led up to it.
    std::fflush(file);
}

} // namespace

void Open(const std::filesystem::path& folder) {
    if (file) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    path = folder / "pitfold.log";
    std::filesystem::rename(path, folder / "pitfold.old.log", error);
    file = std::fopen(path.c_str(), "we");
    if (!file) return Log::Warning("The log cannot be written to {}.", path.string());
    // Never destroyed: the last lines come as the process ends.
    static auto* listener = new Log::Listener(WriteLine);
    (void)listener;
}

std::filesystem::path Path() {
    return path;
}

} // namespace pitfold::LogFile
