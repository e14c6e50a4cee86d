// The browser's GL is WebGL 2, which is OpenGL ES 3.0: the renderer's GL
// calls come straight from the ES 3 header instead of a loader.
#pragma once
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
