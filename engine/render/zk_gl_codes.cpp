/*
 * Translates engine codes to OpenGL enumerants through one static table per parameter, all read by
 * the same bounds-checked lookup. Each table's order must follow its codes, counting up from the
 * one passed as first.
 */
#include "engine/render/zk_gl_codes.h"

#include <GL/gl.h>
#include <cstddef>
#include "engine/core/zk_constants.h"

namespace {

// N is deduced from the array, so a longer table widens the accepted range by itself.
template <size_t N>
unsigned int Lookup(const unsigned int (&table)[N], int first, int code, unsigned int fallback) {
    const int index = code - first;
    // With the two wrap entries, index 0 or 1 reads the table; -1 or 2 gives the fallback.
    return index >= 0 && index < int(N) ? table[index] : fallback;
}

}  // namespace

unsigned int ZKGLFilter(int code) {
    static const unsigned int kFilters[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    return Lookup(kFilters, ZK_FILTER_NEAREST, code, 0);
}

unsigned int ZKGLWrap(int code) {
    static const unsigned int kWraps[] = {GL_REPEAT, GL_CLAMP};
    return Lookup(kWraps, ZK_WRAP_REPEAT, code, 0);
}

unsigned int ZKGLCompare(int code) {
    static const unsigned int kCompares[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                             GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return Lookup(kCompares, ZK_CMP_NEVER, code, 0);
}

unsigned int ZKGLBlend(int code) {
    static const unsigned int kFactors[] = {GL_ZERO,
                                            GL_ONE,
                                            GL_SRC_COLOR,
                                            GL_ONE_MINUS_SRC_COLOR,
                                            GL_DST_COLOR,
                                            GL_ONE_MINUS_DST_COLOR,
                                            GL_SRC_ALPHA,
                                            GL_ONE_MINUS_SRC_ALPHA,
                                            GL_DST_ALPHA,
                                            GL_ONE_MINUS_DST_ALPHA,
                                            GL_SRC_ALPHA_SATURATE};
    // GL_ZERO is itself 0, so a fallback of 0 here would be a real factor, not a sign of an
    // unknown code.
    return Lookup(kFactors, ZK_BLEND_ZERO, code, GL_ONE);
}
