/*
 * Ties the plan structs to the keys of their JSON form. Each Describe hands a key and its member
 * to the Fields it is given, so a key and its member must stay paired. The "of" and "stack" of a
 * motif go through a wrapper that also accepts a bare value.
 */
#include "content/builder/LevelPlan.h"

namespace pitfold {
namespace {

/// A list that may also be written as its one item.
template <class T>
struct OneOrMore {
    // Not owned: points at the motif's own vector, which must outlive the wrapper.
    std::vector<T>* Items = nullptr;
};

template <class T>
void ReadValue(Reader& reader, const Json& json, OneOrMore<T>& list) {
    // A bare value is first wrapped in an array, so that 3 reads like [3] and the vector's own
    // reader handles both forms.
    ValueTypeOf<std::vector<T>>.Read(reader, json.IsArray() ? json : Json::Array({json}), list.Items);
}

template <class T>
Json WriteValue(Writer& writer, const OneOrMore<T>& list) {
    // Passes on the whole vector, with no short form for a single item.
    return ValueTypeOf<std::vector<T>>.Write(writer, list.Items);
}

} // namespace

void Motif::Describe(Fields& fields) {
    // Locals that point into this motif, so what is read through them lands in Of and Stack
    // directly.
    OneOrMore<std::string> of{&Of};
    OneOrMore<int> stack{&Stack};
    fields("ring", Ring);
    fields("disc", Disc);
    fields("shape", Shape);
    fields("grid", Grid);
    fields("pyramid", Pyramid);
    fields("field", Field);
    fields("line", Line);
    fields("curve", Curve);
    fields("wave", Wave);
    fields("spiral", Spiral);
    fields("picture", Picture);
    fields("motifs", Motifs);
    fields("of", of);
    fields("paint", Paint);
    fields("run", Run);
    fields("bands", Bands);
    fields("count", Count);
    fields("arc", Arc);
    fields("gap", Gap);
    fields("face", Face);
    fields("aligned", Aligned);
    fields("stack", stack);
    fields("top", Top);
    fields("holds", Holds);
    fields("turn", Turn);
    fields("at", At);
    fields("height", Height);
    fields("places", Places);
    fields("row", Row);
    fields("around", Around);
    fields("mirror", Mirror);
    fields("yield", Yield);
    fields("claim", Claim);
    fields("jointed", Jointed);
    fields("block", Block);
    fields("balloons", Balloons);
    fields("tallBalloons", TallBalloons);
    fields("rides", Rides);
    fields("extra", Extra);
}

void LevelPlan::Describe(Fields& fields) {
    fields("type", Type);
    fields("time", Time);
    fields("ground", Ground);
    fields("skin", Skin);
    fields("goals", Goals);
    fields("bombs", Bombs);
    fields("bombDistance", BombDistance);
    fields("motifs", Motifs);
}

void PackPlan::Describe(Fields& fields) {
    fields("skin", Skin);
    fields("icon", Icon);
}

void ProgressionPlan::Describe(Fields& fields) {
    fields("name", Name);
    fields("shipped", Shipped);
    fields("served", Served);
    fields("endless", Endless);
}

} // namespace pitfold
