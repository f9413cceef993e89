#pragma once

#include "engine/render/Bitmap.h"

namespace pitfold {

/// How a subject is shown.
struct StageOptions {
    Vec2Int Size{540, 960};
    /// Of game time, before the picture.
    double Seconds = 1;
    /// Pitch and heading of the camera.
    Vec2 View{45, -20};
    /// Shows only the model of an item, or the icon made of it.
    bool AsModel = false;
    bool AsIcon = false;
    /// Shows a level as the player first sees it.
    bool FromStart = false;
};

struct StagedPicture {
    Bitmap Picture;
    std::string Summary;
};

/// Draws a model, a sprite, or templates joined by "+", with whatever camera, ground or canvas they lack.
StagedPicture Stage(const std::string& subject, const StageOptions& options);

} // namespace pitfold
