/*
 * Holds the one `Lighting`, made at first use and set back to its defaults at shutdown.
 */
#include "engine/render/Lighting.h"

#include "engine/scene/FrameLoop.h"

namespace pitfold {
namespace {
const FrameHook reset(FramePhase::Shutdown, [] { Lighting::Current() = {}; });
} // namespace

Lighting& Lighting::Current() {
    static Lighting lighting;
    return lighting;
}

} // namespace pitfold
