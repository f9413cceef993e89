#include "platform/services/HelpDesk.h"

#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "platform/device/Browser.h"
#include "platform/services/ServiceSettings.h"

namespace pitfold {

HelpDesk& HelpDesk::Instance() {
    static HelpDesk helpDesk;
    return helpDesk;
}

void HelpDesk::ShowFAQs(const Json& metadata) {
    const Files::Path file = Environment::Current().DataFolder / "support-info.json";
    Log::Guarded([&] { Files::Write(file, metadata.Dump(true), Files::Access::OwnerOnly); });
    // The game's own page is in one language, and a file address takes no query.
    const std::string& faq = ServiceSettings::Current().FaqUrl;
    Browser::OpenUrl(Browser::IsShippedPage(faq) ? faq : faq + "?lang=" + Text::UrlEncode(_language));
}

} // namespace pitfold
