/*
 * Keeps the window's placement in window.json, in the data folder that `Environment::Current()`
 * names, so that folder has to be set before either function is called. `Load` starts from the
 * defaults and replaces only what the file holds within range; `Save` writes the same keys back.
 */
#include "app/host/SavedWindow.h"

#include "core/Environment.h"
#include "core/io/Files.h"

namespace pitfold::SavedWindow {
namespace {

constexpr int SmallestSide = 64;
constexpr int LargestSide = 16384;

std::filesystem::path File() {
    return Environment::Current().DataFolder / "window.json";
}

/// A hand-edited or damaged file gives what it holds sensibly, and the rest from the defaults.
std::optional<int> Whole(const Json& value, int smallest, int largest) {
    // The range is checked on the 64-bit value, so a number too large for an int is refused before
    // `AsInt` narrows it.
    return value.IsInteger() && value.AsInt64() >= smallest && value.AsInt64() <= largest
               ? std::optional(value.AsInt())
               : std::nullopt;
}

} // namespace

Display::WindowPlacement Load(Vec2Int size, bool sizeGiven) {
    Display::WindowPlacement placement{.Size = size};
    const Json kept = Json::TryParse(Files::TryRead(File()).value_or("")).value_or(Json());
    if (!kept.IsObject()) return placement;

    const std::optional<int> width = Whole(kept["width"], SmallestSide, LargestSide);
    const std::optional<int> height = Whole(kept["height"], SmallestSide, LargestSide);
    // Width and height count only as a pair: a kept 1280 by 20 leaves `size` standing, since 20 is
    // below 64.
    if (width && height && !sizeGiven) placement.Size = {*width, *height};
    // Negative places are let through, as a monitor left of or above the main one has them.
    const std::optional<int> x = Whole(kept["x"], -LargestSide, LargestSide);
    const std::optional<int> y = Whole(kept["y"], -LargestSide, LargestSide);
    if (x && y) placement.Position = Vec2Int(*x, *y);
    placement.FullScreen = kept["fullScreen"].IsBool() && kept["fullScreen"].AsBool();
    return placement;
}

void Save(const Display::WindowPlacement& placement) {
    Json kept = Json::Object({{"width", placement.Size.x}, {"height", placement.Size.y}});
    if (placement.Position) {
        kept.Set("x", placement.Position->x);
        kept.Set("y", placement.Position->y);
    }
    kept.Set("fullScreen", placement.FullScreen);
    Log::Guarded([&] { Files::WriteAtomic(File(), kept.Dump(true)); }, "Keeping the window's place");
}

} // namespace pitfold::SavedWindow
