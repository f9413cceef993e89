#pragma once

#include <string>

#include "core/data/Json.h"

namespace pitfold {

/// A value at or past the end of what a number or a text can rightly hold, or one of the wrong shape, put in the place
/// of every value of its kind.
struct HostileValue {
    const char* Name;
    /// For every number; null to leave the numbers alone. It may be of another kind, such as a text.
    Json Number;
    /// For a few texts of each document; empty to leave the texts alone.
    std::string Text;
    /// Replaces the first list or record of each document.
    int NestingDepth = 0;
    /// Each number becomes the text that writes it.
    bool NumberAsText = false;
    /// Every number, text and switch becomes null.
    bool Nulls = false;
    /// Every record within a document becomes a list of its values.
    bool ListForRecord = false;
    /// The first member of every record comes twice.
    bool DuplicateKey = false;
    /// The first list of each document gets that many numbers, or records if `ListOfRecords`.
    size_t ListLength = 0;
    bool ListOfRecords = false;
    /// `Number` takes the place of the zeros only: a zero written otherwise, where every number as zero would be a
    /// fair fresh start.
    bool ZerosOnly = false;
    /// A value that a field may rightly hold, and that may then reach the services.
    bool Fair = false;
};

inline const HostileValue MinusOne{"MinusOne", -1};
inline const HostileValue Lowest32{"Lowest32", int64_t{INT32_MIN}};
inline const HostileValue Highest32{"Highest32", int64_t{INT32_MAX}};
inline const HostileValue Highest64{"Highest64", std::numeric_limits<int64_t>::max()};
inline const HostileValue Huge{"Huge", 1e308};
inline const HostileValue HugeText{"HugeText", {}, std::string(1 << 20, 'x')};
inline const HostileValue DeepNesting{"DeepNesting", {}, {}, 200};
inline const HostileValue PastExactDoubles{"PastExactDoubles", (int64_t{1} << 53) + 1};
inline const HostileValue MinusZero{.Name = "MinusZero", .Number = -0.0, .ZerosOnly = true, .Fair = true};
inline const HostileValue Subnormal{.Name = "Subnormal", .Number = 1e-320, .Fair = true};
inline const HostileValue Lowest64{"Lowest64", std::numeric_limits<int64_t>::min()};
inline const HostileValue Past32Bits{.Name = "Past32Bits", .Number = int64_t{1} << 32, .Fair = true};
inline const HostileValue NumberAsText{.Name = "NumberAsText", .NumberAsText = true};
inline const HostileValue TextForNumber{.Name = "TextForNumber", .Number = "many"};
inline const HostileValue Nulls{.Name = "Nulls", .Nulls = true};
inline const HostileValue ListForRecord{.Name = "ListForRecord", .ListForRecord = true};
inline const HostileValue DuplicateKey{.Name = "DuplicateKey", .DuplicateKey = true};
inline const HostileValue LongList{.Name = "LongList", .ListLength = 100'000};
inline const HostileValue LongListOfRecords{.Name = "LongListOfRecords", .ListLength = 100'000, .ListOfRecords = true};
inline const HostileValue OtherScripts{.Name = "OtherScripts", .Text = "Игрок 玩家 لاعب खिलाड़ी", .Fair = true};

/// Every value above, as the hostile tests take them.
std::vector<HostileValue> AllHostileValues();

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
    void Visit(Json& json, bool root);

    const HostileValue& _value;
    size_t _textsPerDocument;
    size_t _texts = 0;
    bool _nested = false;
    bool _lengthened = false;
};

} // namespace pitfold
