/*
 * Turns layer names into bit positions through one process-wide list that only grows, and reads
 * and writes masks as lists of those names. Index registers a name it does not know, so building
 * or reading a mask can add layers, while writing one only walks the names known so far.
 */
#include "engine/scene/Layer.h"

namespace pitfold {
namespace {

// A deque keeps references to its elements valid when more are added at the end, so what
// Layers::Name returned stays good after later registrations.
std::deque<std::string>& Names() {
    static auto& names = *new std::deque<std::string>{"Default"};
    return names;
}

} // namespace

int Layers::Index(std::string_view name) {
    std::deque<std::string>& names = Names();
    const auto found = std::ranges::find(names, name);
    if (found != names.end()) return int(found - names.begin());
    if (names.size() == Count) throw std::runtime_error(fmt::format("There is no room for the layer \"{}\".", name));
    names.emplace_back(name);
    return int(names.size()) - 1;
}

const std::string& Layers::Name(int layer) {
    return Names().at(layer);
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names)
        mask.Bits |= 1u << Layers::Index(name);
    return mask;
}

void ReadValue(Reader& reader, const Json& json, LayerMask& value) {
    if (json == Json("all")) {
        value = LayerMask::All();
        return;
    }
    std::vector<std::string> names;
    reader.ReadMember({}, json, ValueTypeOf<std::vector<std::string>>, &names);
    value = {};
    for (const std::string& name : names)
        value.Bits |= LayerMask::Of({name}).Bits;
}

Json WriteValue(Writer&, const LayerMask& value) {
    if (value == LayerMask::All()) return "all";
    Json names = Json::Array();
    for (int layer = 0; layer < int(Names().size()); ++layer)
        if (value.Contains(layer)) names.Add(Layers::Name(layer));
    return names;
}

} // namespace pitfold
