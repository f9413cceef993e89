#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// The kinds of change that the inventory upload sends. Their values are in GameRecordType.h, which only the files
/// that name one include.
enum class GameRecordType;
ENUM_NAMES_ELSEWHERE(GameRecordType)

/// The changes that are waiting for upload.
struct GameRecordData {
    void Add(GameRecordType kind) { Records.push_back(kind); }
    void Clear() { Records.clear(); }
    bool HasData() const { return !Records.empty(); }
    bool Contains(GameRecordType kind) const;
    std::string ToString() const;

    void OnBeforeSerialize() { SavableRecords = Records; }
    void OnAfterDeserialize();
    void Describe(Fields& fields);

    std::vector<GameRecordType> Records;
    std::vector<GameRecordType> SavableRecords;
};

} // namespace pitfold
