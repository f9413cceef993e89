#pragma once

#include <functional>
#include <string>

namespace pitfold::Browser {

/// Opens an http, https or mailto address outside the game. Anything else is refused with a warning.
bool OpenUrl(const std::string& url);

/// For the host. Without an opener, as under the driver, addresses are only logged.
void SetOpener(std::function<bool(const std::string& url)> opener);
/// The last address that was accepted.
const std::string& LastUrl();

} // namespace pitfold::Browser
