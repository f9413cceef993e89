/*
 * Resolves handler names from content at the moment of the call, so nodes may come and go between
 * calls. `Invoke` runs the named handlers in list order and then raises the event for subscribers
 * in code.
 */
#include "game/ui/widgets/BoundEvent.h"

#include "engine/scene/Component.h"
#include "engine/scene/Handlers.h"

namespace pitfold {
namespace {

Action FindHandler(Ref<Node> from, std::string_view name) {
    // Splits at the last dot, so "a.b.Press" looks for the node "a.b" and its method "Press".
    const size_t dot = name.rfind('.');
    if (dot == name.npos) return Handlers::Find(from, name);
    // The nearest level at which the node is found decides; if that node lacks the method, the
    // search does not go on upwards.
    for (; from; from = from->Parent())
        if (const Ref<Node> named = from->Find(name.substr(0, dot))) return Handlers::Find(named, name.substr(dot + 1));
    return {};
}

} // namespace

void BoundEvent::Invoke(const Component& owner) const {
    for (const std::string& name : HandlerNames) {
        if (const Action handler = FindHandler(owner.GetNode(), name))
            Log::Guarded(handler, name);
        else
            Log::Error("Nothing near {} handles \"{}\".", owner.GetNode()->Path(), name);
    }
    Raise();
}

void ReadValue(Reader& reader, const Json& json, BoundEvent& value) {
    // Cleared first, so that reading into a used value replaces its names. A lone string becomes a
    // list of one.
    value.HandlerNames.clear();
    if (json.IsString())
        value.HandlerNames.push_back(json.AsString());
    else
        reader.ReadMember({}, json, ValueTypeOf<std::vector<std::string>>, &value.HandlerNames);
}

Json WriteValue(Writer&, const BoundEvent& value) {
    return ToJson(value.HandlerNames);
}

} // namespace pitfold
