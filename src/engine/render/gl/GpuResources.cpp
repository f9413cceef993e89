/*
 * Puts meshes, textures, render surfaces and shader programs on the GPU and keeps them in step
 * with their sources. The Bind functions of GpuMesh and GpuTexture create the GL object when it is
 * missing or belongs to an earlier context, then upload what was marked stale. Surfaces bundle a
 * framebuffer with its colour and depth storage, and programs remember their uniforms' values to
 * spare repeated calls. All of it works on GL's current bindings, so the order of binding and
 * drawing matters, and a context must be current.
 */
#include "engine/render/gl/GpuResources.h"

#include <GLES3/gl3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/render/Texture.h"

namespace pitfold {
namespace {

constexpr int AttributeCount = 8;

GpuProgram::Tally programs;

/// What the heap holds in use, where the allocator says.
size_t HeapInUse() {
#ifdef __GLIBC__
    // Blocks that malloc maps separately are not part of uordblks, so the two are added.
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#else
    return 0;
#endif
}

// Takes the rows from top up to but not including bottom. Adding 127 before dividing rounds to the
// nearest: 200 at alpha 128 becomes 25727 / 255 = 100, and at alpha 255 it stays 200.
std::vector<Color32> PremultipliedRows(const Bitmap& bitmap, int top, int bottom) {
    std::vector<Color32> rows(bitmap.Pixels.begin() + ptrdiff_t(top) * bitmap.Width,
                              bitmap.Pixels.begin() + ptrdiff_t(bottom) * bitmap.Width);
    for (Color32& pixel : rows)
        for (uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b})
            *channel = uint8_t((*channel * pixel.a + 127) / 255);
    return rows;
}

void AttachShader(GLuint program, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    // GLSL requires the version line to come first, so the sources passed in must not have one of
    // their own.
    const std::array<const char*, 2> texts{"#version 300 es\nprecision highp float;\n", source.c_str()};
    glShaderSource(shader, texts.size(), texts.data(), nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    std::array<char, 2048> complaint{};
    glGetShaderInfoLog(shader, complaint.size(), nullptr, complaint.data());
    // Only marks the shader: attached to the program, it lives on until that is deleted. Done
    // before the check, so that a failed compilation leaves no shader behind either.
    glDeleteShader(shader);
    if (!compiled) throw std::runtime_error(complaint.data());
}

int ComponentsOf(GLenum type) {
    switch (type) {
    case GL_FLOAT_VEC2: return 2;
    case GL_FLOAT_VEC3: return 3;
    case GL_FLOAT_VEC4: return 4;
    case GL_FLOAT_MAT4: return 16;
    default: return 1;
    }
}

} // namespace

// Leaves both buffers bound, ready for the attribute pointers and the draw call that follow.
const GpuMesh& GpuMesh::Bind(const Mesh& mesh, MeshDetail detail) {
    Mesh::Form& form = mesh.FormFor(detail);
    if (!form.gpu || !form.gpu->Vertices.IsValid()) {
        form.gpu = std::make_unique<GpuMesh>();
        // New buffers are empty, so the data must go up even if it has not changed since the last
        // upload.
        form.stale = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, form.gpu->Vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, form.gpu->Indices);
    if (std::exchange(form.stale, false)) {
        const MeshData& data = *form.data;
        const GLenum usage = mesh._model.IsNull() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBufferData(GL_ARRAY_BUFFER, std::span(data.Vertices).size_bytes(), data.Vertices.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(data.Indices).size_bytes(), data.Indices.data(), usage);
        form.gpu->Vertices.Hold(std::span(data.Vertices).size_bytes());
        form.gpu->Indices.Hold(std::span(data.Indices).size_bytes());
        // Kept with the buffers, so that a draw call matches what was uploaded: 12 triangles give
        // 36 indices.
        form.gpu->IndexCount = data.TriangleCount() * 3;
    }
    return *form.gpu;
}

// Leaves the texture bound to the active texture unit, so the caller must have chosen the unit
// before.
const GpuTexture& GpuTexture::Bind(const Texture& texture) {
    const bool isNew = !texture._gpu || !texture._gpu->Name.IsValid();
    if (isNew) texture._gpu = std::make_unique<GpuTexture>();
    glBindTexture(GL_TEXTURE_2D, texture._gpu->Name);
    const Texture::Options& options = texture._options;
    if (isNew) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The smaller pictures of a mipmapped texture add a third.
        const size_t bytes = size_t(texture.Width()) * size_t(texture.Height()) * sizeof(uint32_t);
        // A mipmapped texture of 256 by 256 counts 262144 * 4 / 3 = 349525 bytes.
        texture._gpu->Name.Hold(options.Mipmaps ? bytes * 4 / 3 : bytes);
        // Blending between two mipmap levels costs about twice the reads, which matters when the
        // processor does them.
        const GLint mipmapped = GlContext::IsSoftware() ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, options.Mipmaps ? mipmapped : GL_LINEAR);
        for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, axis, options.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        // The storage was made without contents, so every row counts as stale.
        texture._staleTop = 0;
        texture._staleBottom = texture.Height();
    }
    const int top = std::exchange(texture._staleTop, 0);
    const int bottom = std::exchange(texture._staleBottom, 0);
    bool changed = false;
    // The range was cleared above in any case; with no pixels in memory there is nothing to send.
    if (top < bottom && !texture._pixels.Pixels.empty()) {
        // The temporary rows live until the call returns, and GL has copied them by then.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, texture.Width(), bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                        PremultipliedRows(texture._pixels, top, bottom).data());
        changed = true;
    }
    // Patches go up after the rows, so where the two overlap the patch is what shows.
    for (const Texture::Patch& patch : std::exchange(texture._patches, {})) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, patch.x, patch.y, patch.pixels.Width, patch.pixels.Height, GL_RGBA,
                        GL_UNSIGNED_BYTE, PremultipliedRows(patch.pixels, 0, patch.pixels.Height).data());
        changed = true;
    }
    // Once, after all uploads, since each run rebuilds every smaller level from the full picture.
    if (changed && options.Mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A new vector, since assigning an empty list would keep the memory.
    if (!options.KeepPixels) texture._pixels.Pixels = std::vector<Color32>();
    texture.Recount();
    return *texture._gpu;
}

// Bind comes first because Attach works on whichever framebuffer is bound. With 0 samples the
// storage is an ordinary one.
GpuSurface::GpuSurface(Vec2Int size, int samples) : Size(size), Samples(samples) {
    Bind();
    Attach(_color, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    Attach(_depth, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
}

// Draws straight into the texture's own storage; only the depth buffer belongs to this surface.
// GpuTexture::Bind runs first and creates that storage if need be.
GpuSurface::GpuSurface(const Texture& texture) : Size(texture.Width(), texture.Height()), Samples(0) {
    Bind();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GpuTexture::Bind(texture).Name, 0);
    Attach(_depth, GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT);
}

void GpuSurface::Attach(const GlName& buffer, unsigned format, unsigned attachment) const {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, format, Size.x, Size.y);
    const size_t bytesPerSample = format == GL_DEPTH_COMPONENT16 ? 2 : 4;
    // Samples of 0 still take one value per pixel. A colour buffer of 100 by 100 with 4 samples
    // counts 160000 bytes, and 24-bit depth is counted as 4 bytes as well.
    buffer.Hold(size_t(Size.x) * size_t(Size.y) * bytesPerSample * size_t(std::max(Samples, 1)));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

void GpuSurface::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    glViewport(0, 0, Size.x, Size.y);
}

// Copies the colours without the depth, and resolves several samples into one. The target must
// have this surface's size, as GL allows no scaling in a resolve. Afterwards the read and draw
// framebuffers differ, so bind again before drawing elsewhere.
void GpuSurface::CopyTo(unsigned framebuffer) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, Size.x, Size.y, 0, 0, Size.x, Size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

GpuProgram::GpuProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    // Other threads allocate meanwhile, so this is an estimate.
    const size_t heapBefore = HeapInUse();
    AttachShader(_name, GL_VERTEX_SHADER, vertexSource);
    AttachShader(_name, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(_name);
    const size_t heapAfter = HeapInUse();
    GLint linked = 0;
    glGetProgramiv(_name, GL_LINK_STATUS, &linked);
    std::array<char, 2048> text{};
    glGetProgramInfoLog(_name, text.size(), nullptr, text.data());
    if (!linked) throw std::runtime_error(text.data());
    // Limited to zero: if the heap shrank from 500 to 450 meanwhile, the unsigned difference would
    // wrap round to a huge number.
    _heapBytes = heapAfter - std::min(heapBefore, heapAfter);
    // Counted after the last throw. A constructor that throws runs no destructor, so a failed
    // program must not be in the tally.
    ++programs.Count;
    programs.HeapBytes += _heapBytes;

    GLint count = 0;
    glGetProgramiv(_name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        Uniform uniform;
        glGetActiveUniform(_name, i, text.size(), nullptr, &uniform.count, &uniform.type, text.data());
        uniform.location = glGetUniformLocation(_name, text.data());
        // GL reports an array by its first element, so "weights[0]" is stored as "weights", the
        // name that Set looks up.
        const std::string name(text.data(), std::strcspn(text.data(), "["));
        if (name.starts_with('_')) _propertyNames.push_back(name);
        _uniforms.emplace(name, uniform);
    }
}

GpuProgram::~GpuProgram() {
    --programs.Count;
    programs.HeapBytes -= _heapBytes;
}

GpuProgram::Tally GpuProgram::Live() {
    return programs;
}

void GpuProgram::Use() const {
    glUseProgram(_name);
}

// The program must be in use, since glUniform acts on the current one. Names that the linked
// shader does not have are ignored, so callers can offer values to any program.
void GpuProgram::Set(std::string_view name, std::span<const float> values) const {
    const auto found = _uniforms.find(name);
    if (found == _uniforms.end()) return;
    const auto& [location, type, count, current] = found->second;
    // A program keeps its uniforms while others are in use, so an unchanged value need not be sent
    // again.
    if (!current.empty() && std::ranges::equal(values, current)) return;
    current.assign(values.begin(), values.end());
    // Makes the list exactly as long as GL will read: three floats for a single vec4 get a zero as
    // the fourth, and surplus values are cut.
    current.resize(size_t(count) * ComponentsOf(type));
    switch (type) {
    case GL_FLOAT: glUniform1fv(location, count, current.data()); break;
    case GL_FLOAT_VEC2: glUniform2fv(location, count, current.data()); break;
    case GL_FLOAT_VEC3: glUniform3fv(location, count, current.data()); break;
    case GL_FLOAT_VEC4: glUniform4fv(location, count, current.data()); break;
    case GL_FLOAT_MAT4: glUniformMatrix4fv(location, count, GL_FALSE, current.data()); break;
    // Integers, booleans and samplers arrive as floats too, and just the first value is sent,
    // rounded.
    default: glUniform1i(location, Math::RoundToInt(current.front())); break;
    }
}

// Reads from the buffer bound to GL_ARRAY_BUFFER at this moment, with the offset in bytes from its
// start. Unsigned bytes are normalised, so 255 reaches the shader as 1.0. The divisor is set both
// ways, because a location may have been per instance in the previous draw.
void SetAttribute(int location, int components, unsigned type, size_t stride, size_t offset, bool perInstance) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, type, type == GL_UNSIGNED_BYTE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

// Switches off what an earlier draw with more attributes left on: from 5 on, these are 5, 6 and 7.
// A new attribute at location 8 or above would need a larger AttributeCount.
void DisableAttributesFrom(int location) {
    for (; location < AttributeCount; ++location)
        glDisableVertexAttribArray(location);
}

} // namespace pitfold
