#include <gmock/gmock.h>

#include "core/data/CanonicalJson.h"
#include "core/data/CountLimits.h"
#include "core/io/Files.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "server/Database.h"
#include "support/DrivenGame.h"
#include "support/HostileValues.h"

namespace pitfold {
namespace {

namespace fs = std::filesystem;

/// A level-41 player, whose saved files or whose states on the services are then made hostile.
class HostileValues : public EngineTest, public testing::WithParamInterface<HostileValue> {
protected:
    static constexpr int Level = 41;
    static constexpr auto LaunchLimit = std::chrono::seconds(61);

    HostileValues() {
        DrivenGame game(DataFolder());
        game.Do("skip 39");
        game.Do("advance 1");
        game.Do("wait 5");
        before = game.State();
    }

    fs::path PlayerFolder() const {
        const std::vector<fs::path> folders = Files::ListFolders(DataFolder() / "Tarvo" / "SaveGame");
        return folders.size() == 1 ? folders.front() : fs::path();
    }
    fs::path Services() const { return DataFolder() / "services"; }

    /// Every state that the services hold of the player.
    std::vector<Json> Stored() const {
        server::Database db(Services());
        std::vector<Json> states;
        db.Transaction([&] {
            for (const Json& row : db.Rows("SELECT key, document FROM states"))
                states.push_back(
                    Json::Object({{"key", row["key"]}, {"document", Json::Parse(row["document"].AsString())}}));
        });
        return states;
    }

    /// Where the hostile value lies in `json`, as paths. A number that a 32-bit field can hold may be a fair value of
    /// one (a seed, an index, "none"), and counts only in the player's counters, which are checked on their own.
    std::vector<std::string> Holding(const Json& json, const std::string& path = {}) const {
        const HostileValue& value = GetParam();
        std::vector<std::string> found;
        if (value.Fair) return found;
        const bool fairIn32Bits =
            value.Number.IsInteger() && value.Number.AsInt64() >= INT32_MIN && value.Number.AsInt64() <= INT32_MAX;
        if (json.IsNumber() && !value.Number.IsNull() && !fairIn32Bits && json == value.Number) found.push_back(path);
        if (json.IsString() && !value.Text.empty() && json.AsString().size() >= value.Text.size())
            found.push_back(path);
        if (json.IsArray() && value.NestingDepth > 0) {
            int depth = 0;
            for (const Json* inner = &json; inner->IsArray() && inner->Size() == 1; inner = &(*inner)[0])
                ++depth;
            if (depth >= value.NestingDepth / 2) found.push_back(path);
        }
        const auto add = [&](const Json& inner, const std::string& step) {
            for (std::string& place : Holding(inner, path + step))
                found.push_back(std::move(place));
        };
        if (json.IsArray())
            for (size_t i = 0; i < json.Size(); ++i)
                add(json[i], fmt::format("[{}]", i));
        if (json.IsObject())
            for (const JsonMember& member : json.Members())
                add(member.Value, "." + member.Name);
        return found;
    }

    /// Launches, and checks that the player is home in time with the level and coins of before, and plays on: the
    /// level won then is still won after a restart. `fromFiles`: the hostile values were in the device's files, and
    /// must not have reached the services.
    void ExpectThePlayerGoesOn(bool fromFiles) {
        const auto start = std::chrono::steady_clock::now();
        DrivenGame game(DataFolder());
        game.Do("until home 120");
        EXPECT_LT(std::chrono::steady_clock::now() - start, LaunchLimit);
        // Read before any popup is answered: a feature whose damaged state started afresh may rightly offer its
        // first gift again, and taking it is no loss.
        const Json after = game.Do("state");
        EXPECT_EQ(after["level"], before["level"]);
        EXPECT_EQ(after["coins"], before["coins"]);
        EXPECT_EQ(game.Do("advance 1")["level"], Level + 1);
        game.Do("wait 5");
        const Json won = game.State();
        game.Quit();
        {
            DrivenGame again(DataFolder());
            again.Do("until home 120");
            const Json restarted = again.State();
            EXPECT_EQ(restarted["level"], Level + 1) << "the level won is kept";
            EXPECT_EQ(restarted["coins"], won["coins"]) << "the coins won are kept";
            again.Quit();
        }

        for (const Json& state : Stored()) {
            if (fromFiles)
                EXPECT_THAT(Holding(state["document"], state["key"].AsString()), testing::IsEmpty())
                    << "spread to the services";
            if (state["key"] != "Main") continue;
            EXPECT_EQ(state["document"]["Score"], Level) << "the services have the player's level";
            for (const char* counter : {"Coins", "Lives", "Stars", "WonLevels"}) {
                EXPECT_GE(state["document"][counter].AsDouble(), 0) << counter;
                EXPECT_LE(state["document"][counter].AsDouble(), CountLimits::MaxCount) << counter;
            }
        }
    }

    Json before;
};

class HostileFiles : public HostileValues {};
class HostileStoredStates : public HostileValues {};

TEST_P(HostileFiles, InEverySavedFileKindCostThePlayerNothing) {
    ASSERT_EQ(before["level"], Level);
    const fs::path folder = PlayerFolder();
    ASSERT_FALSE(folder.empty());
    Poisoner poison(GetParam());
    // Every kind that the game saves, whether this player has a file of it yet or not.
    const auto serializer = PfdSaveGame::CreateSerializer();
    size_t kinds = 0;
    for (const StateType& type : PfdSaveGame::AllStateTypes()) {
        const fs::path file = folder / (type.Name() + ".save");
        const std::optional<std::string> saved = Files::TryRead(file);
        const Json state = saved ? Json::Parse(*saved) : serializer->Snapshot(*type.Create(), false);
        Files::Write(file, poison(state).Dump());
        ++kinds;
    }
    ASSERT_GT(kinds, 30u);
    ExpectThePlayerGoesOn(true);
}

TEST_P(HostileStoredStates, InEveryStateOnTheServicesCostThePlayerNothing) {
    ASSERT_EQ(before["level"], Level);
    Poisoner poison(GetParam());
    const std::vector<Json> states = Stored();
    ASSERT_GT(states.size(), 10u);
    {
        // As an operator's rewrite or a bad migration would leave them, past every check of the services.
        server::Database db(Services());
        db.Transaction([&] {
            for (const Json& state : states) {
                const Json document = poison(state["document"]);
                db.Run("UPDATE states SET document = ?, hash = ? WHERE key = ?",
                       {document.Dump(), JTokenExtensions::GetCanonicalHash(document), state["key"]});
            }
            db.Run("UPDATE players SET admin_revision = admin_revision + 1");
        });
    }
    ExpectThePlayerGoesOn(false);
}

const auto NameOf = [](const auto& info) { return std::string(info.param.Name); };
INSTANTIATE_TEST_SUITE_P(FaultJourney, HostileFiles, testing::ValuesIn(AllHostileValues()), NameOf);
INSTANTIATE_TEST_SUITE_P(FaultJourney, HostileStoredStates, testing::ValuesIn(AllHostileValues()), NameOf);

} // namespace
} // namespace pitfold
