/*
 * Defines DGMakeLevels with an empty body, so calling it writes nothing.
 */
#include "tools/datagen/dg_generators.h"
#include "tools/datagen/dg_screens.h"
#include "tools/datagen/dg_art.h"
void DGMakeLevels(DGOutput&) {}
