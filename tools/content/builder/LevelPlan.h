#pragma once

#include "game/progression/layout/LevelRecords.h"

namespace pitfold {

/// A plan that cannot be built, or would not make a playable level.
class PlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Figure { Circle, Square, Diamond, Triangle, Hexagon, Star, Heart, Flower };
ENUM_NAMES(Figure, Circle, Square, Diamond, Triangle, Hexagon, Star, Heart, Flower)

/// What decides which of a motif's items goes where.
enum class PaintBy { Band, Each, Layer, Checker, Twist, Copy };
ENUM_NAMES(PaintBy, Band, Each, Layer, Checker, Twist, Copy)

/// A pattern of items, or a group of motifs, and where its copies go. docs/levels.md explains each member.
struct Motif {
    void Describe(Fields& fields);

    std::optional<float> Ring, Disc;
    Figure Shape = Figure::Circle;
    std::optional<Vec2Int> Grid, Pyramid;
    std::optional<Vec2> Field;
    std::vector<Vec2> Line, Curve;
    std::optional<Vec3> Wave, Spiral;
    std::vector<std::string> Picture;
    std::vector<Motif> Motifs;

    std::vector<std::string> Of;
    std::optional<PaintBy> Paint;
    int Run = 1;
    int Bands = 1;
    int Count = 0;
    float Arc = 360;
    float Gap = 0.14f;
    float Face = 0;
    bool Aligned = false;
    std::vector<int> Stack;
    std::string Top;
    std::vector<Motif> Holds;

    float Turn = 0;
    Vec2 At;
    float Height = 0;
    std::vector<Vec2> Places;
    Vec3 Row{1, 0, 0};
    int Around = 1;
    std::string Mirror;
    std::optional<float> Yield;
    float Claim = 0;

    bool Jointed = false;
    bool Block = false;
    int Balloons = 0;
    bool TallBalloons = false;
    std::string Rides;
    std::vector<LevelItemExtraData> Extra;
};

struct LevelPlan {
    void Describe(Fields& fields);

    std::string Type = "normal";
    int Time = 0;
    /// Least x and z, then most. Without it the ground fits round the items.
    std::optional<Vec4> Ground;
    /// The pack's own unless given.
    std::string Skin;
    /// Ids, for all or most of that item, or pairs of an id and a count.
    std::vector<Json> Goals;
    Vec2Int Bombs;
    std::optional<Vec2> BombDistance;
    std::vector<Motif> Motifs;
};

struct PackPlan {
    void Describe(Fields& fields);

    std::string Skin;
    /// A model, of which the build makes the sprite "sprites/packs/ID".
    Json Icon;
};

/// The order of the packs.
struct ProgressionPlan {
    void Describe(Fields& fields);

    std::string Name;
    std::vector<std::string> Shipped;
    std::vector<std::string> Served;
    std::vector<std::string> Endless;
};

} // namespace pitfold
