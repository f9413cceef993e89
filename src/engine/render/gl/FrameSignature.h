#pragma once

#include <span>
#include <type_traits>

namespace pitfold {

class BatchPainter;
class MeshShaders;

/// Folds what goes into a picture into one number. It is no digest for safety: two pictures with one signature are
/// as unlikely as a 64-bit collision, which is all that deciding whether to draw a frame again needs.
class FrameHasher {
public:
    void Bytes(const void* data, size_t size);
    /// For values without padding, whose bytes are all their own.
    template <class Value>
    void Add(const Value& value) {
        static_assert(std::is_standard_layout_v<Value>);
        Bytes(&value, sizeof value);
    }
    template <class Value>
    void AddAll(std::span<const Value> values) {
        static_assert(std::is_standard_layout_v<Value>);
        Bytes(values.data(), values.size_bytes());
    }
    uint64_t Value() const { return _value; }

private:
    uint64_t _value = 0x9e3779b97f4a7c15;
};

/// Everything that the cameras' picture depends on: the window's size, the quality, the cameras, the sun, every
/// renderer with its mesh, material and place, the time where a shader moves with it, and what the draw hooks gathered
/// for the cameras' worlds. The overlay goes over it, piece by piece (`BatchPainter::OverlayPieceSignatures`).
uint64_t SceneSignature(MeshShaders& shaders, const BatchPainter& batches);

} // namespace pitfold
