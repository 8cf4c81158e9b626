#pragma once
#include <string>

class VKTParticleSystem;

// The particle-system text file: a header with the lifetime and the emitter
// count, then one block of keys per emitter.

// Reads text into pSystem (which should hold no emitters), appending one
// emitter per complete block. Reading stops at the first line that does not
// match the format; what was read before stays. fileName only names the file
// in log lines. False when the text stopped before the last block it announced.
bool VKTReadParticleSystem(const std::string& text, const std::string& fileName, VKTParticleSystem* pSystem);

// The file's text for a system, with line feeds as line ends.
std::string VKTWriteParticleSystem(const VKTParticleSystem& system);

// Longest emitter or texture name the reader takes.
const size_t kVKTParticleMaxName = 255;
// Whether the reader takes the name back as it was written: one word of 1 to
// kVKTParticleMaxName characters, no white space and no zero byte.
bool VKTIsParticleWord(const std::string& name);
// Most emitter blocks the reader takes from one file.
const int kVKTParticleMaxEmitters = 256;
