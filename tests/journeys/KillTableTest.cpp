#include <gmock/gmock.h>

#include <atomic>

#include "core/io/Files.h"
#include "support/KillTable.h"

namespace pitfold {
namespace {

/// The rows of a kill table start from the prepared folder as it stood when the table began, whatever the judges do to
/// it meanwhile: a judge that opens the prepared services to compare makes their journal come and go there, and a row
/// copying then lost a file under it.
TEST(KillTableJourney, EveryRowStartsFromThePreparedFolderAsItStoodWhateverTheJudgesDoToIt) {
    const TempFolder prepared;
    Files::Write(prepared.Path() / "kept", "as prepared");
    // More rows than the table plays at once, so that some start only after a judge has been.
    std::atomic<int> rows = 0;
    KillTable::Run(
        prepared.Path(), std::vector<int>(9, 0),
        [&](KillTable::Row& row) {
            EXPECT_EQ(Files::TryRead(row.Folder / "kept").value_or(""), "as prepared");
            EXPECT_FALSE(Files::Exists(row.Folder / "left-by-a-judge"));
            return std::make_unique<DrivenGame>(row.Folder);
        },
        [&](const KillTable::Row&) {
            ++rows;
            Files::Write(prepared.Path() / "left-by-a-judge", "");
            Files::Write(prepared.Path() / "kept", "changed by a judge");
        });
    EXPECT_EQ(rows, 9);
}

} // namespace
} // namespace pitfold
