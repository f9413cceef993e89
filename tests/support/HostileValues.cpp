#include "support/HostileValues.h"

namespace pitfold {

Json Nested(int depth) {
    Json value = Json::Array();
    for (int level = 1; level < depth; ++level)
        value = Json::Array({std::move(value)});
    return value;
}

Json Poisoner::operator()(Json json) {
    _texts = 0;
    _nested = false;
    Visit(json);
    return json;
}

void Poisoner::Visit(Json& json) {
    if (json.IsNumber() && !_value.Number.IsNull()) json = _value.Number;
    if (json.IsString() && !_value.Text.empty() && _texts < _textsPerDocument) {
        json = _value.Text;
        ++_texts;
    }
    if (!json.IsArray() && !json.IsObject()) return;
    if (_value.NestingDepth > 0 && !_nested) {
        _nested = true;
        json = Nested(_value.NestingDepth);
        return;
    }
    if (json.IsArray())
        for (Json& item : json.EditItems())
            Visit(item);
    else
        for (JsonMember& member : json.EditMembers())
            Visit(member.Value);
}

} // namespace pitfold
