// Only the driver that the test feature's journeys start is built with this file.

#include "features/testfeature/TestFeatureController.h"

namespace pitfold {
namespace {

[[maybe_unused]] const bool registered = (TestFeatureController::Register(FeatureId::TeamGardening, true), true);

} // namespace
} // namespace pitfold
