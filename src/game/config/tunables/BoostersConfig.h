#pragma once

namespace pitfold {

class Fields;

/// The boosters' remote tunables, in seconds or experience points.
struct BoostersConfig {
    int ChronoTimeHome = 30;
    int ChronoTimeWinStreak = 10;
    int LightningXpHome = 30;
    int LightningXpWinStreak = 10;
    int CompassDuration = 15;
    int EnlargeDuration = 10;
    int MagnetDuration = 10;
    int TimeFreezeDuration = 10;

    void Describe(Fields& fields);
};

} // namespace pitfold
