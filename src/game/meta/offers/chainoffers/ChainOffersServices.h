#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

/// Where the chain offers find each service they use. They need none of their own beyond those that several features
/// share, so this only names the place. Each is looked up when asked and never kept; every getter may answer null.
struct ChainOffersServices : FeatureServices {};

} // namespace pitfold
