#pragma once

#include <filesystem>

namespace pitfold {

/// A text file that records every dirty marking and every save, for finding out who saves too often.
class SaveGameLogFile {
public:
    /// In development builds only.
    static bool IsAvailable();

    /// Fixed by the first call.
    const std::filesystem::path& GetLogFilePath();
    void WriteSetDirty(std::string_view stateName);
    void WriteSaveCalls(std::string_view source, std::string_view saveGameStatus);

private:
    void WriteLine(std::string_view text);

    std::filesystem::path _completeFilePath;
};

} // namespace pitfold
