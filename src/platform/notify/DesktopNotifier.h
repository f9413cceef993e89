#pragma once

#include <string>

/// The desktop's notification service, when the session has one. Without it every call does nothing and answers
/// false. Main thread only.
namespace pitfold::DesktopNotifier {

/// Whether the session has a notification service to ask.
bool IsAvailable();
/// Puts a notification on the desktop now. `iconFile` may be empty.
bool Show(const std::string& title, const std::string& text, const std::string& iconFile);
/// Takes back every notification that `Show` put up.
void CloseAll();

} // namespace pitfold::DesktopNotifier
