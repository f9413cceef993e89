/*
 * Builds made-up player and team entries as functions of their ids: the id seeds a random
 * generator, and names, levels and pictures are drawn from it, so the same id gives the same entry
 * on each call. Country and world lists run one maker, for players or for teams, over a range of
 * indexes, while a lookup by id rebuilds the entry instead of searching for it. The draws of an
 * entry share one generator, so adding, removing or moving one changes what existing ids look
 * like.
 */
#include "server/Samples.h"

#include "core/io/Digest.h"
#include "core/math/Random.h"
#include "core/text/Text.h"

namespace pitfold::server::Samples {
namespace {

constexpr int PerCountry = 30;
/// The first few of each country outscore everybody else, so the world's board needs only them.
constexpr int LeadersPerCountry = 10;
// The floor of the leaders' draw and also the upper bound of everybody else's, which keeps the two
// ranges apart.
constexpr int LowestLeaderLevel = 22;
constexpr int HighestLevel = 140;
constexpr int AvatarCount = 4;
constexpr int EmblemCount = 39;
constexpr int SmallestTeam = 20;
constexpr int LargestTeam = 30;

constexpr std::array Countries = {"US", "GB", "FR", "DE", "BR", "JP", "IN", "CA"};
constexpr std::array Moods = {"Merry", "Snacky", "Zippy", "Cosy",  "Lucky",  "Dizzy", "Sunny", "Nimble",
                              "Jolly", "Mighty", "Tiny",  "Brave", "Sleepy", "Fuzzy", "Swift", "Minty"};
constexpr std::array Critters = {"Mole",  "Otter", "Panda",  "Gecko", "Badger", "Puffin", "Koala",  "Llama",
                                 "Robin", "Yak",   "Wombat", "Lemur", "Newt",   "Bison",  "Ferret", "Toucan"};

SeededRandom GeneratorFor(const std::string& id) {
    // Seven hex digits come to at most 268435455, which fits an int; with eight, std::stoi could
    // throw.
    return SeededRandom(std::stoi(Digest::Sha256Hex(id).substr(0, 7), nullptr, 16));
}

template <size_t Count>
const char* Pick(const std::array<const char*, Count>& words, SeededRandom& random) {
    return words[size_t(random.Next(int(Count)))];
}

// Squaring a leader's share crowds the levels toward the low end: a share of 0.5 gives 22 +
// int(0.25 * 118) = 51, where a plain share would give 81.
int DrawLevel(int index, SeededRandom& random) {
    if (index >= LeadersPerCountry) return random.Next(1, LowestLeaderLevel);
    const double share = random.NextDouble();
    return LowestLeaderLevel + int(share * share * (HighestLevel - LowestLeaderLevel));
}

Json Player(const std::string& country, int index) {
    const std::string id = fmt::format("SAMPLE-{}-{}", country, index);
    SeededRandom random = GeneratorFor(id);
    const int level = DrawLevel(index, random);
    // Drawn in a statement of its own, since the operands of + have no fixed order of evaluation
    // and a swap would change the name.
    const std::string mood = Pick(Moods, random);
    return Json::Object({
        {"id", id},
        {"name", mood + Pick(Critters, random)},
        {"country", country},
        {"avatarPicture", fmt::format("ap_0{}", random.Next(AvatarCount))},
        {"avatarFrame", fmt::format("af_0{}", random.Next(AvatarCount))},
        {"hasSeasonPass", false},
        {"firstTryWin", random.Next(level / 2, level)},
        {"score", level},
    });
}

// The score is a level times 20 plus a draw below 20, so no team reaches the next level's scores:
// level 21 ends at 439 and level 22 starts at 440.
Json Team(const std::string& country, int index) {
    const std::string id = fmt::format("SAMPLE-TEAM-{}-{}", country, index);
    SeededRandom random = GeneratorFor(id);
    const int members = random.Next(SmallestTeam, LargestTeam + 1);
    const std::string mood = Pick(Moods, random);
    return Json::Object({
        {"id", "group_" + id},
        {"groupId", id},
        {"groupName", fmt::format("{} {}s", mood, Pick(Critters, random))},
        {"logoId", fmt::format("b_{:05}", random.Next(EmblemCount))},
        {"country", country},
        {"isClosed", true},
        {"memberCount", members},
        {"score", DrawLevel(index, random) * SmallestTeam + random.Next(SmallestTeam)},
    });
}

using Maker = Json (*)(const std::string& country, int index);

void AddFirst(std::vector<Json>& entries, Maker make, const std::string& country, int count) {
    for (int index = 0; index < count; ++index)
        entries.push_back(make(country, index));
}

std::vector<Json> OfCountry(Maker make, const std::string& country) {
    std::vector<Json> entries;
    AddFirst(entries, make, country, PerCountry);
    return entries;
}

std::vector<Json> OfWorld(Maker make, const std::string& viewerCountry) {
    // The set drops a viewer's country that is listed already: 80 entries then, 90 for a viewer
    // from elsewhere.
    std::set<std::string> countries(Countries.begin(), Countries.end());
    countries.insert(viewerCountry);
    std::vector<Json> entries;
    for (const std::string& country : countries)
        AddFirst(entries, make, country, LeadersPerCountry);
    return entries;
}

} // namespace

std::vector<Json> PlayersOf(const std::string& country) {
    return OfCountry(Player, country);
}

std::vector<Json> TeamsOf(const std::string& country) {
    return OfCountry(Team, country);
}

std::vector<Json> WorldPlayers(const std::string& viewerCountry) {
    return OfWorld(Player, viewerCountry);
}

std::vector<Json> WorldTeams(const std::string& viewerCountry) {
    return OfWorld(Team, viewerCountry);
}

Json FindPlayer(const std::string& id) {
    const std::vector<std::string> pieces = Text::Split(id, '-');
    // "SAMPLE-US-3" has three pieces, while a sample team's "SAMPLE-TEAM-US-3" has four and gives
    // null.
    if (pieces.size() != 3 || pieces[0] != "SAMPLE") return {};
    // Text that is no number becomes -1 and fails the range check below, as index 30 does.
    const int index = Text::ParseInt(pieces[2]).value_or(-1);
    return index >= 0 && index < PerCountry ? Player(pieces[1], index) : Json();
}

Json InventPlayer(const std::string& id, const std::string& country, int level) {
    SeededRandom random = GeneratorFor(id);
    const std::string mood = Pick(Moods, random);
    return Json::Object({
        {"name", mood + Pick(Critters, random)},
        {"country", country},
        {"avatarPicture", fmt::format("ap_0{}", random.Next(AvatarCount))},
        {"avatarFrame", fmt::format("af_0{}", random.Next(AvatarCount))},
        {"score", std::max(level - 1, 0)},
    });
}

Json InventTeam(int index) {
    SeededRandom random = GeneratorFor(fmt::format("STORED-TEAM-{}", index));
    const std::string mood = Pick(Moods, random);
    return Json::Object({
        {"groupName", fmt::format("{} {}s", mood, Pick(Critters, random))},
        {"groupDescription", "Friendly players, all welcome. Ask for lives any time!"},
        {"country", Countries[size_t(index) % Countries.size()]},
    });
}

Json Best(std::vector<Json> entries, size_t limit) {
    // Equal scores are ordered by id, also descending, so the ranking does not depend on the order
    // of the input.
    std::ranges::sort(entries, std::greater(),
                      [](const Json& entry) { return std::pair(entry["score"].AsInt(), entry["id"].AsString()); });
    entries.resize(std::min(entries.size(), limit));
    return Json::Array(std::move(entries));
}

} // namespace pitfold::server::Samples
