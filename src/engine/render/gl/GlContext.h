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

/// Null when off the screen.
SDL_Window* Window();
/// No GPU: every pixel and vertex is paid for by the processor.
bool IsSoftware();
/// Changes whenever a context is made or closed, which voids every name.
int Generation();

/// Frees the objects whose owners have gone.
void CollectGarbage();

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

private:
    Kind _kind;
    unsigned _name = 0;
    int _generation;
};

} // namespace pitfold
