// The engine's codes as OpenGL enumerants: texture parameters, compare
// functions and blend factors, with the codes outside each group.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/render/zk_gl_codes.h"

namespace {

// Each test runs a table of engine codes through one conversion function and compares the results
// with the OpenGL constants. The tables also hold codes from outside the group, which pin down the
// fallback: 0 for filters, wraps and compare functions, GL_ONE for blend factors. The functions
// are called without a window or context, so these tests need no set-up and can run in any order.
struct CodeCase {
    int code;
    unsigned int expected;
};

TEST(GLCodes, TextureFiltersAndWraps) {
    // The last two rows must give 0: a number that is no filter, and a wrap code, which is valid
    // elsewhere but not here. 0 cannot be mistaken for a result, since none of these filter
    // constants is 0.
    const CodeCase kFilters[] = {{ZK_FILTER_NEAREST, GL_NEAREST},
                                 {ZK_FILTER_LINEAR, GL_LINEAR},
                                 {ZK_FILTER_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST},
                                 {ZK_FILTER_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
                                 {39, 0},
                                 {ZK_WRAP_REPEAT, 0}};
    // The code is printed on failure, as the line number is the same for every row.
    for (const auto& c : kFilters) EXPECT_EQ(ZKGLFilter(c.code), c.expected) << c.code;
    const CodeCase kWraps[] = {{ZK_WRAP_REPEAT, GL_REPEAT}, {ZK_WRAP_CLAMP, GL_CLAMP}, {43, 0}, {46, 0}};
    for (const auto& c : kWraps) EXPECT_EQ(ZKGLWrap(c.code), c.expected) << c.code;
}

TEST(GLCodes, CompareFunctions) {
    // GL_NEVER is not 0 in OpenGL, so a 0 for codes 45 and 54 stays distinct from every real
    // compare function.
    const CodeCase kCases[] = {{ZK_CMP_NEVER, GL_NEVER},   {ZK_CMP_LESS, GL_LESS},         {ZK_CMP_EQUAL, GL_EQUAL},
                               {ZK_CMP_LEQUAL, GL_LEQUAL}, {ZK_CMP_GREATER, GL_GREATER},   {ZK_CMP_NOTEQUAL, GL_NOTEQUAL},
                               {ZK_CMP_GEQUAL, GL_GEQUAL}, {ZK_CMP_ALWAYS, GL_ALWAYS},     {45, 0},
                               {54, 0}};
    for (const auto& c : kCases) EXPECT_EQ(ZKGLCompare(c.code), c.expected) << c.code;
}

TEST(GLCodes, BlendFactorsWithOneForAnyOtherCode) {
    // GL_ZERO is itself 0, so here a result of 0 is a real factor and could not mark an unknown
    // code. The last three rows, one of them negative, expect GL_ONE instead.
    const CodeCase kCases[] = {{ZK_BLEND_ZERO, GL_ZERO},
                               {ZK_BLEND_ONE, GL_ONE},
                               {ZK_BLEND_SRC_COLOR, GL_SRC_COLOR},
                               {ZK_BLEND_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR},
                               {ZK_BLEND_DST_COLOR, GL_DST_COLOR},
                               {ZK_BLEND_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_DST_COLOR},
                               {ZK_BLEND_SRC_ALPHA, GL_SRC_ALPHA},
                               {ZK_BLEND_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                               {ZK_BLEND_DST_ALPHA, GL_DST_ALPHA},
                               {ZK_BLEND_ONE_MINUS_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA},
                               {ZK_BLEND_SRC_ALPHA_SATURATE, GL_SRC_ALPHA_SATURATE},
                               {53, GL_ONE},
                               {65, GL_ONE},
                               {-1, GL_ONE}};
    for (const auto& c : kCases) EXPECT_EQ(ZKGLBlend(c.code), c.expected) << c.code;
}

}  // namespace
