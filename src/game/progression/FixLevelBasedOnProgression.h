#pragma once

namespace pitfold::FixLevelBasedOnProgression {

/// Restores the number of completed levels of a player who lost it but still has pack entries.
void FixLevelIfNeeded();

} // namespace pitfold::FixLevelBasedOnProgression
