#pragma once

#include "engine/anim/Polyline.h"
#include "engine/scene/Component.h"

namespace pitfold {

/// A smooth path through points in its node's space. In content: `{"points": [...], "closed": true}`.
class Spline : public Component {
public:
    void Describe(Fields& fields) override;
    void OnAfterRead() override { Rebuild(); }

    const std::vector<Vec3>& Points() const { return _points; }
    void SetPoints(std::vector<Vec3> points);
    bool IsClosed() const { return _closed; }
    void SetClosed(bool closed);

    /// These are in world space; `percent` is the fraction of the length, from 0 to 1.
    Vec3 PositionAt(float percent) const;
    Vec3 DirectionAt(float percent) const;
    float Project(Vec3 point) const;
    float Length() const;
    /// In the node's space.
    const Polyline& Line() const { return _line; }

    Event<> Changed;

private:
    void Rebuild();

    std::vector<Vec3> _points;
    bool _closed = false;
    Polyline _line;
};

} // namespace pitfold
