/*
 * Insets a rect by four distances, and reads and writes them as JSON.
 */
#include "engine/ui/Edges.h"

namespace pitfold {

Rect Edges::Shrink(const Rect& rect) const {
    // With y pointing up, the minimum corner takes the bottom distance.
    return Rect::FromMinMax(rect.Min() + Vec2(Left, Bottom), rect.Max() - Vec2(Right, Top));
}

void ReadValue(Reader& reader, const Json& json, Edges& value) {
    Vec4 sides;
    if (json.Size() == 2) {
        Vec2 pair;
        ReadValue(reader, json, pair);
        // [8, 4] becomes left 8, top 4, right 8, bottom 4.
        sides = Vec4(pair, pair);
    } else {
        ReadValue(reader, json, sides);
    }
    value = {sides.x, sides.y, sides.z, sides.w};
}

Json WriteValue(Writer&, const Edges& value) {
    return Json::Array({value.Left, value.Top, value.Right, value.Bottom});
}

} // namespace pitfold
