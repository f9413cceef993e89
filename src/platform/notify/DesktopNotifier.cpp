/*
 * Shows desktop notifications through libnotify and keeps a reference to each one that was shown,
 * so that `CloseAll` can take them back later. The library is started by the first call that needs
 * it.
 */
#include "platform/notify/DesktopNotifier.h"

#include <cstdlib>
#include <libnotify/notify.h>
#include <vector>

#include "core/Log.h"

namespace pitfold::DesktopNotifier {
namespace {

constexpr const char* ApplicationName = "Pitfold";

std::vector<NotifyNotification*>& Shown() {
    static std::vector<NotifyNotification*> shown;
    return shown;
}

bool Initialized() {
    // Without a session bus, the library would try to start one of its own.
    static const bool initialized = std::getenv("DBUS_SESSION_BUS_ADDRESS") && notify_init(ApplicationName);
    return initialized;
}

} // namespace

bool IsAvailable() {
    return Initialized();
}

bool Show(const std::string& title, const std::string& text, const std::string& iconFile) {
    if (!Initialized()) return false;
    NotifyNotification* notification =
        notify_notification_new(title.c_str(), text.c_str(), iconFile.empty() ? nullptr : iconFile.c_str());
    GError* error = nullptr;
    if (!notify_notification_show(notification, &error)) {
        Log::Warning("The desktop did not show a notification: {}", error ? error->message : "no reason given");
        if (error) g_error_free(error);
        // A notification that failed is not kept in the list, so its reference is given up here.
        g_object_unref(notification);
        return false;
    }
    Shown().push_back(notification);
    return true;
}

void CloseAll() {
    for (NotifyNotification* notification : Shown()) {
        // Errors are ignored, and the reference is released either way.
        notify_notification_close(notification, nullptr);
        g_object_unref(notification);
    }
    Shown().clear();
}

} // namespace pitfold::DesktopNotifier
