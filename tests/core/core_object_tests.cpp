/*
 * Checks the class factory, the null state of the runtime singletons before start-up, and two
 * string helpers. The factory's registrations belong to the whole process, so the test that fills
 * the input slot empties it again at the end. CountingObject serves as the registered class, and
 * its static counters show what the factory did to an object that no longer exists.
 */
#include <gtest/gtest.h>

#include "engine/core/zk_application.h"
#include "engine/core/zk_class_factory.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_string.h"

namespace {

struct CountingObject : ZKObject {
    static int s_Releases, s_Destroyed;
    // Release only counts and frees nothing, so ReleaseObject has to destroy the object as well
    // for s_Destroyed to reach 1.
    void Release() override { ++s_Releases; }
    ~CountingObject() override { ++s_Destroyed; }
};
int CountingObject::s_Releases = 0;
int CountingObject::s_Destroyed = 0;

TEST(ClassFactory, MakesBuiltInClassesAndNullForTheRest) {
    ZKObject* pObject = ZKClassFactory::GetClassObject(ZK_CLASS_OBJECT);
    ASSERT_NE(pObject, nullptr);
    ZKClassFactory::ReleaseObject(pObject);

    for (int id : {ZK_CLASS_LOG, ZK_CLASS_LOG_HTML}) {
        ZKObject* pLog = ZKClassFactory::GetClassObject(id);
        // The cast is checked at run time, so an object of the wrong class fails here with its id
        // printed.
        EXPECT_NE(dynamic_cast<ZKILog*>(pLog), nullptr) << id;
        ZKClassFactory::ReleaseObject(pLog);
    }
    // Unregistered back ends and ids outside the class range give nothing.
    for (int id : {int(ZK_CLASS_RENDER_GL), int(ZK_CLASS_RENDER_D3D8), 8, 67, -1, 1000}) {
        EXPECT_EQ(ZKClassFactory::GetClassObject(id), nullptr) << id;
    }
}

TEST(ClassFactory, RegisteredClassIsMadeAndReleasedBeforeDestruction) {
    ZKRegisterClass<CountingObject>(ZK_CLASS_INPUT);
    ZKObject* pObject = ZKClassFactory::GetClassObject(ZK_CLASS_INPUT);
    ASSERT_NE(dynamic_cast<CountingObject*>(pObject), nullptr);
    ZKClassFactory::ReleaseObject(pObject);
    EXPECT_EQ(CountingObject::s_Releases, 1);
    EXPECT_EQ(CountingObject::s_Destroyed, 1);
    // Null has to be accepted: the call passes by simply returning.
    ZKClassFactory::ReleaseObject(nullptr);
    // Registering a null creator empties the slot, so the lookup below gives null again.
    ZKClassFactory::RegisterClass(ZK_CLASS_INPUT, nullptr);
    EXPECT_EQ(ZKClassFactory::GetClassObject(ZK_CLASS_INPUT), nullptr);
    // The built-in classes cannot be replaced.
    ZKRegisterClass<CountingObject>(ZK_CLASS_LOG);
    ZKObject* pLog = ZKClassFactory::GetClassObject(ZK_CLASS_LOG);
    EXPECT_NE(dynamic_cast<ZKILog*>(pLog), nullptr);
    // Deleting through the base pointer works because ZKObject's destructor is virtual, as the
    // override in CountingObject requires.
    delete pLog;
}

TEST(Singletons, RuntimeObjectsAreNullBeforeTheEntryPoint) {
    EXPECT_EQ(GetWindow(), nullptr);
    EXPECT_EQ(GetRenderSystem(), nullptr);
    EXPECT_EQ(GetInput(), nullptr);
}

TEST(Strings, FileExtension) {
    // The extension starts after the last dot of the whole string, not of its last path component,
    // so a dot in a folder name counts: "Data\\gui.d\\file" gives "d\\file".
    const struct { const char* path; const char* extension; } cases[] = {
        {"image.bmp", "bmp"},      {"a.tar.gz", "gz"},   {"noextension", ""},
        {"ends.with.", ""},        {".tga", "tga"},      {"Data\\gui.d\\file", "d\\file"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(ToUpper(GetFileExtension("logo.bmp")), "BMP");
    EXPECT_EQ(ToUpper("Mixed 1.x"), "MIXED 1.X");
}

}  // namespace
