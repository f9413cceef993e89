#pragma once

#include <array>

#include "game/levelplay/magnet/HoleMagnetModel.h"

namespace pitfold {

struct MagnetInputModel {
    Vec3 CenterPosition;
    Vec3 Velocity;
    float AttractionSpeed = 0;
    float MinWorldSize = 0;
};

struct MagnetOutputModel {
    Vec3 NewVelocity;
    /// An acceleration.
    Vec3 Force;
};

/// The improved magnet's pull on one item. It holds plain values only, so that workers can share it.
class HoleMagnetJob {
public:
    static constexpr int CurveSampleCount = 64;

    explicit HoleMagnetJob(const HoleMagnetModel& model);

    MagnetOutputModel Execute(const MagnetInputModel& item) const;

    Vec3 HolePosition;
    Vec3 HoleVelocity;
    float AttractionDistanceSquared = 1;

private:
    using Samples = std::array<float, CurveSampleCount>;

    static float SampleCurve(const Samples& samples, float closeness);
    float VerticalForce(const MagnetInputModel& item, float closeness) const;

    HoleMagnetModel _model;
    Samples _sampledYCurve{};
    Samples _sampledXZMaxSpeedCurve{};
    float _yCurveLastValue = 0;
};

} // namespace pitfold
