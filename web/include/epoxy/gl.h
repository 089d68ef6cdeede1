#pragma once
// The browser build's stand-in for libepoxy's <epoxy/gl.h>: WebGL 2 is OpenGL ES 3.0, and
// Emscripten links its entry points directly, so there is nothing to load at run time.

#include <GLES3/gl3.h>

/// GL version times ten, as libepoxy answers it (WebGL 2 = OpenGL ES 3.0).
static inline int epoxy_gl_version(void) { return 30; }
/// WebGL is never desktop OpenGL.
static inline int epoxy_is_desktop_gl(void) { return 0; }
