/*
 * Computes one item's new velocity and acceleration from its own motion and the hole's. The
 * constructor turns the curves into tables, so Execute only reads and several threads can share
 * one job. The hole's position and velocity and the squared distance must be set before a round of
 * calls and stay unchanged during it.
 */
#include "game/levelplay/magnet/HoleMagnetJob.h"

namespace pitfold {

HoleMagnetJob::HoleMagnetJob(const HoleMagnetModel& model) : _model(model) {
    for (int i = 0; i < CurveSampleCount; ++i) {
        // Divides by 63, not 64, so that the last sample falls exactly on 1.
        const float closeness = float(i) / (CurveSampleCount - 1);
        _sampledYCurve[i] = model.AttractionYCurve.Evaluate(closeness);
        _sampledXZMaxSpeedCurve[i] = model.AttractionXZMaxSpeedCurve.Evaluate(closeness);
    }
    if (!model.AttractionYCurve.IsEmpty()) _yCurveLastValue = model.AttractionYCurve.Keys().back().Value;
}

float HoleMagnetJob::SampleCurve(const Samples& samples, float closeness) {
    // A closeness of 0.5 gives place 31.5, half way between samples 31 and 32. At 1 the place is
    // 63, and the std::min below keeps the second index inside the table.
    const float place = Math::Clamp01(closeness) * (CurveSampleCount - 1);
    const int before = int(place);
    return Math::Lerp(samples[before], samples[std::min(before + 1, CurveSampleCount - 1)], place - float(before));
}

MagnetOutputModel HoleMagnetJob::Execute(const MagnetInputModel& item) const {
    const Vec3 toHole = Math::Flat(HolePosition - item.CenterPosition);
    const Vec3 holeVelocity = Math::Flat(HoleVelocity);
    const float squaredSpeed = Math::SquaredLength(Math::Flat(item.Velocity));
    const bool isMoving = squaredSpeed > std::numeric_limits<float>::epsilon();
    // An item at rest would divide by zero; it aims at where the hole is now.
    const float secondsToHole = isMoving ? std::sqrt(Math::SquaredLength(toHole) / squaredSpeed) : 0;

    // Aims at where the hole will be on arrival: an item 2 units away at speed 4 needs 0.5 s, so
    // with a factor of 1 a hole moving at 3 is led by 1.5 units.
    const Vec3 toAim = toHole + holeVelocity * secondsToHole * _model.HolePredictionFactor;
    // Uses squared distances, so half way out the closeness is 1 - 0.25 = 0.75.
    const float closeness = 1 - Math::Clamp01(Math::SquaredLength(toAim) / AttractionDistanceSquared);
    const float speedLimit = SampleCurve(_sampledXZMaxSpeedCurve, closeness) * _model.AttractionXZMaxSpeedFactor;
    // Only the speed relative to the hole is limited, so items keep up with a fast hole. The
    // item's vertical speed is put back unchanged below.
    const Vec3 relative = Math::ClampLength(Math::Flat(item.Velocity) - holeVelocity, speedLimit);

    return {.NewVelocity = holeVelocity + relative + Math::Up * item.Velocity.y,
            .Force = Math::Normalized(toAim) * item.AttractionSpeed + Math::Up * VerticalForce(item, closeness)};
}

float HoleMagnetJob::VerticalForce(const MagnetInputModel& item, float closeness) const {
    if (item.CenterPosition.y <= _yCurveLastValue) return 0;
    const float size = std::max(item.MinWorldSize, _model.ItemMinDimension);
    const float height = _model.ItemRadiusToTargetYFactor * SampleCurve(_sampledYCurve, closeness) * size;
    // Pulls like a spring towards the target height. With both force settings at 10, anything more
    // than 1 unit off gets the full 10.
    const float force = _model.AttractionYForce * (height - item.CenterPosition.y);
    return Math::Clamp(force, -_model.MaxAttractionYForce, _model.MaxAttractionYForce);
}

} // namespace pitfold
