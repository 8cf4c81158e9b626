#pragma once

class VKTGameWorld;

// What the entry point needs of the unit of static objects.
void RegisterEngineClasses();  // the classes the factory makes at run time
void RegisterCodecs();         // archive codecs, then image codecs, in lookup order
void InstallFrontEnd(VKTGameWorld* pWorld);  // the screens and dialogs the world opens
