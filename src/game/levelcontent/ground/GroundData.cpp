#include "game/levelcontent/ground/GroundData.h"

#include "game/levelcontent/layout/Level.h"

namespace pitfold {

void GroundElementData::Describe(Fields& fields) {
    fields("p", p);
    fields("r", r);
    fields("s", s);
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
