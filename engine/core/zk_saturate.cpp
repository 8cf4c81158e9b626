/*
 * Narrows doubles and 64-bit integers to int, testing the limits before the cast because an
 * out-of-range double conversion is undefined.
 */
#include "engine/core/zk_saturate.h"

#include <climits>
#include <cmath>

int ZKTruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return int(value);
}

int ZKClampToInt(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}
