/*
 * Takes the country from the last part of the culture name: "de-DE" gives "DE", while "en" and
 * "es-419" give "US".
 */
#include "platform/device/Region.h"

#include "core/text/Text.h"
#include "platform/device/Device.h"

namespace pitfold::Device {

std::string Region() {
    const std::vector<std::string> parts = Text::Split(CultureName(), '-');
    return parts.size() > 1 && parts.back().size() == 2 ? Text::ToUpper(parts.back()) : "US";
}

} // namespace pitfold::Device
