/*
 * Turns a motif into the spots where its items go. Rings, lines, curves, waves and spirals become
 * a path of points, along which spots are spaced by the items' footprints and dropped where they
 * would collide. Grids, pyramids, pictures and filled figures compute their positions directly. A
 * last pass over the finished spots sets their progress, which needs the highest band and index.
 */
#include "content/builder/Pattern.h"

#include "content/builder/LevelPlan.h"

namespace pitfold {
namespace {

using Path = std::vector<Vec2>;

// Divides by 3, 4, 5, 6 and 8, so on a full outline the corners of the figures fall on sampled
// points: the tips of the star are 48 steps apart.
constexpr int CurveSteps = 240;
// Caps rows, columns and bands, so that a huge number in a plan still gives a finite pattern.
constexpr int MaxSide = 200;
constexpr float FullTurn = 2 * Math::Pi;

// Includes both ends, so a full outline repeats its first point at the end and needs no closing
// segment.
Path Traced(const std::function<Vec2(float)>& pointAt) {
    Path path;
    for (int step = 0; step <= CurveSteps; ++step)
        path.push_back(pointAt(float(step) / CurveSteps));
    return path;
}

// 1 at the corners, the first of which is at angle 0, and cos(sector / 2) in the middle of a side:
// 0.5 for a triangle, 0.71 for four sides.
float PolygonRadius(float angle, int sides) {
    const float sector = FullTurn / float(sides);
    return std::cos(sector / 2) / std::cos(Math::Repeat(angle, sector) - sector / 2);
}

/// A point of the figure whose radius is about 1, clockwise from its far side.
Vec2 PointOf(Figure figure, float angle) {
    const Vec2 out(std::sin(angle), std::cos(angle));
    switch (figure) {
    case Figure::Circle: return out;
    // Dividing by the larger part puts the sides at 1, so the corners reach 1.41.
    case Figure::Square: return out / std::max(std::abs(out.x), std::abs(out.y));
    case Figure::Diamond: return out * PolygonRadius(angle, 4);
    case Figure::Triangle: return out * PolygonRadius(angle, 3);
    case Figure::Hexagon: return out * PolygonRadius(angle, 6);
    case Figure::Flower: return out * (0.8f + 0.2f * std::cos(6 * angle));
    case Figure::Star: {
        // The angle to the nearest of five tips, from 0 to 36 degrees. The radius is 1 at a tip
        // and 1 / (0.81 + 2.03 * 0.59), about 0.5, in the notch between two.
        const float fromTip = std::abs(Math::Repeat(angle + FullTurn / 10, FullTurn / 5) - FullTurn / 10);
        return out / (std::cos(fromTip) + 2.03f * std::sin(fromTip));
    }
    case Figure::Heart: {
        // Here the angle is a curve parameter and not the direction of the point. Angle 0 gives z
        // = 5, a notch at 7/16, and half a turn gives -17, the lower point at -15/16.
        const float z = 13 * out.y - 5 * std::cos(2 * angle) - 2 * std::cos(3 * angle) - std::cos(4 * angle);
        return Vec2(out.x * out.x * out.x, (z + 2) / 16);
    }
    }
    return out;
}

/// How much a figure's radius must change to move its sides by one.
float BandSpread(Figure figure) {
    switch (figure) {
    case Figure::Circle:
    case Figure::Square: return 1;
    // The inverse of how far the sides lie from the middle at radius 1: a hexagon's are at 0.87
    // and a diamond's at 0.71. The default suits the star, whose sides pass at 0.44.
    case Figure::Hexagon: return 1.16f;
    case Figure::Diamond: return 1.42f;
    default: return 2.3f;
    }
}

Path OutlineOf(Figure figure, float radius, float arcDegrees = 360) {
    const float arc = arcDegrees * Math::DegToRad;
    // A partial arc is centred on the far side: 180 degrees run from -90 to 90.
    const float start = arcDegrees < 360 ? -arc / 2 : 0;
    return Traced([&](float t) { return PointOf(figure, start + t * arc) * radius; });
}

// A Catmull-Rom spline, which passes through each written point. The clamped index repeats the end
// points, where the formula needs a neighbour beyond them.
Path Smoothed(const Path& points) {
    const auto pointAt = [&](int i) { return points[Math::Clamp(i, 0, int(points.size()) - 1)]; };
    return Traced([&](float along) {
        const float place = along * float(points.size() - 1);
        const int i = int(place);
        const float t = place - float(i);
        const Vec2 a = pointAt(i - 1), b = pointAt(i), c = pointAt(i + 1), d = pointAt(i + 2);
        return b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
    });
}

/// The same way, `distance` to its left.
Path Shifted(const Path& path, float distance) {
    const auto leftOf = [&](size_t from, size_t to) { return Turned(Math::Normalized(path[to] - path[from]), -90); };
    Path shifted;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec2 before = i > 0 ? leftOf(i - 1, i) : leftOf(0, 1);
        const Vec2 after = i + 1 < path.size() ? leftOf(i, i + 1) : before;
        // Lengthens the shift at a corner so that both sides keep their distance: 1.41 times as
        // far at a right angle. The floor of 0.3 holds a sharp turn to about 2.6 times.
        shifted.push_back(path[i] + (before + after) * distance / std::max(0.3f, 1 + glm::dot(before, after)));
    }
    return shifted;
}

/// Positive inside the closed path.
float DepthInside(const Path& outline, Vec2 point) {
    float nearest = INFINITY;
    bool inside = false;
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[i + 1];
        // Measures to the points and not to the segments between them, so the outline has to be
        // finely sampled.
        nearest = std::min(nearest, glm::distance(point, a));
        // Each crossing to the right of the point flips the answer. Comparing both ends with the
        // same strict test counts a shared corner once and skips level segments, which would
        // divide by zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside ? nearest : -nearest;
}

// Serves a single call of Make, which moves the spots out. It keeps references, so the motif and
// the footprint function must outlive it.
class PatternMaker {
public:
    PatternMaker(const Motif& motif, const FootprintOfBand& footprintOf) : _motif(motif), _footprintOf(footprintOf) {}

    std::vector<Spot> Make() {
        const Motif& m = _motif;
        // The first pattern that is set wins, in this order. A field adds one gap before dividing,
        // because gaps lie only between items: 3 wide with items of 0.86 and a gap of 0.14 gives
        // 3.14 / 1, so 3 columns.
        if (m.Ring)
            MakeRings(*m.Ring, m.Bands, 1);
        else if (m.Disc && m.Shape == Figure::Circle)
            MakeRings(*m.Disc, MaxSide, -1);
        else if (m.Disc)
            FillFigure(*m.Disc);
        else if (m.Grid)
            MakeGrid(*m.Grid, 0);
        else if (m.Field)
            MakeGrid(glm::max(Vec2Int((*m.Field + m.Gap) / PitchOf(0)), 1), 0);
        else if (m.Pyramid)
            MakePyramid(*m.Pyramid);
        else if (!m.Picture.empty())
            MakePicture();
        else if (const Path path = WrittenPath(); path.size() > 1)
            MakeLanes(path);
        else
            _spots.emplace_back();
        SetProgress();
        return std::move(_spots);
    }

private:
    /// The distance between neighbours along a band, and across it.
    Vec2 PitchOf(int band) const { return _footprintOf(band).Size + _motif.Gap; }

    Footprint FootprintAt(const Spot& spot) const {
        Footprint footprint = _footprintOf(spot.Band);
        footprint.Center = spot.Position;
        footprint.Yaw = spot.Yaw;
        return footprint;
    }

    bool Collide(const Spot& a, const Spot& b) const { return FootprintAt(a).Touches(FootprintAt(b), _motif.Gap / 3); }

    /// Where an outline bends back on itself, the later spot gives way.
    void AddIfFree(const Spot& spot) {
        // _taken lasts for the whole pattern, so a spot also gives way to those of earlier rings
        // or lanes.
        const Footprint footprint = FootprintAt(spot);
        const auto isInTheWay = [&](const Footprint& other) { return footprint.Touches(other, _motif.Gap / 3); };
        if (std::ranges::any_of(_taken, isInTheWay)) return;
        _taken.push_back(footprint);
        _spots.push_back(spot);
    }

    Path WrittenPath() const {
        if (const auto wave = _motif.Wave)
            return Traced([&](float t) {
                // x is the length, y the height of a crest and z the number of waves. A crest lies
                // in the middle; 2 waves over a length of 10 are 5 long each.
                return Vec2((t - 0.5f) * wave->x, wave->y * std::cos((t - 0.5f) * wave->z * FullTurn));
            });
        if (const auto spiral = _motif.Spiral)
            return Traced(
                [&](float t) { return Turned({0, Math::Lerp(spiral->x, spiral->y, t)}, t * spiral->z * 360); });
        // A line keeps its corners. With nothing written the path is empty, and Make falls back to
        // a single spot.
        return _motif.Curve.empty() ? _motif.Line : Smoothed(_motif.Curve);
    }

    static std::vector<Spot> Spaced(const Path& path, float length, int count, bool closed, int band) {
        std::vector<Spot> spots;
        size_t segment = 0;
        float passed = 0;
        for (int i = 0; i < count; ++i) {
            // A closed path leaves out its end, which is its start again. Over a length of 12,
            // four spots go to 0, 3, 6 and 9 if closed, or 0, 4, 8 and 12 if open; a single one on
            // an open path goes to 6.
            const float wanted = closed      ? length * float(i) / float(count)
                                 : count > 1 ? length * float(i) / float(count - 1)
                                             : length / 2;
            // Continues from the previous spot, as the wanted distances only grow. It stops at the
            // last segment, so that rounding cannot carry it past the path's end.
            while (segment + 2 < path.size() && passed + glm::distance(path[segment], path[segment + 1]) < wanted) {
                passed += glm::distance(path[segment], path[segment + 1]);
                ++segment;
            }
            const Vec2 way = Math::Normalized(path[segment + 1] - path[segment]);
            // The yaw is 0 along +x and -90 along +y. The index is given before AddIfFree drops
            // spots, so the kept ones may skip numbers.
            spots.push_back(
                {path[segment] + way * (wanted - passed), std::atan2(-way.y, way.x) * Math::RadToDeg, band, i});
        }
        return spots;
    }

    /// As many as fit, evenly spaced, unless the motif says how many.
    void Follow(const Path& path, bool closed, int band) {
        float length = 0;
        for (size_t i = 0; i + 1 < path.size(); ++i)
            length += glm::distance(path[i], path[i + 1]);
        // An open path holds a spot at both ends: a length of 10 with a pitch of 3 takes 4, but a
        // closed one 3.
        int count = Math::TruncateToInt(length / PitchOf(band).x) + (closed ? 0 : 1);
        const auto crowding = [&](const std::vector<Spot>& spots) {
            int collisions = 0;
            for (size_t i = 0; i + 1 < spots.size(); ++i)
                collisions += Collide(spots[i], spots[i + 1]);
            return float(collisions) / float(spots.size());
        };
        // A few collisions are corners, and are mended one by one; many are a bend that is too tight.
        while (count > 1 && crowding(Spaced(path, length, count, closed, band)) > 0.2f)
            --count;
        // The number of spots after which the items repeat. A single closed ring is cut to whole
        // repeats so that the pattern meets itself: 3 items in runs of 2 turn 20 spots into 18.
        const int period = _motif.Paint == PaintBy::Band ? 1 : int(_motif.Of.size()) * _motif.Run;
        if (closed && _motif.Bands == 1 && !_motif.Disc && period > 1 && count > period) count -= count % period;
        // Overrides both the crowding and the repeats, though AddIfFree may still leave out spots
        // that collide.
        if (_motif.Count > 0) count = std::min(_motif.Count, MaxSide * MaxSide);
        for (const Spot& spot : Spaced(path, length, count, closed, band))
            AddIfFree(spot);
    }

    void MakeRings(float radius, int bands, float direction) {
        for (int band = 0; band < std::min(bands, MaxSide); ++band) {
            // Half of each band's pitch lies between their middles: pitches of 1 and 2 put circles
            // 1.5 apart.
            if (band > 0) radius += direction * BandSpread(_motif.Shape) * (PitchOf(band - 1).y + PitchOf(band).y) / 2;
            // Too small for a ring, so one spot in the middle ends the pattern, unless an earlier
            // band already covers it. This is how a disc stops before MaxSide bands.
            if (radius < PitchOf(band).y * 0.55f) return AddIfFree({.Band = band});
            Follow(OutlineOf(_motif.Shape, radius, _motif.Arc), _motif.Arc >= 360, band);
        }
    }

    void MakeLanes(const Path& path) {
        const int lanes = Math::Clamp(_motif.Bands, 1, MaxSide);
        // Starts at minus half the total width, to centre the lanes on the path: widths of 1 and 2
        // start at -1.5 and put the lanes at -1 and 0.5.
        float offset = 0;
        for (int lane = 0; lane < lanes; ++lane)
            offset -= PitchOf(lane).y / 2;
        for (int lane = 0; lane < lanes; ++lane) {
            Follow(Shifted(path, offset + PitchOf(lane).y / 2), false, lane);
            offset += PitchOf(lane).y;
        }
    }

    /// Bands run from the outline inwards.
    void FillFigure(float radius) {
        const Path outline = OutlineOf(_motif.Shape, radius);
        // One pitch serves the whole grid, since a spot's band is known only from its depth.
        const Vec2 pitch = PitchOf(0);
        const Vec2Int reach = glm::min(Vec2Int(radius / pitch) + 1, MaxSide);
        for (int row = -reach.y; row <= reach.y; ++row) {
            for (int column = -reach.x; column <= reach.x; ++column) {
                const Vec2 position = Vec2(column, row) * pitch;
                // The 0.2 admits spots up to a fifth of a pitch outside the outline. A spot 1.9
                // pitches deep gets 2.1, so band 2.
                const float depth = DepthInside(outline, position) / pitch.x + 0.2f;
                if (depth >= 0) _spots.push_back({position, 0, int(depth), std::abs(column + row)});
            }
        }
    }

    void MakeGrid(Vec2Int size, int layer) {
        size = glm::min(size, MaxSide);
        // Centred on the origin: four columns stand at -1.5, -0.5, 0.5 and 1.5 pitches.
        for (int row = 0; row < size.y; ++row)
            for (int column = 0; column < size.x; ++column)
                _spots.push_back({(Vec2(column, row) - Vec2(size - 1) / 2.0f) * PitchOf(0), 0, row, column, layer});
    }

    void MakePyramid(Vec2Int base) {
        // Each layer loses one row and one column but keeps at least one: 4 by 2 is followed by 3
        // by 1, 2 by 1 and 1 by 1. A smaller count leaves the top flat.
        const int layers = std::min(_motif.Count > 0 ? _motif.Count : MaxSide, std::max(base.x, base.y));
        for (int layer = 0; layer < layers; ++layer)
            MakeGrid(glm::max(base - layer, 1), layer);
    }

    /// The letter "a" is band 0, "b" band 1 and so on; anything else is left empty.
    void MakePicture() {
        const std::vector<std::string>& rows = _motif.Picture;
        // The longest row sets the width, and shorter ones stay empty at their right. The first
        // row is the far one, hence the flipped sign below.
        const Vec2 middle = Vec2(std::ranges::max(rows, {}, &std::string::size).size() - 1, rows.size() - 1) / 2.0f;
        for (size_t row = 0; row < rows.size(); ++row)
            for (size_t column = 0; column < rows[row].size(); ++column)
                if (const char letter = rows[row][column]; letter >= 'a' && letter <= 'z')
                    _spots.push_back(
                        {(Vec2(column, row) - middle) * Vec2(1, -1) * PitchOf(0), 0, letter - 'a', int(column)});
    }

    void SetProgress() {
        // Starting the index at 1 avoids dividing zero by zero for a single spot.
        int lastBand = 0, lastIndex = 1;
        for (const Spot& spot : _spots) {
            lastBand = std::max(lastBand, spot.Band);
            lastIndex = std::max(lastIndex, spot.Index);
        }
        for (Spot& spot : _spots)
            spot.Progress = lastBand > 0 ? float(spot.Band) / float(lastBand) : float(spot.Index) / float(lastIndex);
    }

    const Motif& _motif;
    const FootprintOfBand& _footprintOf;
    std::vector<Spot> _spots;
    std::vector<Footprint> _taken;
};

} // namespace

std::vector<Spot> SpotsOf(const Motif& motif, const FootprintOfBand& footprintOf) {
    return PatternMaker(motif, footprintOf).Make();
}

} // namespace pitfold
