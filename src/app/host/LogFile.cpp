#include "app/host/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "core/io/Files.h"

namespace pitfold::LogFile {
namespace {

/// A log that holds this line is of a start that got as far as the game itself.
constexpr std::string_view StartedLine = "info: The game has started.\n";
/// Where an older version kept the one log before the current one.
constexpr const char* FormerOldLog = "pitfold.old.log";

std::mutex mutex;
std::filesystem::path folder;
std::FILE* file = nullptr;
uintmax_t written = 0;
bool started = false;
/// While the disk is nearly full, the lines go to standard error alone.
bool paused = false;

std::string TimeNow() {
    // The wall clock, not the game's, which a test or a developer may have moved.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char time[32] = "";
    std::strftime(time, sizeof time, "%FT%TZ", gmtime_r(&now, &parts));
    return time;
}

void Write(std::string_view line) {
    const std::string stamped = TimeNow() + " " + std::string(line);
    std::fwrite(stamped.data(), 1, stamped.size(), file);
    // Unbuffered in effect, so that a crash keeps the lines that led up to it.
    std::fflush(file);
    written += stamped.size();
}

/// Each log moves one place back, and the oldest goes.
void Rotate() {
    std::error_code ignored;
    std::filesystem::remove(PathOf(folder, KeptLogs), ignored);
    for (int age = KeptLogs - 1; age >= 0; --age)
        std::filesystem::rename(PathOf(folder, age), PathOf(folder, age + 1), ignored);
}

/// A log that cannot be read, or is full, goes on to the older ones all the same.
bool WentWell(const std::filesystem::path& log) {
    std::error_code error;
    if (std::filesystem::file_size(log, error) > LargestLogBytes || error) return true;
    const std::optional<std::string> text = Files::TryRead(log);
    return !text || text->find(StartedLine) != std::string::npos;
}

/// The current log for appending. A link in its place is not followed, since what it points at lies outside the data
/// folder and may be anything: the link goes, and the log starts afresh in a file of its own.
std::FILE* OpenForAppending(const std::filesystem::path& path) {
    constexpr int Flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    // Readable by others, within the umask, as the log has always been.
    constexpr mode_t Mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    int descriptor = open(path.c_str(), Flags, Mode);
    if (descriptor < 0 && errno == ELOOP && unlink(path.c_str()) == 0)
        descriptor = open(path.c_str(), Flags, Mode);
    if (descriptor < 0) return nullptr;
    std::FILE* opened = fdopen(descriptor, "a");
    if (!opened) close(descriptor);
    return opened;
}

bool OpenCurrent() {
    file = OpenForAppending(PathOf(folder, 0));
    if (!file) return false;
    std::error_code error;
    written = std::filesystem::file_size(PathOf(folder, 0), error);
    return true;
}

void WriteLine(LogSeverity severity, std::string_view text) {
    static constexpr const char* Severities[] = {"info", "warning", "error"};
    const std::lock_guard lock(mutex);
    if (!file) return;
    // The player's saves need the room more.
    const bool nearlyFull = Files::RoomLeft(folder) < Files::SpareRoomBytes;
    if (nearlyFull && !paused) Write("warning: The log stops here while the disk is nearly full.\n");
    paused = nearlyFull;
    if (paused) return;
    Write(fmt::format("{}: {}\n", Severities[int(severity)], text));
    if (written < LargestLogBytes) return;

    std::fclose(file);
    Rotate();
    // Should the new file fail, what comes next goes to standard error only.
    if (OpenCurrent() && started) Write(StartedLine);
}

} // namespace

std::filesystem::path PathOf(const std::filesystem::path& in, int age) {
    return in / (age == 0 ? std::string("pitfold.log") : fmt::format("pitfold.{}.log", age));
}

void Open(const std::filesystem::path& logFolder) {
    bool opened = false;
    {
        const std::lock_guard lock(mutex);
        if (file || !folder.empty()) return;
        folder = logFolder;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (Files::Exists(folder / FormerOldLog) && !Files::Exists(PathOf(folder, 1)))
            std::filesystem::rename(folder / FormerOldLog, PathOf(folder, 1), error);
        if (Files::Exists(PathOf(folder, 0)) && WentWell(PathOf(folder, 0))) Rotate();
        opened = OpenCurrent();
    }
    // Outside the lock, which the log's own comes before.
    if (!opened) return Log::Warning("The log cannot be written to {}.", PathOf(logFolder, 0).string());
    // Never destroyed: the last lines come as the process ends.
    static auto* listener = new Log::Listener(WriteLine);
    (void)listener;
}

void MarkStarted() {
    const std::lock_guard lock(mutex);
    if (started || !file) return;
    started = true;
    Write(StartedLine);
}

std::filesystem::path Path() {
    const std::lock_guard lock(mutex);
    return folder.empty() ? std::filesystem::path() : PathOf(folder, 0);
}

} // namespace pitfold::LogFile
