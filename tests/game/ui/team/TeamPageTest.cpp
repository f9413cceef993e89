#include <gtest/gtest.h>

#include "core/time/TimeSpan.h"
#include "game/ui/team/UITeam.h"
#include "game/ui/team/UITeamChat.h"
#include "game/ui/team/UITeamForms.h"
#include "platform/text/BadWordFilter.h"

namespace pitfold {
namespace {

TEST(TeamPageTest, StepsTheRequiredLevelRoundTheTableFromAnyLevel) {
    const std::vector<int>& table = UITeam::RequiredLevelTable();
    ASSERT_EQ(table.size(), 33u);
    EXPECT_EQ(table[4], 200);
    EXPECT_EQ(table.back(), 3000);

    UITeamLevelStepper stepper;
    stepper.SetRequiredLevel(0);
    EXPECT_EQ(stepper.Previous(), 3000);
    EXPECT_EQ(stepper.Next(), 0);
    const int fromFirst[] = {50, 100, 150, 200, 300};
    for (const int expected : fromFirst)
        EXPECT_EQ(stepper.Next(), expected);

    // A level that the table lacks stays until it is stepped.
    stepper.SetRequiredLevel(25);
    EXPECT_EQ(stepper.Level(), 25);
    EXPECT_EQ(stepper.Next(), 0);
    stepper.SetRequiredLevel(25);
    EXPECT_EQ(stepper.Previous(), 2900);
}

TEST(TeamPageTest, TellsAMessagesAgeInWholeUnits) {
    const std::pair<TimeSpan, const char*> cases[] = {
        {TimeSpan::FromSeconds(59), ""},
        {TimeSpan::FromSeconds(60), ""},
        {TimeSpan::FromMinutes(5), "5mn ago"},
        {TimeSpan::FromMinutes(90), "1h 30mn ago"},
        {TimeSpan::FromHours(26), "1 day ago"},
        {TimeSpan::FromHours(49), "2 days ago"},
    };
    for (const auto& [age, text] : cases)
        EXPECT_EQ(UITeamChatMessage::AgeText(age), text) << age.TotalSeconds();
}

TEST(TeamPageTest, StarsOutWhatNobodyShouldReadAndKeepsTheRest) {
    const BadWordFilter filter({"darn"}, {});
    const std::pair<const char*, const char*> cases[] = {
        {"hello team", "hello team"},
        {"you darn  hole", "you ****  hole"},
        {"see www.cheats.com now", "see ************** now"},
        {"WHYYYYYYYYY", "whyyyyyyyyy"},
        {"great!!!!!!", "great!!!"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(filter.ReplaceAll(text), shown) << text;
}

} // namespace
} // namespace pitfold
