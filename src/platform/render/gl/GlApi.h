/*
 * Turns one list of function names into the pointers GL is called through, so that declaration,
 * definition and loading cannot drift apart. The list is expanded here into declarations and twice
 * more in GlApi.cpp, into null definitions and into lookups. load must succeed before a call goes
 * through a pointer, since calling a null one is undefined; GlRenderer::create checks loaded()
 * before it builds anything. The pointers are shared by the whole program, and another load
 * overwrites them. GL calls act on the context current on the calling thread.
 */
#pragma once
// The GL 3.3 core entry points the renderer uses, loaded at run time through the window
// layer's address lookup into pointers of our own namespace.
#include <GL/glcorearb.h>

// One row per required function: its pointer type, then its name without the gl prefix, which load
// puts back. X(PFNGLCLEARPROC, Clear) thus becomes a pointer named Clear, filled from the lookup
// of "glClear". Rows carry no separators, so the macro passed as X has to supply its own semicolon
// or statement. Each row but the last ends in a backslash; a row without one ends the list there.
// An added name becomes mandatory, and load fails on a driver that lacks it, so an optional
// function is declared apart, as ReleaseShaderCompiler is.
#define KES_GL_FUNCTIONS(X)                                      \
    X(PFNGLGETSTRINGPROC, GetString)                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                         \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLSCISSORPROC, Scissor)                                 \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                           \
    X(PFNGLDEPTHRANGEPROC, DepthRange)                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLCOLORMASKPROC, ColorMask)                             \
    X(PFNGLCULLFACEPROC, CullFace)                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLFINISHPROC, Finish)                                   \
    X(PFNGLFLUSHPROC, Flush)                                     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                     \
    X(PFNGLTEXIMAGE3DPROC, TexImage3D)                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                   \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                           \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLGENQUERIESPROC, GenQueries)                           \
    X(PFNGLDELETEQUERIESPROC, DeleteQueries)                     \
    X(PFNGLBEGINQUERYPROC, BeginQuery)                           \
    X(PFNGLENDQUERYPROC, EndQuery)                               \
    X(PFNGLGETQUERYOBJECTUI64VPROC, GetQueryObjectui64v)

namespace kes::gl {

// extern keeps a single set of pointers, defined in GlApi.cpp; without it each source file
// including this header would define its own and linking would fail. A row's type has to match the
// real function's signature, because load casts the address it is given and nothing checks the
// cast.
#define KES_GL_DECLARE(type, name) extern type name;
KES_GL_FUNCTIONS(KES_GL_DECLARE)
#undef KES_GL_DECLARE

// Entry points the renderer does without when a driver lacks them (null then).
extern PFNGLRELEASESHADERCOMPILERPROC ReleaseShaderCompiler;

using ProcLookup = void* (*)(const char* name);
// Loads every entry point; false with the first missing name.
bool load(ProcLookup lookup, const char** missing = nullptr);
// True after a load that found the whole list. It turns false as soon as another load starts and
// stays so if that one fails. ReleaseShaderCompiler may be null even when this is true, so it
// needs its own test before a call.
bool loaded();

}  // namespace kes::gl
