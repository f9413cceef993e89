/*
 * Gives an item its size and collider by measuring its meshes, and finds the largest level and
 * size among the items below a node. FitToModel leads: it measures, scales the model if Width is
 * set, measures again, stores Dimensions and adds the collider. Dimensions also marks the work as
 * done, and HullPoints divides by it, so it has to be stored before AddCollider runs. Measuring
 * and hull building both go through ForEachMesh, and so agree on which meshes count.
 */
#include "game/levelcontent/items/SpawnSettings.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/levelcontent/items/FallingItem.h"

namespace pitfold {

REGISTER_TYPE(SpawnSettings);

namespace {

/// A model whose longest side is more than this times its shortest does not pass for a ball.
constexpr float MaxRoundStretch = 1.35f;

// The member pointer lets one search serve both Level and Size. Each item found must have a
// definition, as it is dereferenced here.
int LargestBelow(const Component& top, int FallingItemDefinition::* member) {
    int largest = 0;
    for (const Ref<FallingItem>& item : top.GetAllInChildren<FallingItem>())
        largest = std::max(largest, *item->Definition().*member);
    return largest;
}

/// Calls `visit` with each of the item's meshes and the matrix that takes it into the item's space.
template <class Visit>
void ForEachMesh(Ref<Node> item, Visit visit) {
    for (const Ref<MeshRenderer>& renderer : item->GetAllInChildren<MeshRenderer>(Search::IncludeInactive)) {
        const Mesh* mesh = renderer->GetMesh().Get();
        if (!mesh || renderer->GetNode()->Tag() == FallingItem::IgnoreSetLayerTag) continue;
        Mat4 toItem(1);
        // Climbs from the mesh to the item, putting each parent's transform on the left. The
        // item's own transform is left out, so its place and scale in the level do not affect the
        // result. `item` has to be the mesh's node or an ancestor of it.
        for (Ref<Node> node = renderer->GetNode(); node != item; node = node->Parent())
            toItem = Math::Compose(node->LocalPosition(), node->LocalRotation(), node->LocalScale()) * toItem;
        visit(*mesh, toItem);
    }
}

// Sides of 1, 1 and 1.3 still pass for a ball; 1, 1 and 1.4 do not.
bool IsRound(Vec3 size) {
    return std::max({size.x, size.y, size.z}) <= MaxRoundStretch * std::min({size.x, size.y, size.z});
}

} // namespace

void SpawnSettings::Describe(Fields& fields) {
    fields("Dimensions", Dimensions);
    fields("Width", Width);
    fields("Centered", Centered);
    fields("Shape", Shape);
    fields("IsItemSet", IsItemSet);
    fields("CanStartWithoutKinematic", CanStartWithoutKinematic);
    fields("CanBeRecursive", CanBeRecursive);
    fields("IsPhysical", IsPhysical);
    fields("CanBeUsedForLevelGeneration", CanBeUsedForLevelGeneration);
}

std::optional<Bounds> SpawnSettings::MeasureModel() const {
    std::optional<Bounds> combined;
    ForEachMesh(GetNode(), [&](const Mesh& mesh, const Mat4& toItem) {
        const Bounds bounds = mesh.GetBounds().Transformed(toItem);
        if (combined)
            combined->Encapsulate(bounds);
        else
            combined = bounds;
    });
    return combined;
}

void SpawnSettings::FitToModel() {
    if (Dimensions != Vec3(0)) return;
    const std::optional<Bounds> asAuthored = MeasureModel();
    if (!asAuthored) return;
    if (Width > 0) ResizeModel(*asAuthored);
    // Or a berry would shove a melon aside.
    if (const Ref<Rigidbody> body = Get<Rigidbody>(); body && Width > 1) body->SetMass(body->Mass() * Width);

    // Measured anew because ResizeModel may have changed the model. There is a result, since the
    // same meshes gave one above.
    const Bounds bounds = *MeasureModel();
    Dimensions = bounds.Size();
    AddCollider(bounds);
}

void SpawnSettings::ResizeModel(const Bounds& bounds) const {
    const Ref<Node> model = GetNode()->Find("model");
    const float factor = Width / std::max(bounds.Size().x, bounds.Size().z);
    const Vec3 origin = Centered ? bounds.Center : bounds.Center - Math::Up * bounds.Extents.y;
    model->SetLocalScale(model->LocalScale() * factor);
    // Moves the chosen origin to zero at the new scale. If the box spans y from 1 to 3 and the
    // factor is 0.5, a model at y 0 that is not centred goes to (0 - 1) * 0.5 = -0.5, and its
    // lowest point, now 0.5 above that, rests at 0.
    model->SetLocalPosition((model->LocalPosition() - origin) * factor);
}

void SpawnSettings::AddCollider(const Bounds& bounds) const {
    const Vec3 size = bounds.Size();
    const float width = std::max(size.x, size.z);
    if (Shape == ItemShape::Box) {
        const Ref<BoxCollider> box = GetNode()->Add<BoxCollider>();
        box->SetSize(size);
        box->SetCenter(bounds.Center);
    } else if (Shape == ItemShape::Cylinder) {
        const Ref<CylinderCollider> cylinder = GetNode()->Add<CylinderCollider>();
        cylinder->SetRadius(width / 2);
        cylinder->SetHeight(size.y);
        cylinder->SetCenter(bounds.Center);
    } else if (Shape == ItemShape::Round && IsRound(size)) {
        // It rests where the model does, and leaves out a stalk or a fuse.
        const Ref<SphereCollider> sphere = GetNode()->Add<SphereCollider>();
        sphere->SetRadius(std::min(width, size.y) / 2);
        sphere->SetCenter({bounds.Center.x, bounds.Min().y + sphere->Radius(), bounds.Center.z});
    } else if (Shape != ItemShape::Own) {
        // Reached for a hull, and for a round item whose model is too stretched for a ball.
        GetNode()->Add<ConvexCollider>()->SetPoints(HullPoints());
    }
}

std::vector<Vec3> SpawnSettings::HullPoints() const {
    std::vector<Vec3> vertices;
    ForEachMesh(GetNode(), [&](const Mesh& mesh, const Mat4& toItem) {
        for (const Vec3& position : mesh.Positions())
            vertices.emplace_back(toItem * Vec4(position, 1));
    });

    // The furthest vertex towards each face, edge and corner of the model's box.
    std::vector<Vec3> points;
    // Reads the cell number as three base-3 digits, each shifted to -1, 0 or 1: cell 5 gives (1,
    // 0, -1). Cell 13 gives the zero direction, which is skipped below.
    for (int cell = 0; cell < 3 * 3 * 3 && !vertices.empty(); ++cell) {
        // Dividing by the dimensions keeps a long side from outweighing the others in the choice
        // of a corner. The lower bound avoids a division by zero for a flat model.
        const Vec3 direction = Vec3(cell % 3 - 1, cell / 3 % 3 - 1, cell / 9 - 1) / glm::max(Dimensions, 0.01f);
        const Vec3 furthest = std::ranges::max(vertices, {}, [&](Vec3 vertex) { return glm::dot(vertex, direction); });
        // One vertex can be the furthest in several directions, but goes into the hull once.
        if (direction != Vec3(0) && std::ranges::find(points, furthest) == points.end()) points.push_back(furthest);
    }
    return points;
}

std::shared_ptr<FallingItemDefinition> SpawnSettings::GetDefinition() const {
    const Ref<FallingItem> item = Get<FallingItem>();
    return item ? item->Definition() : nullptr;
}

int SpawnSettings::GetLevel() const {
    return LargestBelow(*this, &FallingItemDefinition::Level);
}

int SpawnSettings::GetSize() const {
    return LargestBelow(*this, &FallingItemDefinition::Size);
}

} // namespace pitfold
