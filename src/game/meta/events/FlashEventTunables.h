#pragma once

namespace pitfold {

class ABTestManager;
struct FlashEventConfig;

/// The flash event's getters of the tunables.
namespace FlashEventTunables {

/// The remote document, or in the editor the local parameters' one, switched off by the testers' switch of the
/// feature. A document that cannot be read gives the defaults, and its error is logged once.
FlashEventConfig Config(const ABTestManager& tunables);

} // namespace FlashEventTunables
} // namespace pitfold
