/*
 * Builds a ready-made ground document for a rectangle of land, and turns ground and editor
 * documents into JSON and back. The Describe methods bind keys to fields, so renaming a key there
 * breaks the match with documents already written. Reading parses the text first and then fills
 * the object through Describe; writing goes through Level::Serialize.
 */
#include "game/levelcontent/ground/GroundData.h"

#include "game/progression/layout/Level.h"

namespace pitfold {

void GroundElementData::Describe(Fields& fields) {
    fields("p", p);
    fields("r", r);
    fields("s", s);
}

GroundData GroundData::Island(const Rect& land) {
    constexpr float waterWidth = 120;
    Elements elements{{LandId, {GroundElementData{land.Center(), 0, land.Size()}}}, {EdgeId, {}}, {WaterId, {}}};
    const Vec2 outwards[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int side = 0; side < 4; ++side) {
        const Vec2 middle = land.Center() + outwards[side] * land.Size() / 2.0f;
        const float length = side % 2 == 0 ? land.width : land.height;
        const float turn = 90.0f * float(side);
        // The extra length carries the edge past both corners, where it meets its neighbours: land
        // 10 wide gets an edge of 13.2.
        elements[EdgeId].push_back(GroundElementData{middle, turn, {length + 2 * EdgeWidth, 1}});
        // Each sheet of water reaches round one corner, so that the four close the frame without overlapping.
        const Vec2 shift = (outwards[side] + outwards[(side + 1) % 4]) * waterWidth / 2.0f;
        // For land 10 by 20 centred on the origin, side 0 has its middle at (0, 10) and a shift of
        // (60, 60). Its sheet of 130 by 120 therefore spans x from -5 to 125, and side 1 begins
        // exactly where it ends, at z = 10.
        elements[WaterId].push_back(GroundElementData{middle + shift, turn, {length + waterWidth, waterWidth}});
    }
    return {std::string(CustomPresetId), std::move(elements)};
}

GroundData GroundData::Deserialize(std::string_view json) {
    return FromJson<GroundData>(Json::Parse(json, "ground"), LevelSerializer::Reading());
}

std::string GroundData::Serialize(bool indented) const {
    return Level::Serialize(*this, indented);
}

void GroundData::Describe(Fields& fields) {
    fields("presetId", presetId);
    fields("elts", elts);
}

void GroundEditorElementData::Describe(Fields& fields) {
    fields("p", p);
    fields("s", s);
}

GroundEditorData GroundEditorData::Deserialize(std::string_view json) {
    return FromJson<GroundEditorData>(Json::Parse(json, "ground shapes"), LevelSerializer::Reading());
}

std::string GroundEditorData::Serialize(bool indented) const {
    return Level::Serialize(*this, indented);
}

void GroundEditorData::Describe(Fields& fields) {
    fields("elts", elts);
}

} // namespace pitfold
