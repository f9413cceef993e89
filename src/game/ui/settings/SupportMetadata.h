#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// What the help desk is told about the player and the device.
Json GetHelpshiftFAQMetadata();
/// What the start-up adds of the account: its devices and the sign-ins linked to it.
void AddAccountMetadataWith(std::function<void(Json& details)> addAccount);

} // namespace pitfold
