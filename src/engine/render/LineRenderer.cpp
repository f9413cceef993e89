/*
 * Turns a list of points into a flat ribbon that faces the camera. The setters store points and
 * report that the bounds changed; `MeshFor` later takes the points into world space and makes two
 * vertices for each. It does so again only when something that shapes the ribbon has changed, the
 * camera's position included.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Camera.h"

namespace pitfold {

REGISTER_TYPE(LineRenderer);

LineRenderer::LineRenderer() {
    CastShadows = false;
}

void LineRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("points", _points);
    fields("worldSpace", WorldSpace);
    fields("startWidth", StartWidth);
    fields("endWidth", EndWidth);
    fields("startColor", StartColor);
    fields("endColor", EndColor);
}

void LineRenderer::SetPoints(std::vector<Vec3> points) {
    _points = std::move(points);
    BoundsChanged();
}

void LineRenderer::SetPointCount(int count) {
    // A negative count empties the line.
    _points.resize(size_t(std::max(0, count)));
    BoundsChanged();
}

void LineRenderer::SetPoint(int index, Vec3 point) {
    // A point that is not finite is dropped as well, since it would spoil the bounds.
    if (index < 0 || index >= int(_points.size()) || !Math::IsFinite(point)) return;
    _points[index] = point;
    BoundsChanged();
}

Bounds LineRenderer::LocalBounds() const {
    if (_points.empty()) return {};
    // Starting at the first point keeps the origin out of the bounds of a line far from it.
    Bounds bounds{_points.front()};
    for (Vec3 point : _points)
        bounds.Encapsulate(point);
    bounds.Extents += std::max(StartWidth, EndWidth) / 2;
    return bounds;
}

Bounds LineRenderer::WorldBounds() const {
    return WorldSpace ? LocalBounds() : Renderer::WorldBounds();
}

const Mesh* LineRenderer::MeshFor(const Camera& camera) {
    // One point has no direction, and `last` must be above zero for the division that gives `t`.
    if (_points.size() < 2) return nullptr;
    const auto pointAt = [&](size_t i) { return WorldSpace ? _points[i] : GetNode()->ToWorldPoint(_points[i]); };
    const size_t last = _points.size() - 1;
    // Whatever shapes the ribbon must be in this list; a new input left out of it would not bring
    // about a rebuild.
    std::vector<Vec3> inputs{camera.GetNode()->Position(),
                             {StartWidth, EndWidth, 0},
                             {StartColor.r, StartColor.g, StartColor.b},
                             {EndColor.r, EndColor.g, EndColor.b},
                             {StartColor.a, EndColor.a, 0}};
    for (size_t i = 0; i <= last; ++i)
        inputs.push_back(pointAt(i));
    if (inputs == _madeFrom) return &_ribbon;
    _madeFrom = std::move(inputs);
    MeshData ribbon;
    for (uint32_t i = 0; i <= last; ++i) {
        const float t = float(i) / float(last);
        // The direction runs from the point before to the point after, which evens out the bends;
        // an end point stands in for its lacking neighbour.
        const Vec3 way = pointAt(std::min<size_t>(i + 1, last)) - pointAt(i > 0 ? i - 1 : 0);
        const Vec3 toEye = Math::Normalized(camera.GetNode()->Position() - pointAt(i));
        // Half the width goes to each side: widths of 0.2 and 0.4 give 0.15 at the middle of the
        // line.
        const Vec3 across = Math::Normalized(glm::cross(toEye, way)) * Math::Lerp(StartWidth, EndWidth, t) / 2.0f;
        const Color32 color = Color32::From(Math::Lerp(StartColor, EndColor, t));
        ribbon.Vertices.push_back({pointAt(i) - across, toEye, {t, 0}, color});
        ribbon.Vertices.push_back({pointAt(i) + across, toEye, {t, 1}, color});
        // Two triangles join this pair of vertices to the next: for `i` of 1 they are 2, 4, 5 and
        // 2, 5, 3.
        if (i < last)
            for (uint32_t corner : {0, 2, 3, 0, 3, 1})
                ribbon.Indices.push_back(2 * i + corner);
    }
    _ribbon.SetData(std::move(ribbon));
    return &_ribbon;
}

Material& LineRenderer::DefaultMaterial() const {
    static Material material = FromJson<Material>(Json::Parse(R"({"lit": false, "blend": "Alpha", "twoSided": true})"));
    return material;
}

} // namespace pitfold
