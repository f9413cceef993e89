#pragma once

#include <string>

namespace pitfold::UpdatePromptProxy {

/// The update prompt's remote configuration, as JSON text.
std::string Config();

} // namespace pitfold::UpdatePromptProxy
