#pragma once

#include "engine/scene/Component.h"
#include "game/backend/hosted/IPlayfabConfigs.h"

namespace pitfold {

/// The component behind `IPlayfabConfigs`, which the backend manager holds.
class PlayfabConfigsModule : public Component, public IPlayfabConfigs {};

} // namespace pitfold
