#pragma once

#include "core/data/Fields.h"

namespace pitfold {

class IGenericSpawnerModel;

/// The settings of one handler on a placed item.
struct LevelItemExtraData {
    std::string TypeName;
    Json Data;

    void Describe(Fields& fields);
};

/// One placement.
struct LevelItemData {
    Vec3 pos;
    /// Euler angles.
    Vec3 rot;
    /// Index of the block that carries the item.
    int bId = 0;
    /// The item starts kinematic: it rests until woken.
    bool sk = false;
    /// Id of the container that holds the item.
    std::string cont;
    int oLvl = 0;
    /// Index of the spawner whose size is the item's scale; 0 is none.
    int spId = 0;
    std::vector<LevelItemExtraData> extraData;

    void Describe(Fields& fields);
};

/// All placements of one item. A placement's position in `itemData` is its spawn index.
struct LevelItemInstantiateData {
    std::string itemId;
    std::vector<LevelItemData> itemData;

    void Describe(Fields& fields);
};

enum class LevelGeneratorSlotSize { Big, Medium, Small, ExtraSmall, None };
ENUM_NAMES(LevelGeneratorSlotSize, Big, Medium, Small, ExtraSmall, None)

struct BlockData {
    bool CanShuffle = true;
    bool Hide = false;
    Vec3 Pos;
    Vec3 Rot;
    LevelGeneratorSlotSize Size = LevelGeneratorSlotSize::Big;

    void Describe(Fields& fields);
};

enum class SpawnerType { ITEM, SQUARE, CIRCLE, PILE, PYRAMID, STAR, HEIGHT, CUBE, SPLINE };
ENUM_NAMES(SpawnerType, ITEM, SQUARE, CIRCLE, PILE, PYRAMID, STAR, HEIGHT, CUBE, SPLINE)

/// How the level editor laid a group of items out. Play only reads `Size`.
struct SpawnerData {
    bool Hide = false;
    Vec3 Pos;
    Vec3 Size{1};
    float YRot = 0;
    Vec3 Rot;
    Vec3 ItemRot;
    int Mode = 0;
    Vec3 Bounds;
    Vec3 Spacing;
    bool Fill = false;
    SpawnerType Type = SpawnerType::ITEM;
    int bId = 0;
    std::optional<std::string> pfbId;
    std::optional<std::string> extraDataGenerator;
    std::string spfbId;
    int RandomSeed = 0;
    bool AdjustYOnSave = true;
    /// Null unless the level creator has registered a model for the `Type`.
    std::shared_ptr<IGenericSpawnerModel> Model;

    void Describe(Fields& fields);
};

/// The spawn indexes of the jointed item and of the one it hangs from.
struct ItemJoint {
    int Idx = 0;
    int Idx_To = 0;

    void Describe(Fields& fields);
};

struct ItemJointData {
    std::string Id_Src;
    std::string Id_To;
    std::vector<ItemJoint> JointList;

    void Describe(Fields& fields);
};

/// The spawn indexes of a follower and of its path's carrier, and where on the path (0 to 1) it starts.
struct ItemMoving {
    int Idx = 0;
    int Idx_Spl = 0;
    float Percent = 0;

    void Describe(Fields& fields);
};

struct ItemMovingData {
    std::string Id_Follower;
    std::string Id_Connected_To;
    std::vector<ItemMoving> MovingList;

    void Describe(Fields& fields);
};

struct BalloonData {
    std::string ItemId;
    int IsTall = 0;
    int Type = 0;
    std::vector<int> Indexes;

    void Describe(Fields& fields);
};

struct IceCubeData {
    std::string ItemId;
    std::vector<int> Indexes;
    std::vector<float> Scales;

    void Describe(Fields& fields);
};

struct CleaningLiquidData {
    Vec3 Position;

    void Describe(Fields& fields);
};

struct GroundConfig {
    /// A `GroundData` document, as text.
    std::string GroundJson;
    std::string GroundEditorJson;
    std::string GroundSkin;

    void Describe(Fields& fields);
};

/// One goal: swallow `Count` items of `Id`.
struct RecipeItem {
    std::string Id;
    int Count = 0;

    void Describe(Fields& fields);
};

} // namespace pitfold
