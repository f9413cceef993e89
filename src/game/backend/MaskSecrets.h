#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// A copy that is fit for the log: tickets, tokens, signatures and login credentials are blanked, at any depth.
Json MaskSecrets(Json value);

} // namespace pitfold
