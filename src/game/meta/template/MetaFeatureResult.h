#pragma once

#include "core/data/Fields.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// A moment in the player's life: when, at which level index, in which session.
struct MetaFeatureTimestamp {
    MetaFeatureTimestamp() = default;
    MetaFeatureTimestamp(DateTime time, int level, int session) : Time(time), Level(level), Session(session) {}

    /// Now on the game's clock, with the player's level and session count.
    static MetaFeatureTimestamp New();

    void Describe(Fields& fields);
    bool operator==(const MetaFeatureTimestamp&) const = default;

    /// The empty date for never.
    DateTime Time;
    int Level = 0;
    int Session = 0;
};

/// How a feature's cycle turned out, and when that was recorded. Saved with a tag that names its kind, which the
/// backend's copies carry too.
struct MetaFeatureResult {
    enum class Kind { NoResult, Progressed, Failed, Won };

    /// Stamped now.
    explicit MetaFeatureResult(Kind kind = Kind::NoResult) : Kind(kind), Timestamp(MetaFeatureTimestamp::New()) {}
    MetaFeatureResult(enum Kind kind, MetaFeatureTimestamp timestamp) : Kind(kind), Timestamp(timestamp) {}

    static MetaFeatureResult NoResult() { return MetaFeatureResult(Kind::NoResult); }
    static MetaFeatureResult Progressed() { return MetaFeatureResult(Kind::Progressed); }
    static MetaFeatureResult Failed() { return MetaFeatureResult(Kind::Failed); }
    static MetaFeatureResult Won() { return MetaFeatureResult(Kind::Won); }

    /// The saved tag of each kind. Stored files hold these, so they never change.
    static std::string_view Tag(enum Kind kind);

    bool operator==(const MetaFeatureResult&) const = default;

    enum Kind Kind;
    MetaFeatureTimestamp Timestamp;
};

/// {"$type": tag, "Timestamp": {...}}. A tag that names no kind cannot be read.
PITFOLD_DECLARE_VALUE(MetaFeatureResult);

} // namespace pitfold
