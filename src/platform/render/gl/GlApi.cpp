/*
 * Defines the GL pointers as null and fills them from the lookup; loaded() turns true only after
 * the whole required list was found.
 */
#include "platform/render/gl/GlApi.h"

namespace kes::gl {

#define KES_GL_DEFINE(type, name) type name = nullptr;
KES_GL_FUNCTIONS(KES_GL_DEFINE)
#undef KES_GL_DEFINE
PFNGLRELEASESHADERCOMPILERPROC ReleaseShaderCompiler = nullptr;

namespace {
bool g_loaded = false;
}

bool load(ProcLookup lookup, const char** missing) {
    g_loaded = false;
#define KES_GL_LOAD(type, name)                        \
    name = reinterpret_cast<type>(lookup("gl" #name)); \
    if (!name) {                                       \
        if (missing) *missing = "gl" #name;            \
        return false;                                  \
    }
    // Stops at the first missing name: pointers before it are already replaced, later ones keep
    // their old values.
    KES_GL_FUNCTIONS(KES_GL_LOAD)
#undef KES_GL_LOAD
    ReleaseShaderCompiler =
        reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(lookup("glReleaseShaderCompiler"));
    g_loaded = true;
    return true;
}

bool loaded() {
    return g_loaded;
}

}  // namespace kes::gl
