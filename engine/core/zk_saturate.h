#pragma once
#include <cstdint>

// Conversions for coordinates and values that may come from files or typed
// text: they stay inside the int range instead of overflowing.

// Rounds toward zero; NaN gives 0, values beyond the int range give its ends.
int ZKTruncToInt(double value);
// The value kept inside the int range.
int ZKClampToInt(int64_t value);
// a + b, kept inside the int range.
inline int ZKSaturatedAdd(int a, int b) { return ZKClampToInt(int64_t(a) + int64_t(b)); }
