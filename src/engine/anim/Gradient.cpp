/*
 * Blends between the two keys around a time, which the binary search finds only while Keys is in
 * time order, as ReadValue leaves it.
 */
#include "engine/anim/Gradient.h"

namespace pitfold {

Color Gradient::Evaluate(float time) const {
    if (Keys.empty()) return Color::White();
    auto next = std::ranges::upper_bound(Keys, time, {}, &Key::Time);
    if (next == Keys.begin()) return next->Value;
    if (next == Keys.end()) return Keys.back().Value;
    return Math::Lerp(next[-1].Value, next->Value, Math::InverseLerp(next[-1].Time, next->Time, time));
}

void ReadValue(Reader& reader, const Json& json, Gradient& gradient) {
    gradient.Keys.clear();
    if (json.IsNull()) return;
    // Anything that is not a list is one colour, the same at all times.
    if (!json.IsArray()) return ReadValue(reader, json, gradient.Keys.emplace_back().Value);
    for (size_t i = 0; i < json.Size(); ++i) {
        bool timed = json[i].Size() == 2;
        Gradient::Key& key = gradient.Keys.emplace_back();
        // Colours without times are spread evenly, so three get 0, 0.5 and 1; the max keeps a lone
        // one from dividing by 0.
        key.Time = timed ? json[i][0].FloatOr(0) : float(i) / float(std::max<size_t>(json.Size() - 1, 1));
        reader.ReadItem(i, timed ? json[i][1] : json[i], ValueTypeOf<Color>, &key.Value);
    }
    std::ranges::stable_sort(gradient.Keys, {}, &Gradient::Key::Time);
}

Json WriteValue(Writer&, const Gradient& gradient) {
    Json keys = Json::Array();
    for (const Gradient::Key& key : gradient.Keys)
        keys.Add(Json::Array({key.Time, key.Value.ToHex()}));
    return keys;
}

} // namespace pitfold
