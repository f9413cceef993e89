#pragma once

namespace pitfold {

/// How long a window's loop waits from the start of one frame to the start of the next: a refresh of the screen while
/// anything may move, and the slow rate of a minimised window while the game stands still (`FrameLoop::IsStill`, say)
/// and its picture has not changed for a moment. A frame that is drawn, or the game's moving again, ends the rest at
/// once; the loop's wait ends early when the player acts.
class FramePace {
public:
    static constexpr double FrameSeconds = 1.0 / 60;
    static constexpr double RestingSeconds = 0.1;
    /// A fifth of a second of still pictures: a frame kept in the middle of a slow motion is no rest.
    static constexpr int SettlingFrames = 12;

    /// After each frame: whether the screen showed its picture already, so that it was not drawn, and whether the game
    /// stands still.
    void Count(bool kept, bool still);
    bool Rests() const;
    /// From the start of the frame just run to that of the next.
    double Seconds() const { return Rests() ? RestingSeconds : FrameSeconds; }

private:
    int _keptInARow = 0;
    bool _still = false;
};

} // namespace pitfold
