#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// One placed ground element: position (x, z), turn about the vertical in degrees, and scale (x, z).
struct GroundElementData {
    Vec2 p;
    float r = 0;
    Vec2 s;

    void Describe(Fields& fields);
};

/// The ground document: ready-made elements on the horizontal plane, by element id.
struct GroundData {
    using Elements = OrderedMap<std::string, std::vector<std::optional<GroundElementData>>>;

    /// The `presetId` of a document whose own elements are the ground.
    static constexpr std::string_view CustomPresetId = "custom";

    /// The element ids of land, of the edge around it, and of water.
    static constexpr const char* LandId = "G";
    static constexpr const char* EdgeId = "S";
    static constexpr const char* WaterId = "H2O";
    static constexpr float EdgeWidth = 1.6f;

    /// A rectangle of land (its y is the world's z) with an edge, and water all around.
    static GroundData Island(const Rect& land);
    /// Throws `JsonError` for a malformed text.
    static GroundData Deserialize(std::string_view json);
    std::string Serialize(bool indented = false) const;
    void Describe(Fields& fields);

    std::optional<std::string> presetId;
    std::optional<Elements> elts = Elements();
};

enum class GroundShapeType { Ground1, Ground2 };
ENUM_NAMES(GroundShapeType, Ground1, Ground2)

struct GroundEditorElementData {
    Vec2 p;
    Vec2 s;

    void Describe(Fields& fields);
};

/// The shapes that a level editor drew the ground with. Play does not read it.
struct GroundEditorData {
    static GroundEditorData Deserialize(std::string_view json);
    std::string Serialize(bool indented = false) const;
    void Describe(Fields& fields);

    OrderedMap<GroundShapeType, std::vector<GroundEditorElementData>> elts;
};

} // namespace pitfold
