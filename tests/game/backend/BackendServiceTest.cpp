/*
 * Reads a team's battle data once against a 500 and once with a token already cancelled, and
 * checks what each read gives back and which lines it logs.
 */
#include <gmock/gmock.h>

#include "core/async/Cancellation.h"
#include "support/BackendTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class BackendServiceTest : public BackendTest {};

TEST_F(BackendServiceTest, ATeamBattleReadThatFailsSaysWhyAsAWarningAndACancelledOneOnlyThat) {
    // Empties the list first, so that the exact matches below hold only what this test caused.
    TakeWarnings();
    Answer("eventId=e1", 500, "down for a while");
    const auto refused = Await(backend->GetTeamBattleDataAsync("t1", "p1", "e1", {}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->StatusCode, 500) << "the answer goes to the feature, which reads its status";
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("/api/v1/team/t1/TeamBattleData network issue: "),
                                            HasSubstr("500 /api/v1/team/t1/TeamBattleData API error occurred - "
                                                      "down for a while")));

    const CancellationSource cancelled;
    // Cancelled before the read begins: it gives no answer at all, unlike the 500 above, and logs
    // one warning instead of two.
    cancelled.Cancel();
    EXPECT_FALSE(Await(backend->GetTeamBattleDataAsync("t1", "p1", "e1", cancelled.Token())));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("/api/v1/team/t1/TeamBattleData request was cancelled")));
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

} // namespace
} // namespace pitfold
