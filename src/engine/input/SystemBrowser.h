#pragma once

#include <string>

namespace pitfold {

/// Hands an address to the desktop, unchecked. Game code goes through `Browser::OpenUrl`.
bool OpenInSystemBrowser(const std::string& url);

} // namespace pitfold
