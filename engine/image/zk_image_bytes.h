/*
 * Moves 16- and 32-bit values to and from bytes with shifts, so neither the host's byte order nor
 * the alignment of p matters; the 32-bit helpers combine two 16-bit halves.
 */
#pragma once
#include <cstdint>

// Little-endian fields of the picture file headers.
inline uint32_t ZKReadLE16(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

inline uint32_t ZKReadLE32(const unsigned char* p) {
    return ZKReadLE16(p) | (ZKReadLE16(p + 2) << 16);
}

inline void ZKWriteLE16(unsigned char* p, uint32_t value) {
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

inline void ZKWriteLE32(unsigned char* p, uint32_t value) {
    ZKWriteLE16(p, value & 0xFFFF);
    ZKWriteLE16(p + 2, value >> 16);
}
