/*
 * Turns a plan's tree of motifs into placed items. Each motif is repeated as copies; each copy
 * first adds its nested motifs, then lays its own spots, and whatever a laid stack holds is added
 * through the same path. Settings pass down by value, so nothing leaks between siblings, while the
 * result and the claims are shared and grow in plan order, which lets earlier motifs decide where
 * later ones may stand. A plan that can't be laid ends in a PlanError.
 */
#include "content/builder/Arranger.h"

#include "content/builder/Pattern.h"

namespace pitfold {
namespace {

constexpr size_t MaxItems = 20'000;
constexpr int MaxCopies = 200;
constexpr float MaxReach = 500;

/// A place on the ground plane: mirrored in x if `Flipped`, then turned, then moved.
struct Frame {
    Vec2 Origin;
    float Yaw = 0;
    bool Flipped = false;

    Vec2 Point(Vec2 local) const { return Origin + Turned({Flipped ? -local.x : local.x, local.y}, Yaw); }
    float Angle(float local) const { return Yaw + (Flipped ? -local : local); }
    // Reads `inner` in this frame's coordinates. Two flips cancel out, and a single one reverses
    // the inner angle, so that a mirrored pattern turns the other way.
    Frame Then(const Frame& inner) const { return {Point(inner.Origin), Angle(inner.Yaw), Flipped != inner.Flipped}; }
};

/// What a motif takes over from the one round it.
struct Setting {
    Frame Place;
    std::string Path;
    std::vector<std::string> Of;
    // The gap to keep from earlier items; when unset, just claimed ground makes an item give way.
    std::optional<float> Yield;
    std::optional<size_t> Holder;
    std::optional<size_t> Block;
    // The sum of the copy numbers of the motifs around, which PaintBy::Copy turns into a kind.
    int Copy = 0;
};

struct Copy {
    Frame Place;
    int Number = 0;
};

// The repeats multiply: 3 around, a row of 2 and no places give 6 copies, and each mirror letter
// doubles that. The clamps leave at least one copy of a motif that repeats nothing.
std::vector<Copy> CopiesOf(const Motif& motif) {
    std::vector<Copy> copies;
    const int around = Math::Clamp(motif.Around, 1, MaxCopies);
    for (int turn = 0; turn < around; ++turn) {
        for (int step = 0; step < Math::Clamp(Math::TruncateToInt(motif.Row.x), 1, MaxCopies); ++step) {
            for (Vec2 place : motif.Places.empty() ? std::vector{Vec2()} : motif.Places) {
                const Frame placed{motif.At + place + Vec2(motif.Row.y, motif.Row.z) * float(step), motif.Turn};
                copies.push_back({Frame{{}, 360 * float(turn) / float(around)}.Then(placed), int(copies.size())});
            }
        }
    }
    for (char axis : motif.Mirror) {
        if (axis != 'x' && axis != 'z') throw PlanError("mirror takes the letters x and z");
        // Mirroring in z is a flip in x and then a half turn: (x, z) becomes (-x, z), then (x,
        // -z).
        const Frame mirror{{}, axis == 'x' ? 0.0f : 180.0f, true};
        // Walks a snapshot, as pushing may reallocate the vector being read. Mirror images keep
        // their original's number, so painting by copy gives both the same kind.
        for (const Copy& copy : std::vector(copies))
            copies.push_back({mirror.Then(copy.Place), copy.Number});
    }
    return copies;
}

// Spreads the listed heights along the pattern: for 1 and 5, a spot at progress 0.25 gets 2. A
// picture instead picks by band, starting over when the list runs out, and a pyramid's layers come
// as spots of their own.
int StackHeight(const Motif& motif, const Spot& spot) {
    const std::vector<int>& heights = motif.Stack;
    if (heights.empty() || motif.Pyramid) return 1;
    if (!motif.Picture.empty()) return heights[size_t(spot.Band) % heights.size()];
    const float place = spot.Progress * float(heights.size() - 1);
    const size_t index = size_t(place);
    const float next = float(heights[std::min(index + 1, heights.size() - 1)]);
    return Math::RoundToInt(Math::Lerp(float(heights[index]), next, place - float(index)));
}

PaintBy PaintOf(const Motif& motif) {
    if (motif.Paint) return *motif.Paint;
    if (motif.Pyramid) return PaintBy::Layer;
    const bool hasBands = motif.Bands > 1 || motif.Disc || motif.Grid || motif.Field || !motif.Picture.empty();
    return hasBands ? PaintBy::Band : PaintBy::Each;
}

Footprint FootprintOf(const ItemKind& kind, Vec2 center = {}, float yaw = 0) {
    return {center, yaw, {kind.Size.x, kind.Size.z}, kind.Outline != ItemOutline::Box};
}

class Arranger {
public:
    explicit Arranger(ItemCatalog& catalog) : _catalog(catalog) {}

    // A motif's own kinds and gap replace the inherited ones for it and everything inside it. The
    // second motif within the third gets the path "3.2".
    void AddAll(const std::vector<Motif>& motifs, const Setting& outer) {
        for (size_t i = 0; i < motifs.size(); ++i) {
            Setting setting = outer;
            setting.Path += fmt::format("{}{}", outer.Path.empty() ? "" : ".", i + 1);
            if (!motifs[i].Of.empty()) setting.Of = motifs[i].Of;
            if (motifs[i].Yield) setting.Yield = motifs[i].Yield;
            Add(motifs[i], setting);
        }
    }

    Arrangement Result;

private:
    using Palette = std::vector<const ItemKind*>;

    /// One copy of a pattern while it is being laid.
    struct Laying {
        const Motif& Plan;
        const Setting& Context;
        const Palette& Kinds;
        /// Items from this one on are the copy's own, and may be rested on.
        size_t First = 0;
        // The last item put, which the next is jointed to and held motifs stand on. It runs on
        // from spot to spot but starts empty for each copy, so joints don't link copies.
        std::optional<size_t> Previous;
        std::optional<size_t> Carrier;
    };

    void Add(const Motif& motif, const Setting& outer) {
        Palette kinds;
        std::vector<Spot> spots;
        // With motifs inside, the spots stay empty, and Lay adds a track at most.
        if (motif.Motifs.empty()) {
            if (outer.Of.empty()) throw PlanError(fmt::format("motif {} does not say what it is made of", outer.Path));
            for (const std::string& id : outer.Of)
                kinds.push_back(&_catalog.Get(id));
            spots = SpotsOf(motif, [&](int band) { return RoomFor(motif, kinds, band); });
        }
        const std::vector<Copy> copies = CopiesOf(motif);
        for (const Copy& copy : copies) {
            Setting setting = outer;
            setting.Place = outer.Place.Then(copy.Place);
            setting.Copy += copy.Number;
            if (motif.Block) {
                setting.Block = Result.Blocks.size();
                Result.Blocks.push_back(setting.Place.Origin);
            }
            AddAll(motif.Motifs, setting);
            Lay({motif, setting, kinds}, spots);
            // Claimed after the copy is laid, so that its own items don't give way to it; the
            // motif's next copies do. A claim of 3 covers 6 by 6.
            if (motif.Claim > 0) _claims.push_back({setting.Place.Origin, 0, Vec2(2 * motif.Claim)});
        }
    }

    /// Only rings and lanes can be as narrow as their own item; the rest are spaced for the largest.
    static Footprint RoomFor(const Motif& motif, const Palette& kinds, int band) {
        const bool hasOwnPitch = motif.Bands > 1 || (motif.Disc && motif.Shape == Figure::Circle);
        const bool isOneKind = hasOwnPitch && PaintOf(motif) == PaintBy::Band;
        Footprint room;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // Has to pick as KindAt does for bands: with runs of 2 and 3 kinds, band 5 gets kind 5
            // / 2 = 2.
            if (isOneKind && i != size_t(band / std::max(1, motif.Run)) % kinds.size()) continue;
            const Footprint own = FootprintOf(*kinds[i]);
            const Vec2 turned =
                glm::abs(Turned({own.Size.x, 0}, motif.Face)) + glm::abs(Turned({0, own.Size.y}, motif.Face));
            // An aligned item keeps its yaw while the pattern turns under it, so its room must fit
            // at any angle. Otherwise the turned sides' extents are added: 2 by 1 at 90 degrees
            // needs 1 by 2.
            room.Size = glm::max(room.Size, own.IsRound || motif.Aligned ? Vec2(2 * own.Reach()) : turned);
            room.IsRound &= own.IsRound || motif.Aligned;
        }
        return room;
    }

    // Checker divides index and band separately, Twist their sum: with runs of 2, index 1 and band
    // 1 give choice 0 for Checker and 1 for Twist.
    static const ItemKind& KindAt(const Laying& laying, const Spot& spot, int layer) {
        const int run = std::max(1, laying.Plan.Run);
        int choice = 0;
        switch (PaintOf(laying.Plan)) {
        case PaintBy::Band: choice = spot.Band / run; break;
        case PaintBy::Each: choice = spot.Index / run; break;
        case PaintBy::Layer: choice = layer / run; break;
        case PaintBy::Checker: choice = spot.Index / run + spot.Band / run; break;
        case PaintBy::Twist: choice = (spot.Index + spot.Band + layer) / run; break;
        case PaintBy::Copy: choice = laying.Context.Copy / run; break;
        }
        return *laying.Kinds[size_t(choice) % laying.Kinds.size()];
    }

    void Lay(Laying laying, const std::vector<Spot>& spots) {
        const Motif& motif = laying.Plan;
        const Frame& place = laying.Context.Place;
        // Taken after the nested motifs are in and before the track, so this copy's items don't
        // rest on the nested ones.
        laying.First = Result.Items().size();
        if (!motif.Rides.empty()) {
            PlacedItem track = NewItem(laying, _catalog.Get(motif.Rides), place.Origin, place.Yaw);
            track.IsTrack = true;
            laying.Carrier = Put(laying, std::move(track));
        }
        for (const Spot& spot : spots) {
            const Vec2 center = place.Point(spot.Position);
            const float yaw = motif.Aligned ? motif.Face : place.Angle(spot.Yaw + motif.Face);
            Palette stack;
            for (int layer = 0; layer < std::min(StackHeight(motif, spot), MaxCopies); ++layer)
                stack.push_back(&KindAt(laying, spot, spot.Layer + layer));
            // Takes the last spot's layer as the top one, so a pyramid's spots must come from the
            // bottom up. Put needs that too, as it looks for support among items already there.
            const bool isSummit = !motif.Pyramid || spot.Layer == spots.back().Layer;
            if (!motif.Top.empty() && isSummit) stack.push_back(&_catalog.Get(motif.Top));
            // The whole stack is tested before any of it is put, so a spot is filled completely or
            // skipped. After a skip, a joint reaches back to the last item put.
            if (std::ranges::any_of(stack,
                                    [&](auto kind) { return GivesWay(laying, FootprintOf(*kind, center, yaw)); }))
                continue;

            for (const ItemKind*& kind : stack) {
                PlacedItem item = NewItem(laying, *kind, center, yaw);
                // Compares addresses within the stack, as the same kind may occur in it several
                // times.
                const bool isLast = &kind == &stack.back();
                if (isLast && isSummit && motif.Balloons > 0 && spot.Index % motif.Balloons == 0)
                    item.Balloon = motif.TallBalloons;
                if (motif.Jointed) item.JointedTo = laying.Previous;
                item.RidesOn = laying.Carrier;
                item.RidePercent = float(spot.Index) / float(spots.size());
                laying.Previous = Put(laying, std::move(item));
            }
            // A stack of height 0 without a top puts nothing, and Previous would then name another
            // spot's item.
            if (motif.Holds.empty() || stack.empty()) continue;
            Setting onTop = laying.Context;
            onTop.Place = {center, yaw, place.Flipped};
            onTop.Holder = laying.Previous;
            // With a gap to keep, a held item would find its own holder, which was put before the
            // held copy began, and give way to it.
            onTop.Yield.reset();
            onTop.Copy += spot.Index + spot.Band;
            AddAll(motif.Holds, onTop);
        }
    }

    bool GivesWay(const Laying& laying, const Footprint& footprint) const {
        if (std::ranges::any_of(_claims, [&](const Footprint& claim) { return claim.Touches(footprint); })) return true;
        const std::optional<float> gap = laying.Context.Yield;
        if (!gap) return false;
        if (footprint.DistanceTo({}) < ClearRadius) return true;
        // The indices are sorted, so the first alone tells whether anything older than this copy
        // is near. The copy's own items don't count, or its layers couldn't stack.
        const std::vector<size_t> near = Result.Near(footprint, *gap);
        return !near.empty() && near.front() < laying.First;
    }

    PlacedItem NewItem(const Laying& laying, const ItemKind& kind, Vec2 center, float yaw) const {
        PlacedItem item{&kind, FootprintOf(kind, center, yaw), laying.Plan.Height, laying.Context.Path, kind.Level};
        item.Block = laying.Context.Block;
        item.Extra = laying.Plan.Extra;
        // On a holder with its foot at 1 and a height of 2, a plan height of 0.5 puts the foot at
        // 3.5. The container is handed on through items that aren't containers themselves.
        if (const std::optional<size_t> holder = laying.Context.Holder) {
            const PlacedItem& below = Result.Items()[*holder];
            item.Container = below.Kind->IsContainer ? below.Kind : below.Container;
            item.Height += below.Height + below.Kind->Size.y;
            item.LevelNeeded = std::max(item.LevelNeeded, below.LevelNeeded);
        }
        return item;
    }

    /// Sets the item down on what its own copy of the pattern has put beneath it.
    size_t Put(const Laying& laying, PlacedItem item) {
        if (Result.Items().size() >= MaxItems) throw PlanError("there are too many items");
        // Written as a negated "less than" so that a position that is not a number is refused as
        // well.
        if (!(glm::length(item.Base.Center) < MaxReach)) throw PlanError(item.Describe() + " is too far away");
        for (size_t index : Result.Near(item.Base)) {
            if (index < laying.First) continue;
            const PlacedItem& below = Result.Items()[index];
            // The highest support wins: over tops at 1 and 1.5, an item planned at 0 stands at
            // 1.5. The planned height is a minimum, so an item may also hang above them.
            item.Height = std::max(item.Height, below.RestingHeightOf(item));
            item.LevelNeeded = std::max(item.LevelNeeded, below.LevelNeeded);
        }
        return Result.Add(std::move(item));
    }

    ItemCatalog& _catalog;
    /// Ground that later motifs keep off.
    std::vector<Footprint> _claims;
};

} // namespace

Arrangement Arrange(const LevelPlan& plan, ItemCatalog& catalog) {
    Arranger arranger(catalog);
    arranger.AddAll(plan.Motifs, {});
    // A member isn't moved implicitly on return; without the move, the whole arrangement would be
    // copied.
    return std::move(arranger.Result);
}

} // namespace pitfold
