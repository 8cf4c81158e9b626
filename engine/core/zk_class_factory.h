#pragma once
#include <new>
#include "engine/core/zk_object.h"

typedef ZKObject* (*ZKClassCreateFunc)();

// Makes and destroys the engine's replaceable objects by class id. The log, the
// application and the bare object are built in; the window, input and render
// back ends live in rooms that build on this one, so the start-up code registers
// their constructors. An id without a constructor yields null.
class ZKClassFactory {
public:
    static ZKObject* GetClassObject(int id);
    static void ReleaseObject(ZKObject* pObject);
    static void RegisterClass(int id, ZKClassCreateFunc pCreate);
};

// Registers a class with a default constructor: ZKRegisterClass<ZKGLRenderSystem>(ZK_CLASS_RENDER_GL).
template <class T>
void ZKRegisterClass(int id) {
    ZKClassFactory::RegisterClass(id, []() -> ZKObject* { return new (std::nothrow) T; });
}
