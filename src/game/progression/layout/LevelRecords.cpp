/*
 * Lists, record by record, the keys under which a layout's parts are stored in JSON. The strings
 * are the file format: a member can be renamed freely, but another key no longer matches layouts
 * already written. Records nest, so describing a Level reaches these methods through its lists.
 * Where a field has a default, that value and an absent key mean the same.
 */
#include "game/progression/layout/LevelRecords.h"

#include "game/progression/creator/SpawnerDataConverter.h"
#include "game/progression/layout/Level.h"

namespace pitfold {

void LevelItemExtraData::Describe(Fields& fields) {
    fields("t", TypeName);
    fields("d", Data);
}

void LevelItemData::Describe(Fields& fields) {
    // Built on the first call and shared by all later ones, since a layout can hold many items.
    static const Json noContainer = "";
    static const Json noExtraData = Json::Array();
    fields("pos", pos);
    fields("rot", rot);
    fields("bId", bId);
    fields("sk", sk);
    fields.WithDefault("cont", cont, noContainer);
    fields("oLvl", oLvl);
    fields("spId", spId);
    // The stored key is shorter than the member: "ed" holds the list of LevelItemExtraData, each
    // with its type name under "t" and its data under "d".
    fields.WithDefault("ed", extraData, noExtraData);
}

// LevelsDownloader refuses a downloaded layout that has none of these records.
void LevelItemInstantiateData::Describe(Fields& fields) {
    fields("itemId", itemId);
    fields("itemData", itemData);
}

void BlockData::Describe(Fields& fields) {
    // The default is true, so a block that must not be shuffled has to say so with an explicit
    // false.
    fields.WithDefault("CanShuffle", CanShuffle, true);
    fields("Hide", Hide);
    fields("Pos", Pos);
    fields("Rot", Rot);
    fields("Size", Size);
}

void SpawnerData::Describe(Fields& fields) {
    fields("Hide", Hide);
    fields("Pos", Pos);
    fields("Size", Size);
    fields("YRot", YRot);
    fields("Rot", Rot);
    fields("ItemRot", ItemRot);
    fields("Mode", Mode);
    fields("Bounds", Bounds);
    fields("Spacing", Spacing);
    fields("Fill", Fill);
    fields("Type", Type);
    fields("bId", bId);
    fields("pfbId", pfbId);
    // As with "ed" above, key and member differ: "edg" stands for extraDataGenerator.
    fields("edg", extraDataGenerator);
    fields.WithDefault("spfbId", spfbId, "");
    fields("RandomSeed", RandomSeed);
    fields.WithDefault("AdjustYOnSave", AdjustYOnSave, true);
    // The converter gets the whole record as well as the fields, and comes last, after the plain
    // fields above have been handled.
    SpawnerDataConverter::DescribeModel(fields, *this);
}

void ItemJoint::Describe(Fields& fields) {
    fields("Idx", Idx);
    fields("Idx_To", Idx_To);
}

// The two ids are stored once for the pair, and each ItemJoint in the list adds only its two
// indexes.
void ItemJointData::Describe(Fields& fields) {
    fields("Id_Src", Id_Src);
    fields("Id_To", Id_To);
    fields("JointList", JointList);
}

void ItemMoving::Describe(Fields& fields) {
    fields("Idx", Idx);
    fields("Idx_Spl", Idx_Spl);
    fields("Percent", Percent);
}

void ItemMovingData::Describe(Fields& fields) {
    fields("Id_Follower", Id_Follower);
    fields("Id_Connected_To", Id_Connected_To);
    fields("MovingList", MovingList);
}

void BalloonData::Describe(Fields& fields) {
    fields("ItemId", ItemId);
    fields("IsTall", IsTall);
    fields("Type", Type);
    fields("Indexes", Indexes);
}

void IceCubeData::Describe(Fields& fields) {
    fields("ItemId", ItemId);
    fields("Indexes", Indexes);
    fields("Scales", Scales);
}

// Level uses this record for both MudData and OilData; nothing in it tells them apart, only the
// list that holds it.
void CleaningLiquidData::Describe(Fields& fields) {
    fields("Position", Position);
}

void GroundConfig::Describe(Fields& fields) {
    fields("GroundJson", GroundJson);
    fields("GroundEditorJson", GroundEditorJson);
    fields("GroundSkin", GroundSkin);
}

void RecipeItem::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Count", Count);
}

} // namespace pitfold
