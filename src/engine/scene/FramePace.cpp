/*
 * Counts undrawn frames in a row; the twelfth allows rest, a drawn one restarts.
 */
#include "engine/scene/FramePace.h"

namespace pitfold {
void FramePace::Count(bool kept, bool still) {
    _keptInARow = kept ? _keptInARow + 1 : 0;
    _still = still;
}

bool FramePace::Rests() const {
    return _still && _keptInARow >= SettlingFrames;
}

} // namespace pitfold
