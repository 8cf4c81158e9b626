/*
 * Turns a class id into a new object: a switch answers for the built-in ids, and a table of
 * creator functions, filled through RegisterClass, answers for the others. ReleaseObject ends an
 * object's life by calling Release before deleting it.
 */
#include "engine/core/zk_class_factory.h"

#include "engine/core/zk_application.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_log.h"

namespace {

const int kClassCount = ZK_CLASS_INPUT + 1;

// Constant-initialised, so registration may happen during static start-up.
ZKClassCreateFunc s_Creators[kClassCount] = {};

template <class T>
ZKObject* CreatePlain() {
    return new (std::nothrow) T;
}

}  // namespace

ZKObject* ZKClassFactory::GetClassObject(int id) {
    switch (id) {
        case ZK_CLASS_OBJECT: return CreatePlain<ZKObject>();
        case ZK_CLASS_LOG:
        case ZK_CLASS_LOG_HTML: return CreatePlain<ZKILog>();
        case ZK_CLASS_APPLICATION: return CreatePlain<ZKApplication>();
        default: break;
    }
    if (id < 0 || id >= kClassCount || !s_Creators[id]) return nullptr;
    return s_Creators[id]();
}

void ZKClassFactory::ReleaseObject(ZKObject* pObject) {
    if (!pObject) return;
    pObject->Release();
    delete pObject;
}

void ZKClassFactory::RegisterClass(int id, ZKClassCreateFunc pCreate) {
    // Other ids are ignored without notice, and registering an id again replaces its creator.
    if (id >= ZK_CLASS_WINDOW && id < kClassCount) s_Creators[id] = pCreate;
}
