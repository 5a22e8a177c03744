// GL for the render device's own files only: entry points come straight from
// libGL (compatibility profile), no loader. Nothing outside this folder
// includes it.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace vok::gl {

inline GLenum Primitive(int kind) {
    static const GLenum kModes[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
                                    GL_TRIANGLE_FAN};
    return kind >= 0 && kind < 6 ? kModes[kind] : GL_TRIANGLES;
}

// Vertices (indices) that `primitives` primitives of a kind take.
inline int ElementCount(int kind, int primitives) {
    switch (kind) {
        case 0: return primitives;
        case 1: return primitives * 2;
        case 2: return primitives + 1;
        case 4:
        case 5: return primitives + 2;
        default: return primitives * 3;
    }
}

// Texturing off on the active unit: no 2D texture, no generated coordinates.
inline void DisableTexturing() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
}

inline GLenum Comparison(int c) {
    static const GLenum kFuncs[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                                    GL_ALWAYS};
    return c >= 1 && c <= 8 ? kFuncs[c - 1] : GL_ALWAYS;
}

inline GLenum BlendFactor(int f) {
    static const GLenum kFactors[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                      GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};
    return f >= 1 && f <= 11 ? kFactors[f - 1] : GL_ONE;
}

struct sPixelFormat {
    GLenum internal = 0, format = 0, type = 0;
    bool compressed = false;
};

inline sPixelFormat PixelFormat(int kind) {
    switch (kind) {
        case 1: return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false};
        case 2: return {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false};
        case 3: return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
        case 4: return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, false};
        case 5: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, false};
        case 6: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
        // The RGBA variant of DXT1: transparent texels sample as alpha 0.
        case 7: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
        case 8: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
        case 9: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
        default: return {};
    }
}

}  // namespace vok::gl
