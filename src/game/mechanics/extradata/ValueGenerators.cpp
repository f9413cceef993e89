/*
 * Computes a value for the item at a given index, so that a series of items can vary by rule. The
 * grid generators turn the index into a cell, take a pattern's fraction from 0 to 1 and map it to
 * their values; the ring generator derives its fraction from the index directly, and the random
 * one uses the index to vary its seed. Generate changes no state, so items can be asked for in
 * whatever order.
 */
#include "game/mechanics/extradata/ValueGenerators.h"

#include "core/math/Random.h"
#include "game/util/ListExtensions.h"

namespace pitfold {
namespace {

using ConstantFloat = ConstantGenerator<float>;
using ConstantStringGenerator = ConstantGenerator<std::string>;

/// Quarter turns.
enum class RotationAngle { _0, _90, _180, _270 };
// The order matters: GridCell uses these values, 0 to 3, as positions in its arrays of four
// variants.
ENUM_NAMES(RotationAngle, _0, _90, _180, _270)

/// `place` of `count` as a fraction from the first to the last; 0 when there are not two.
float Fraction(int place, int count) {
    // Place 2 of 5 gives 2 / 4 = 0.5. The test also prevents a division by zero for a single item.
    return count >= 2 ? float(place) / float(count - 1) : 0;
}

/// Where one item lies among items that are numbered row by row. Each pattern gives a value from 0 to 1.
class GridCell {
public:
    // The column count is raised to at least 1 first, because the members after it divide by it.
    // With 10 items in rows of 4 there are 3 rows, the last one partly filled, and index 6 lies in
    // column 2 of row 1, so x is 2/3 and y is 1/2. The mask keeps the turn within 0 to 3.
    GridCell(int index, int totalCount, int rowSize, RotationAngle rotation)
        : _columns(std::max(rowSize, 1)),
          _rows(Math::CeilToInt(double(totalCount) / _columns)),
          _column(index % _columns),
          _row(index / _columns),
          _x(Fraction(_column, _columns)),
          _y(Fraction(_row, _rows)),
          _turn(int(rotation) & 3) {
        if (rowSize < 1) Log::Error("RowSize is not valid - setting to 1");
    }

    // The four entries are the ramp by row, by column, and the same two reversed.
    float Linear() const { return std::array{_y, _x, 1 - _y, 1 - _x}[_turn]; }
    // Adds the two coordinates, each reversed as the turn demands, and halves the sum to stay
    // within 0 to 1. At x 1 and y 0 the result is 0.5 unturned and 1 after a quarter turn.
    float Diagonal() const { return std::array{_x + _y, _x + 1 - _y, 2 - _x - _y, _y + 1 - _x}[_turn] / 2; }
    // Measures the distance from the centre along both axes: 0 in the middle, 0.5 halfway along an
    // edge and 1 in a corner. Quarter turns would look the same, so only the half turn has an
    // effect.
    float Diamond() const { return InvertedByHalfTurn(std::min(std::abs(_x - 0.5f) + std::abs(_y - 0.5f), 1.0f)); }
    float Checkerboard() const { return float((_row + _column) % 2); }

    // Counts rows or columns from the side that the turn selects. Three steps give 0, 0.5, 1 and
    // then 0 again; fewer than two give 0, which also avoids a modulo by zero.
    float Alternate(int steps) const {
        const int counter = std::array{_row, _column, _rows - 1 - _row, _columns - 1 - _column}[_turn];
        return steps >= 2 ? Fraction(counter % steps, steps) : 0;
    }

    float Pyramid() const {
        // With both sides too short, the height below would be infinite, so the result is a flat
        // 0, whatever the turn.
        if (_columns < 3 && _rows < 3) return 0;
        // The shorter side limits the height. In a grid of 5 by 5 the top is 2, so the outer ring
        // gives 0, the next 0.5 and the centre 1.
        const float top = std::min(Terraces(_columns), Terraces(_rows));
        return InvertedByHalfTurn(Math::Clamp01(std::min(Terrace(_column, _columns), Terrace(_row, _rows)) / top));
    }

private:
    /// A side that is too short to rise sets no bound.
    static float Terraces(int count) { return count >= 3 ? std::ceil(float(count) / 2) - 1 : INFINITY; }

    static float Terrace(int place, int count) {
        if (count < 3) return INFINITY;
        // A place outside the grid counts as lying on the edge.
        const int fromEdge = std::max(std::min(place, count - 1 - place), 0);
        // Rounding up lets both middle places of an even side reach the top: for 6 places the top
        // is 2, and place 2 gives 2 / 2.5 * 2 = 1.6, raised to 2.
        return std::ceil(float(fromEdge) / (float(count - 1) / 2) * Terraces(count));
    }

    float InvertedByHalfTurn(float t) const { return _turn == int(RotationAngle::_180) ? 1 - t : t; }

    int _columns;
    int _rows;
    int _column;
    int _row;
    float _x;
    float _y;
    int _turn;
};

// Describes itself into its owner's fields, so these keys stand beside the generator's own and
// must differ from them.
struct Grid {
    void Describe(Fields& fields) {
        fields("r", Rotation);
        fields("tc", TotalCount);
        fields("rc", RowSize);
    }
    GridCell CellAt(int index) const { return {index, TotalCount, RowSize, Rotation}; }

    RotationAngle Rotation{};
    int TotalCount = 0;
    int RowSize = 0;
};

/// Turns a fraction into a value between two, in a number of steps if that is at least 2.
struct SteppedRange {
    void Describe(Fields& fields) {
        fields("min", Min);
        fields("max", Max);
        fields("q", QuantizeSteps);
    }

    // With 3 steps a fraction of 0.3 becomes round(0.6) / 2 = 0.5, which is 15 in a range from 10
    // to 20. Fewer than 2 steps leave the ramp smooth.
    float At(float t) const {
        if (QuantizeSteps >= 2) t = Fraction(Math::RoundToInt(t * float(QuantizeSteps - 1)), QuantizeSteps);
        return Math::Lerp(Min, Max, t);
    }

    float Min = 0;
    float Max = 0;
    int QuantizeSteps = 0;
};

class RandomFloatGenerator final : public IFloatGenerator {
public:
    void Describe(Fields& fields) override {
        fields("s", _seed);
        fields("min", _min);
        fields("max", _max);
        fields("c", _isConstant);
    }

    float Generate(int index) const override {
        // A new generator for each call makes the result depend on the seed and index alone: seed
        // 7 with index 3 uses 10. A constant one ignores the index, so all items share a value.
        // The sum is made in 64 bits because it could overflow an int.
        SeededRandom generator(int(int64_t{_seed} + (_isConstant ? 0 : index)));
        return RandomUtils::NextFloat(generator, _min, _max);
    }

private:
    int _seed = 0;
    float _min = 0;
    float _max = 0;
    bool _isConstant = false;
};

enum class GradientMode { Linear, Diagonal, Pyramid, Diamond, Checkerboard, Alternate };
ENUM_NAMES(GradientMode, Linear, Diagonal, Pyramid, Diamond, Checkerboard, Alternate)

/// One value for the first half of a linear or diagonal gradient, and another for the rest.
class BinaryFloatGenerator final : public IFloatGenerator {
public:
    void Describe(Fields& fields) override {
        fields("md", _mode);
        fields("a", _valueA);
        fields("b", _valueB);
        _grid.Describe(fields);
    }

    // Exactly one half still belongs to the first value: of five rows in a linear gradient, the
    // first three take A and the last two B. A mode other than these two leaves the fraction at 0
    // and so gives A.
    float Generate(int index) const override {
        const GridCell cell = _grid.CellAt(index);
        const float t = _mode == GradientMode::Linear     ? cell.Linear()
                        : _mode == GradientMode::Diagonal ? cell.Diagonal()
                                                          : 0;
        return t <= 0.5f ? _valueA : _valueB;
    }

private:
    GradientMode _mode{};
    float _valueA = 0;
    float _valueB = 0;
    Grid _grid;
};

enum class CircularMode { Alternate, Linear };
ENUM_NAMES(CircularMode, Alternate, Linear)

/// For items in a ring: one ramp all the way round, or a short one over and over.
class CircularFloatGenerator final : public IFloatGenerator {
public:
    void Describe(Fields& fields) override {
        fields("md", _mode);
        _range.Describe(fields);
        fields("ac", _repeat);
        fields("tc", _totalCount);
    }

    // The linear ramp gives the first item the minimum and the last the maximum, and clamps an
    // index beyond the total. A repeat of 3 cycles through 0, 0.5 and 1; below 2 each item gets
    // the minimum.
    float Generate(int index) const override {
        if (_mode == CircularMode::Linear) return _range.At(Math::Clamp01(Fraction(index, _totalCount)));
        return _range.At(_repeat >= 2 ? Fraction(index % _repeat, _repeat) : 0);
    }

private:
    CircularMode _mode = CircularMode::Linear;
    SteppedRange _range;
    int _repeat = 0;
    int _totalCount = 0;
};

/// For items in a rectangle.
class GradientFloatGenerator final : public IFloatGenerator {
public:
    void Describe(Fields& fields) override {
        fields("md", _mode);
        _range.Describe(fields);
        fields("a", _alternateSteps);
        _grid.Describe(fields);
    }

    float Generate(int index) const override { return _range.At(Pattern(_grid.CellAt(index))); }

private:
    // A new mode needs a case here as well as its enumerator, or it falls through to 0, the
    // minimum of the range.
    float Pattern(const GridCell& cell) const {
        switch (_mode) {
        case GradientMode::Linear: return cell.Linear();
        case GradientMode::Diagonal: return cell.Diagonal();
        case GradientMode::Pyramid: return cell.Pyramid();
        case GradientMode::Diamond: return cell.Diamond();
        case GradientMode::Checkerboard: return cell.Checkerboard();
        case GradientMode::Alternate: return cell.Alternate(_alternateSteps);
        }
        return 0;
    }

    GradientMode _mode{};
    SteppedRange _range;
    // Matters only in the Alternate mode.
    int _alternateSteps = 0;
    Grid _grid;
};

} // namespace

REGISTER_TYPE(BinaryFloatGenerator);
REGISTER_TYPE(CircularFloatGenerator);
REGISTER_TYPE(ConstantFloat);
REGISTER_TYPE(ConstantStringGenerator);
REGISTER_TYPE(GradientFloatGenerator);
REGISTER_TYPE(RandomFloatGenerator);

} // namespace pitfold
