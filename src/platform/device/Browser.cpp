/*
 * Decides which addresses may leave the game and passes the accepted ones to an opener that the
 * host installs. OpenUrl takes web and mail addresses as they are and has ShippedPage turn a
 * content path into a file address, so the opener gets only these two kinds. The opener and the
 * last accepted address are shared by the whole namespace without a lock.
 */
#include "platform/device/Browser.h"

#include "core/Environment.h"
#include "core/text/Text.h"
#include "platform/http/Uri.h"

namespace pitfold::Browser {
namespace {

std::function<bool(const std::string&)> currentOpener;
std::string lastUrl;

/// A path of the game's own content, such as "pages/help.html", as a file address; nothing for anything else.
std::optional<std::string> ShippedPage(std::string_view address) {
    // Besides absolute paths, a colon is refused, which keeps out other schemes, and so is a "."
    // or ".." part, so "pages/../x" fails before the disk is touched.
    const std::filesystem::path relative(address);
    if (address.empty() || !relative.is_relative() || address.find(':') != address.npos ||
        std::ranges::any_of(relative, [](const std::filesystem::path& part) { return part == ".." || part == "."; }))
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path content = std::filesystem::canonical(Environment::ShareFolder() / "content", error);
    if (error) return std::nullopt;
    // canonical fails for a path that does not exist, so a misspelt page ends here. The error
    // codes keep the file system from throwing.
    const std::filesystem::path page = std::filesystem::canonical(content / relative, error);
    if (error || !std::filesystem::is_regular_file(page, error)) return std::nullopt;
    std::string url = "file://";
    for (const std::filesystem::path& part : page.relative_path())
        url += "/" + Text::UrlEncode(part.string());
    return url;
}

} // namespace

bool OpenUrl(const std::string& address) {
    // The system hands any other scheme, or a bare path, to whatever program claims it.
    std::optional<std::string> url;
    if (const std::optional<Uri> uri = Uri::TryParse(address);
        uri && (uri->Scheme == "http" || uri->Scheme == "https" || uri->Scheme == "mailto"))
        url = address;
    else
        url = ShippedPage(address);
    if (!url) {
        Log::Warning("Refused to open \"{}\": it is neither a web or mail address nor a page of the game's.", address);
        return false;
    }
    // Recorded before the opener runs, so LastUrl also names an address that the opener then
    // failed to open.
    lastUrl = *url;
    Log::Info("Opening {}", *url);
    // Without an opener an accepted address counts as opened.
    return !currentOpener || currentOpener(*url);
}

bool IsShippedPage(std::string_view address) {
    return ShippedPage(address).has_value();
}

void SetOpener(std::function<bool(const std::string& url)> opener) {
    currentOpener = std::move(opener);
}

const std::string& LastUrl() {
    return lastUrl;
}

} // namespace pitfold::Browser
