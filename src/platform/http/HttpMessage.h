#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/time/TimeSpan.h"

namespace pitfold {

/// Names and values in order. Names match in any case.
class HttpHeaders {
public:
    using Entry = std::pair<std::string, std::string>;

    /// Throws `std::invalid_argument` for a name or value that would break out of its line.
    void Add(std::string name, std::string value);
    /// The first value of that name.
    std::optional<std::string> Find(std::string_view name) const;
    std::vector<std::string> FindAll(std::string_view name) const;

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

struct HttpRequestMessage {
    std::string Method = "GET";
    std::string Url;
    HttpHeaders Headers;
    std::string Content;
    TimeSpan Timeout = TimeSpan(100 * TimeSpan::TicksPerSecond);
    /// A pooled connection that is older than this is not used again.
    std::optional<TimeSpan> ConnectionLifetime;
    /// When set, follows the size of the body received so far.
    std::shared_ptr<std::atomic<int64_t>> ReceivedBytes;
};

struct HttpResponseMessage {
    bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode < 300; }
    /// "NotFound (404)"
    std::string ToString() const;

    int StatusCode = 0;
    HttpHeaders Headers;
    /// Already unpacked, if it came compressed.
    std::string Content;
};

/// "NotFound" for 404; the number as text where it has no name.
std::string HttpStatusName(int statusCode);

/// No answer came: no route, a refused connection, a bad certificate or a time-out.
class HttpTransportError : public std::runtime_error {
public:
    explicit HttpTransportError(const std::string& message, bool timedOut = false)
        : std::runtime_error(message), TimedOut(timedOut) {}

    bool TimedOut;
};

} // namespace pitfold
