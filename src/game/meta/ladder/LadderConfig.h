#pragma once

#include "game/config/HeldReward.h"

namespace pitfold {

/// One step of a ladder: how many items it asks for, counted from the step before, and what it pays.
struct LadderStepData {
    int numberOfItemsToGet = 0;
    HeldReward rewardInfos;

    void Describe(Fields& fields);
};

struct LadderData {
    std::vector<LadderStepData> ladderSteps;

    void Describe(Fields& fields);
};

/// The two ladders of a week: the early one from Monday, and the late one that runs into the next week.
struct LadderConfig {
    static constexpr int EarlyWeekLadder = 1;
    static constexpr int LateWeekLadder = 2;

    LadderData ladder4Days;
    LadderData ladder3Days;

    void Describe(Fields& fields);
    const LadderData& SelectLadderData(int ladderIndex) const {
        return ladderIndex == EarlyWeekLadder ? ladder4Days : ladder3Days;
    }

    /// The remote text comes with its escapes doubled; they are undone before it is read. Throws on a text that gives
    /// no ladder or a ladder without steps, since there would be nothing to climb.
    static LadderConfig Parse(const std::string& text);
    /// Backslash escapes become what they stand for, as a regular expression would read them.
    static std::string Unescape(std::string_view text);
};

} // namespace pitfold
