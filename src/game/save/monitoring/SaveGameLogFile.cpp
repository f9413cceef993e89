/*
 * Appends timestamped lines about dirty markings and saves to one text file, whose path is made
 * when it is first needed. Both public writers go through WriteLine, and neither asks IsAvailable,
 * which is left to the caller.
 */
#include "game/save/monitoring/SaveGameLogFile.h"

#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {

bool SaveGameLogFile::IsAvailable() {
    return Environment::Current().IsDevelopment();
}

const std::filesystem::path& SaveGameLogFile::GetLogFilePath() {
    // Built once and kept, because the name contains the current time: building it anew for each
    // line would scatter the log over several files.
    if (_completeFilePath.empty()) {
        const std::string name = fmt::format("SaveCalls_{}.log", Clock::Now().ToString("yyyyMMddss"));
        _completeFilePath = TargetDirectory::Persistent.ToPath("Logs", name);
    }
    return _completeFilePath;
}

void SaveGameLogFile::WriteSetDirty(std::string_view stateName) {
    WriteLine(fmt::format("State set as dirty: {}", stateName));
}

void SaveGameLogFile::WriteSaveCalls(std::string_view source, std::string_view saveGameStatus) {
    WriteLine(fmt::format("Source: {} - Status: {} --------------------------", source, saveGameStatus));
}

void SaveGameLogFile::WriteLine(std::string_view text) {
    Files::Append(GetLogFilePath(), fmt::format("{} - {}\n", Clock::Now().ToString("o"), text));
}

} // namespace pitfold
