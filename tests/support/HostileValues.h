#pragma once

#include <string>

#include "core/data/Json.h"

namespace pitfold {

/// A value at or past the end of what a number or a text can rightly hold, put in the place of every value of its kind.
struct HostileValue {
    const char* Name;
    /// For every number; null to leave the numbers alone.
    Json Number;
    /// For a few texts of each document; empty to leave the texts alone.
    std::string Text;
    /// Replaces the first list or record of each document.
    int NestingDepth = 0;
};

inline const HostileValue MinusOne{"MinusOne", -1};
inline const HostileValue Lowest32{"Lowest32", int64_t{INT32_MIN}};
inline const HostileValue Highest32{"Highest32", int64_t{INT32_MAX}};
inline const HostileValue Highest64{"Highest64", std::numeric_limits<int64_t>::max()};
inline const HostileValue Huge{"Huge", 1e308};
inline const HostileValue HugeText{"HugeText", {}, std::string(1 << 20, 'x')};
inline const HostileValue DeepNesting{"DeepNesting", {}, {}, 200};

/// A list within a list, `depth` deep.
Json Nested(int depth);

/// Puts the hostile value in the place of the values of its kind in each document it is given.
class Poisoner {
public:
    /// `textsPerDocument`: how many texts of a document take the hostile text.
    explicit Poisoner(const HostileValue& value, size_t textsPerDocument = 3)
        : _value(value), _textsPerDocument(textsPerDocument) {}

    Json operator()(Json json);

private:
    void Visit(Json& json);

    const HostileValue& _value;
    size_t _textsPerDocument;
    size_t _texts = 0;
    bool _nested = false;
};

} // namespace pitfold
