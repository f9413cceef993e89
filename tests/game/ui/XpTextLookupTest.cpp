#include <gmock/gmock.h>

#include "core/Environment.h"
#include "core/io/Files.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Sprite.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/ui/widgets/rewards/XpTextLookupModel.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

constexpr std::string_view MissWarning = "not found, using unbaked fallback";

/// Every experience value that one swallow or one bonus gives, with where it comes from.
std::map<int, std::string> ValuesThatPlayGives() {
    for (const Files::Path& bundle : Files::ListFolders(Environment::ShareFolder() / "content/bundles"))
        Assets::MountFolder(bundle);
    std::map<int, std::string> given;
    for (const std::string& key : Assets::KeysUnder("items/")) {
        const auto definition = Assets::Load<FallingItemDefinition>(key);
        if (definition->Xp > 0) given.emplace(definition->Xp, key);
        const Json item = Assets::ReadJson(key);
        if (item["DiceBoosterParameters"].Contains("xp"))
            given.emplace(item["DiceBoosterParameters"]["xp"].AsInt(), key + "'s dice");
    }
    const Json boosters = Assets::ReadJson("config/remote/BOOSTERS_CONFIG");
    for (const char* lightning : {"LightningXpHome", "LightningXpWinStreak"})
        given.emplace(boosters[lightning].AsInt(), lightning);

    // The super hole multiplies each swallow's.
    const float multiplier = Assets::ReadJson("config/remote/SBH_CONFIG")["GrowthValueMultiplier"].AsFloat();
    std::map<int, std::string> multiplied;
    for (const auto& [value, from] : given)
        multiplied.emplace(int(std::lround(float(value) * multiplier)), from + " in the super hole");
    given.merge(multiplied);
    return given;
}

class XpTextLookupTest : public EngineTest {};

TEST_F(XpTextLookupTest, EveryExperienceValueThatPlayGivesHasItsPicture) {
    const std::map<int, std::string> given = ValuesThatPlayGives();
    ASSERT_GE(given.size(), 6u);
    const auto lookup = Assets::Load<XpTextLookupModel>("config/XpTextLookup");
    for (const auto& [value, from] : given) {
        AssetRef<Sprite> picture;
        EXPECT_TRUE(lookup->GetSprite(value, picture)) << value << " from " << from;
        EXPECT_TRUE(picture) << value;
    }
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST(XpTextJourney, LevelsPlayedThroughLogNoMissingPicture) {
    const TempFolder data;
    {
        DrivenGame game(data.Path());
        game.Do("advance 6");
        game.Quit();
    }
    const std::string log = Files::Read(data.Path() / "pitfold.log");
    ASSERT_THAT(log, testing::HasSubstr("info: "));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr(std::string(MissWarning))));
}

} // namespace
} // namespace pitfold
