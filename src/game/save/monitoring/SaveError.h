#pragma once

#include "core/data/Enum.h"

namespace pitfold {

/// The save system's lines in the engine log. Safe on any thread.
namespace SaveSystemLogger {

inline constexpr std::string_view Context = "[SaveSystem]::";

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(std::string_view message, const std::exception* innerException = nullptr);

} // namespace SaveSystemLogger

class SaveSystemException : public std::runtime_error {
public:
    explicit SaveSystemException(std::string_view message, const std::exception* innerException = nullptr);
};

enum class SaveErrorReason {
    Unknown,
    FileNotFound,
    CorruptedFile,
    NoDiskSpace,
    IOError,
    SerializationFailed,
    DeserializationFailed,
    NullState,
    PrepareStateForSerializationError,
    SaveDirtyStatesFailed,
    SaveRequestFailed,
};
ENUM_NAMES(SaveErrorReason, Unknown, FileNotFound, CorruptedFile, NoDiskSpace, IOError, SerializationFailed,
           DeserializationFailed, NullState, PrepareStateForSerializationError, SaveDirtyStatesFailed,
           SaveRequestFailed)

/// A kind of failure. A copy with the details of one occurrence is what gets logged.
struct SaveError {
    using Details = std::vector<std::pair<std::string, std::string>>;

    SaveError WithContext(Details parameters) const;
    SaveError WithContext(const std::type_info& stateType) const;
    SaveError WithContext(const std::type_info& stateType, const std::exception& exception) const;

    std::string ToString() const;
    /// A full disk is also reported to `SaveSpaceReport`, for the player to be told.
    void LogAsError() const;
    void LogAsWarning() const { SaveSystemLogger::LogWarning(ToString()); }
    void LogAsInfo() const { SaveSystemLogger::Log(ToString()); }

    SaveErrorReason Reason;
    std::string_view Message;
    Details Context = {};
};

namespace SaveSystemErrors {
extern const SaveError FileNotFoundError;
extern const SaveError CorruptedFileError;
extern const SaveError NoDiskSpaceError;
extern const SaveError UnknownWriteError;
extern const SaveError UnknownReadError;
extern const SaveError SerializationError;
extern const SaveError DeserializationError;
extern const SaveError UnexpectedSerializationError;
extern const SaveError UnexpectedDeserializationError;
extern const SaveError NullStateError;
extern const SaveError PrepareStateForSerializationError;
extern const SaveError SaveDirtyStatesFailedError;
extern const SaveError SaveRequestFailedError;
} // namespace SaveSystemErrors

} // namespace pitfold
