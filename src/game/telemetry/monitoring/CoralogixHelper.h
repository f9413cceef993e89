#pragma once

#include "game/telemetry/monitoring/CoralogixConfig.h"

namespace pitfold {

struct CoralogixLogEntry {
    /// In wire form.
    Json ToJson() const;

    RemoteSeverity Severity = RemoteSeverity::Error;
    int64_t Timestamp = 0;
    /// The message, and all that is known about the device and the player.
    Json Text;
};

/// Makes the records of the log forwarder.
class CoralogixHelper {
public:
    /// A random 32-bit number. `SessionId` is one, drawn once for the process.
    static int64_t GenerateShortTraceId();
    static int64_t SessionId();
    /// In lower case, from the last login. Main thread only.
    static std::optional<std::string> GetUserCountryCode();

    /// What every record says about the device and the player just now. Main thread only; other threads use a copy.
    static Json CaptureDetails();
    static CoralogixLogEntry CreateLogEntry(std::optional<std::string> message, std::optional<std::string> stackTrace,
                                            RemoteSeverity severity, const Json& details);

    static std::optional<std::string> FilterMessage(std::string_view message, RemoteSeverity severity,
                                                    const CoralogixConfig& config);
    static std::optional<std::string> FilterStackTrace(std::string_view stackTrace, RemoteSeverity severity,
                                                       const CoralogixConfig& config);
    /// The numbers of the set bits of a base64url text, joined by commas; nothing when it is empty or malformed.
    static std::optional<std::string> DecodeSegments(std::string_view bitArray);
};

} // namespace pitfold
