#pragma once

// What the entry point needs of the unit of static objects.
void RegisterEngineClasses();  // the classes the factory makes at run time
void RegisterCodecs();         // archive codecs, then image codecs, in lookup order
