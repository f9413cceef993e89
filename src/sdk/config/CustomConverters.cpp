/*
 * Reads and writes small engine values as JSON. The readers go through ReadMember, which falls
 * back on the current value, so partial JSON changes only the members it names. The keys must stay
 * the same in a reader and its writer.
 */
#include "sdk/config/CustomConverters.h"

namespace pitfold {
namespace {

/// A byte keeps the low eight bits.
template <class Integer>
void ReadMember(const Json& json, std::string_view name, Integer& component) {
    // For a byte, 300 gives 44 and -1 gives 255.
    component = Integer(json[name].IntOr(component));
}

uint8_t ToByte(float channel) {
    // Clamping first keeps a channel above 1 from wrapping: 1.5 gives 255, and 0.2 gives 51.
    return uint8_t(Math::RoundToInt(Math::Clamp01(channel) * 255));
}

} // namespace

void ReadValue(Reader&, const Json& json, Color32& value) {
    // A colour string sets all four channels; members are read afterwards and override it.
    if (const std::optional<Color> color = Color::Parse(json.StringOr()))
        value = {ToByte(color->r), ToByte(color->g), ToByte(color->b), ToByte(color->a)};
    ReadMember(json, "r", value.r);
    ReadMember(json, "g", value.g);
    ReadMember(json, "b", value.b);
    ReadMember(json, "a", value.a);
}

Json WriteValue(Writer&, const Color32& value) {
    // Red 255, green 128, blue 0 and alpha 255 give #FF8000FF.
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", value.r, value.g, value.b, value.a);
}

void ReadValue(Reader&, const Json& json, RectInt& value) {
    ReadMember(json, "x", value.x);
    ReadMember(json, "y", value.y);
    ReadMember(json, "w", value.width);
    ReadMember(json, "h", value.height);
}

Json WriteValue(Writer&, const RectInt& value) {
    return Json::Object({{"x", value.x}, {"y", value.y}, {"w", value.width}, {"h", value.height}});
}

void ReadValue(Reader&, const Json& json, RectOffset& value) {
    ReadMember(json, "top", value.top);
    ReadMember(json, "bottom", value.bottom);
    ReadMember(json, "right", value.right);
    ReadMember(json, "left", value.left);
}

Json WriteValue(Writer&, const RectOffset& value) {
    return Json::Object({{"top", value.top}, {"bottom", value.bottom}, {"right", value.right}, {"left", value.left}});
}

} // namespace pitfold
