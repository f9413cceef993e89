/*
 * Answers which kinds of record are noted, and carries the savable ones across a restart: only
 * SavableRecords is saved, and after a load its kinds are added where Records lacks them.
 */
#include "game/save/states/GameRecordData.h"

#include "core/text/Text.h"

namespace pitfold {

bool GameRecordData::Contains(GameRecordType kind) const {
    return std::ranges::find(Records, kind) != Records.end();
}

std::string GameRecordData::ToString() const {
    return Text::Join(" ", Records);
}

void GameRecordData::OnAfterDeserialize() {
    for (GameRecordType kind : SavableRecords)
        if (!Contains(kind)) Add(kind);
}

void GameRecordData::Describe(Fields& fields) {
    fields("SavableRecords", SavableRecords);
}

} // namespace pitfold
