/*
 * Writes the save system's log lines and defines the fixed kinds of failure that it can report. A
 * failure starts as one of the constants at the end, gets the details of one occurrence through
 * WithContext, and becomes a single line in ToString when it is logged. Logging one as an error
 * can also raise the flag in SaveSpaceReport.
 */
#include "game/save/monitoring/SaveError.h"

#include "game/save/monitoring/SaveSpaceReport.h"

namespace pitfold {

void SaveSystemLogger::Log(std::string_view message) {
    // The function's own name does not hide the engine's Log here: lookup of a name before ::
    // ignores functions.
    Log::Info("{}{}", Context, message);
}

void SaveSystemLogger::LogWarning(std::string_view message) {
    Log::Warning("{}{}", Context, message);
}

void SaveSystemLogger::LogError(std::string_view message) {
    Log::Error("{}{}", Context, message);
}

// The message and the inner exception's text travel inside one SaveSystemException, without the
// Context prefix that the other three put in front.
void SaveSystemLogger::LogException(std::string_view message, const std::exception* innerException) {
    Log::Exception(SaveSystemException(message, innerException));
}

// Only the text of the inner exception is kept, so the pointer need not outlive this call: "Save
// failed" with an inner "disk error" reads "Save failed (disk error)".
SaveSystemException::SaveSystemException(std::string_view message, const std::exception* innerException)
    : std::runtime_error(innerException ? fmt::format("{} ({})", message, innerException->what())
                                        : std::string(message)) {}

// Returns a copy, so the shared constants stay as they are. The details replace those already
// there: calling it twice keeps only the second set.
SaveError SaveError::WithContext(Details parameters) const {
    return {Reason, Message, std::move(parameters)};
}

SaveError SaveError::WithContext(const std::type_info& stateType) const {
    return WithContext(Details{{"State", TypeName(stateType)}});
}

// The exception's text is copied into the details, so the result may be logged after the exception
// is gone.
SaveError SaveError::WithContext(const std::type_info& stateType, const std::exception& exception) const {
    return WithContext(Details{{"State", TypeName(stateType)}, {"Exception", exception.what()}});
}

void SaveError::LogAsError() const {
    // Only this way of logging raises the flag; the same error logged as a warning or as
    // information leaves it alone.
    if (Reason == SaveErrorReason::NoDiskSpace) SaveSpaceReport::NoDiskSpace();
    SaveSystemLogger::LogError(ToString());
}

std::string SaveError::ToString() const {
    // The dash appears only when details follow, and each of them ends in a space: "[NullState]:
    // Attempted to save an null state instance. - State: Foo ".
    std::string line = fmt::format("[{}]: {}{}", EnumName(Reason), Message, Context.empty() ? "" : " - ");
    for (const auto& [key, value] : Context)
        line += fmt::format("{}: {} ", key, value);
    return line;
}

namespace SaveSystemErrors {

using Why = SaveErrorReason;

// The extern declarations in the header give these constants external linkage; a const without one
// would be visible in this file only. Some share a reason, such as the two with IOError, and
// differ only in their message.
const SaveError FileNotFoundError{Why::FileNotFound, "File of state doesn't exist."};
const SaveError CorruptedFileError{Why::CorruptedFile, "State file was loaded but its content is invalid."};
const SaveError NoDiskSpaceError{Why::NoDiskSpace, "There is no space left on the device."};
const SaveError UnknownWriteError{Why::IOError, "An error occurred while writing state to disk."};
const SaveError UnknownReadError{Why::IOError, "An error occured while reading state from disk."};
const SaveError SerializationError{Why::SerializationFailed, "Serialized state is null or empty."};
const SaveError DeserializationError{Why::DeserializationFailed, "Deserialized state is null."};
const SaveError UnexpectedSerializationError{Why::SerializationFailed, "There was an error while serializing state."};
const SaveError UnexpectedDeserializationError{Why::DeserializationFailed,
                                               "There was an error while deserializing state."};
const SaveError NullStateError{Why::NullState, "Attempted to save an null state instance."};
const SaveError PrepareStateForSerializationError{
    Why::PrepareStateForSerializationError,
    "An exception has been thrown while preparing the state for serialization."};
const SaveError SaveDirtyStatesFailedError{Why::SaveDirtyStatesFailed,
                                           "An exception has been thrown while saving dirty states."};
const SaveError SaveRequestFailedError{Why::SaveRequestFailed,
                                       "An exception has been thrown while saving states for request."};

} // namespace SaveSystemErrors

} // namespace pitfold
