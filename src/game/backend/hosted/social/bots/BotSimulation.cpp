/*
 * Ties a bot's configuration to its JSON keys, and reads a finished history either up to a given
 * minute or as text with totals.
 */
#include "game/backend/hosted/social/bots/BotSimulation.h"

#include "core/text/Text.h"

namespace pitfold {

void BotParticipantConfig::Describe(Fields& fields) {
    fields("BotID", BotID);
    fields("InitialPoints", InitialPoints);
    fields("SessionAtStart", SessionAtStart);
    fields("SessionAtEnd", SessionAtEnd);
}

// A binary search, so Matches must be sorted by minute. Matches at the minute itself are included:
// for 5, 10, 10, 15 and minute 10 it returns the first three.
std::vector<BotMatchResult> BotProgression::GetMatchesUpToMinute(int minute) const {
    return {Matches.begin(), std::ranges::upper_bound(Matches, minute, {}, &BotMatchResult::Minute)};
}

std::string BotProgression::ToString() const {
    std::string text = Text::Format("BotID: {0}\nSession Start Minutes: [{1}]\nMatch Results:\n", BotId,
                                    Text::Join(", ", SessionStartMinutes));
    for (const BotMatchResult& match : Matches)
        text += Text::Format("Minute of Match: {0}, Result: {1}\n", match.Minute,
                             match.IsWin ? "<color=green>Win</color>" : "<color=red>Lose</color>");
    const auto wins = std::ranges::count(Matches, true, &BotMatchResult::IsWin);
    // Avoids dividing by zero when there are no matches. 3 wins in 8 matches give 37.50.
    const double winRate = Matches.empty() ? 0 : 100.0 * double(wins) / double(Matches.size());
    return text + Text::Format("Total Matches: {0} | Wins: {1} | Win Rate: {2:0.00}%", Matches.size(), wins, winRate);
}

} // namespace pitfold
