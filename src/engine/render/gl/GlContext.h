#pragma once

#include "core/math/Math.h"

struct SDL_Window;

namespace pitfold {

/// The one OpenGL ES context, with its window, which may be hidden and off the screen.
namespace GlContext {

/// Makes one off the screen if there is none. Throws if it cannot.
void Ensure();
void OpenWindow(const std::string& title, Vec2Int size);
void Close();

/// Whether there is a context, on the screen or off it, to take GL calls.
bool IsMade();
/// Null when off the screen.
SDL_Window* Window();
/// No GPU: every pixel and vertex is paid for by the processor.
bool IsSoftware();
/// Changes whenever a context is made or closed, which voids every name.
int Generation();

/// Frees the objects whose owners have gone.
void CollectGarbage();

/// The bytes that the live objects of each kind were last given, as their owners reported them.
size_t HeldBytes(int kind);

} // namespace GlContext

/// Owns one GL object. It may be destroyed at any time, with or without a context.
class GlName {
public:
    enum class Kind { Buffer, Texture, Framebuffer, Renderbuffer, Program };

    explicit GlName(Kind kind);
    ~GlName();
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    operator unsigned() const { return _name; }
    bool IsValid() const { return _generation == GlContext::Generation(); }
    /// What its storage now takes, for the tally of `GlContext::HeldBytes`.
    void Hold(size_t bytes) const;

private:
    Kind _kind;
    unsigned _name = 0;
    int _generation;
    mutable size_t _bytes = 0;
};

} // namespace pitfold
