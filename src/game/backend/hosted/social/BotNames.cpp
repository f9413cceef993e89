/*
 * Builds readable names out of word lists, so that a plain number is enough to name an opponent or
 * a team. Each public function ends in GetName or GroupName, which check the index and turn it
 * into a pattern and a position in the lists. The random variants draw that index, while the
 * deterministic ones derive it from a seed, so the same seed gives the same name again.
 */
#include "game/backend/hosted/social/BotNames.h"

#include "core/math/Random.h"
#include "core/text/Text.h"
#include "engine/assets/Assets.h"

namespace pitfold {
namespace {

constexpr int NicknameCount = 13088;
constexpr int TeamNameCount = 375;

/// Any number picks a word. The lists' lengths share no factor, so one number runs through every pairing.
const std::string& Word(const char* list, int number) {
    // Read once, on the first call, and kept for the rest of the run.
    static const Json lists = Assets::ReadJson("config/bot_names");
    const std::vector<Json>& words = lists[list].Items();
    // The modulo wraps large numbers round the list. An empty list is divided by 1 instead of 0,
    // and at() then throws.
    return words.at(size_t(number) % std::max<size_t>(words.size(), 1)).AsString();
}

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) throw std::out_of_range(fmt::format("There is no name {}.", index));
}

} // namespace

// The remainder picks the pattern and the quotient the words, so neighbouring indexes differ in
// style. Index 5 gives remainder 1 and n = 1: the second first name followed by 11. An index out
// of range throws.
std::string BotNames::GetName(int index) {
    CheckIndex(index, NicknameCount);
    enum Style { MoodAndThing, NameAndNumber, MoodAndName, NameAndThing, StyleCount };
    constexpr int TwoDigitNumbers = 89;
    constexpr int FirstTwoDigitNumber = 10;

    const int n = index / StyleCount;
    switch (index % StyleCount) {
    case MoodAndThing: return Word("moods", n) + Word("things", n);
    // The number runs from 10 to 98, so it always has two digits.
    case NameAndNumber: return Word("firstNames", n) + std::to_string(FirstTwoDigitNumber + n % TwoDigitNumbers);
    case MoodAndName: return Word("moods", n) + " " + Word("firstNames", n);
    default: return Text::ToLower(Word("firstNames", n) + "_" + Word("things", n));
    }
}

std::string BotNames::GetRandomName() {
    return GetName(Random::Range(0, NicknameCount));
}

std::string BotNames::GetDeterministicName(int seed) {
    return GetName(SeededRandom(seed).Next(NicknameCount));
}

// Even indexes start with a mood and odd ones with a thing; the same index picks both words.
std::string GroupDBEntryNames::GroupName(int index) {
    CheckIndex(index, TeamNameCount);
    return Word(index % 2 == 0 ? "moods" : "things", index) + " " + Word("teams", index);
}

std::string GroupDBEntryNames::GetRandomName() {
    return GroupName(Random::Range(0, TeamNameCount));
}

std::string GroupDBEntryNames::GetDeterministicName(int seed) {
    return GroupName(SeededRandom(seed).Next(TeamNameCount));
}

std::string GroupDBEntryNames::GetRandomDescription() {
    return {};
}

} // namespace pitfold
