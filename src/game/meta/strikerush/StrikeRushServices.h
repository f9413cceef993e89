#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

/// Where the strike rush finds each service it uses. It needs none but those that several features share; a getter
/// that only it would use goes here. Each is looked up when asked and never kept; every getter may answer null.
struct StrikeRushServices : FeatureServices {};

} // namespace pitfold
