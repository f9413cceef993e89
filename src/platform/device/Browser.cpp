#include "platform/device/Browser.h"

#include "platform/http/Uri.h"

namespace pitfold::Browser {
namespace {

std::function<bool(const std::string&)> currentOpener;
std::string lastUrl;

} // namespace

bool OpenUrl(const std::string& url) {
    // The system hands any other scheme, or a bare path, to whatever program claims it.
    const std::optional<Uri> uri = Uri::TryParse(url);
    if (!uri || (uri->Scheme != "http" && uri->Scheme != "https" && uri->Scheme != "mailto")) {
        Log::Warning("Refused to open \"{}\": it is not a web or mail address.", url);
        return false;
    }
    lastUrl = url;
    Log::Info("Opening {}", url);
    return !currentOpener || currentOpener(url);
}

void SetOpener(std::function<bool(const std::string& url)> opener) {
    currentOpener = std::move(opener);
}
const std::string& LastUrl() {
    return lastUrl;
}

} // namespace pitfold::Browser
