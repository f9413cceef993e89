#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pitfold::Browser {

/// Opens an http, https or mailto address outside the game, or a page that ships with it, given by its path in the
/// content ("pages/help.html"), which opens as a file address. Anything else is refused with a warning.
bool OpenUrl(const std::string& address);
/// Whether the address names a page of the game's content that exists.
bool IsShippedPage(std::string_view address);

/// For the host. Without an opener, as under the driver, addresses are only logged.
void SetOpener(std::function<bool(const std::string& url)> opener);
/// The last address that was accepted.
const std::string& LastUrl();

} // namespace pitfold::Browser
