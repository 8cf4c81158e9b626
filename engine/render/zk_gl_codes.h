#pragma once
// The engine's codes as OpenGL enumerants; 0 where a code has no meaning for
// the parameter, so the caller leaves the setting alone.

unsigned int ZKGLFilter(int code);
unsigned int ZKGLWrap(int code);
unsigned int ZKGLCompare(int code);
// Any code outside the blend factors counts as GL_ONE.
unsigned int ZKGLBlend(int code);
