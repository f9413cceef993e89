#pragma once

#include <string>

namespace pitfold::Device {

/// The two-letter code of the country in the user's language settings; "US" when they name none.
std::string Region();

} // namespace pitfold::Device
