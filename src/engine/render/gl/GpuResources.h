#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlContext.h"

namespace pitfold {

class Texture;

/// A mesh's buffers.
struct GpuMesh {
    /// Uploads what has changed, and leaves both buffers bound.
    static const GpuMesh& Bind(const Mesh& mesh, MeshDetail detail);

    GlName Vertices{GlName::Kind::Buffer};
    GlName Indices{GlName::Kind::Buffer};
    int IndexCount = 0;
};

/// A texture's pixels on the GPU, with premultiplied alpha.
struct GpuTexture {
    /// Uploads what has changed, and leaves it bound.
    static const GpuTexture& Bind(const Texture& texture);

    GlName Name{GlName::Kind::Texture};
};

/// Colour and depth to draw into.
class GpuSurface {
public:
    GpuSurface(Vec2Int size, int samples);
    /// The colour goes to `texture`.
    explicit GpuSurface(const Texture& texture);

    /// Also sets the viewport.
    void Bind() const;
    void CopyTo(unsigned framebuffer) const;

    const Vec2Int Size;
    const int Samples;
    const GlName Framebuffer{GlName::Kind::Framebuffer};

private:
    void Attach(const GlName& buffer, unsigned format, unsigned attachment) const;

    GlName _color{GlName::Kind::Renderbuffer};
    GlName _depth{GlName::Kind::Renderbuffer};
};

/// A linked pair of shaders.
class GpuProgram {
public:
    /// Throws with the compiler's complaint.
    GpuProgram(const std::string& vertexSource, const std::string& fragmentSource);
    ~GpuProgram();
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    struct Tally {
        int Count = 0;
        /// What the heap grew by while they were compiled and linked: the driver's own copies of them.
        size_t HeapBytes = 0;
    };
    /// The programs that live now.
    static Tally Live();

    void Use() const;
    /// These ignore a uniform that the program does not have.
    void Set(std::string_view name, std::span<const float> values) const;
    void Set(std::string_view name, float value) const { Set(name, {&value, 1}); }
    void Set(std::string_view name, const Vec4& value) const { Set(name, {&value.x, 4}); }
    void Set(std::string_view name, const Vec3& value) const { Set(name, {&value.x, 3}); }
    void Set(std::string_view name, const Mat4& value) const { Set(name, {&value[0].x, 16}); }

    /// The uniforms that materials fill: those that start with an underscore.
    const std::vector<std::string>& PropertyNames() const { return _propertyNames; }

private:
    struct Uniform {
        int location = 0;
        unsigned type = 0;
        int count = 0;
        mutable std::vector<float> current;
    };

    GlName _name{GlName::Kind::Program};
    size_t _heapBytes = 0;
    std::map<std::string, Uniform, std::less<>> _uniforms;
    std::vector<std::string> _propertyNames;
};

/// Points an attribute at the bound buffer; `perInstance` steps it once for each instance.
void SetAttribute(int location, int components, unsigned type, size_t stride, size_t offset, bool perInstance = false);
/// Turns off the attributes from `location` on.
void DisableAttributesFrom(int location);

} // namespace pitfold
