#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

/// Where the template, and so every feature built on it, finds the services that it does not get from its
/// controller. A feature adds its own getters in a struct of its folder that derives from this one, as the team
/// battle does. Each is looked up when asked and never kept; every getter may answer null.
struct MetaFeatureServices : FeatureServices {};

} // namespace pitfold
