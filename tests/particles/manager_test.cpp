// The manager: particle textures, automatic removal, and drawing through the
// recording render system.
#include <filesystem>
#include <memory>

#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "tests/image/image_fixtures.h"
#include "tests/particles/particle_fixture.h"
#include "tests/support/recording_render_system.h"

namespace particletest {
namespace {

// Points the engine globals at a files manager, a codec manager that knows only TGA, and a
// recording render system, all owned by the fixture. The particle manager sits in the base class
// and so outlives these members, which is why its textures have to go in TearDown and not in a
// destructor.
class ParticleManagerTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        m_Saved = g_ZKSingletons;
        m_Images.RegisterCodec(&m_Tga);
        g_ZKSingletons.pFilesManager = &m_Files;
        g_ZKSingletons.pImageCodecManager = &m_Images;
        g_ZKSingletons.pRenderSystem = &m_Render;
    }
    void TearDown() override {
        ParticleTest::TearDown();  // releases the textures while the recorder lives
        // The saved globals return last: until then they point at members of this fixture, which
        // die with the test.
        g_ZKSingletons = m_Saved;
    }
    // Writes a valid TGA with three bytes of 0x80 for each pixel, whatever extension the path has,
    // so a test can put good picture data under a wrong name.
    static void WriteTga(const std::string& path, int width, int height) {
        zkimagetest::TgaFields fields;
        fields.width = width;
        fields.height = height;
        zktest::WriteFile(path, zkimagetest::MakeTga(fields, zkimagetest::Bytes(width * height * 3, 0x80)));
    }
    // Puts a system straight into the manager's list without loading a file. The list holds the
    // raw pointer from then on, so the returned pointer must not be used once Update or DestroyAll
    // has removed the system.
    VKTParticleSystem* AddSystem(int bAutoRemove) {
        VKTParticleSystem* pSystem = new VKTParticleSystem;
        pSystem->SetAutoRemove(bAutoRemove);
        m_Manager.m_Systems.push_back(pSystem);
        return pSystem;
    }
    // The clock moves first, so that Update sees these milliseconds as elapsed time.
    void Frame(unsigned ms) {
        Advance(ms);
        m_Manager.Update();
    }

    ZKEngineSingletons m_Saved;
    ZKFilesManager m_Files;
    ZKImageCodecTGA m_Tga;
    ZKImageCodecManager m_Images;
    ZKRecordingRenderSystem m_Render;
};

// Six entries go into the folder and two come out as textures; each of the others fails for a
// different reason.
TEST_F(ParticleManagerTest, LoadTexturesKeepsEveryDecodableTgaUnderItsListedName) {
    WriteTga("Data/ps/spark.tga", 4, 4);
    WriteTga("Data/ps/Glow.TGA", 8, 4);
    WriteTga("Data/ps/odd.tga", 3, 3);       // not a power of two
    WriteTga("Data/ps/picture.png", 4, 4);   // not a .tga name
    zktest::WriteFile("Data/ps/junk.tga", "not a picture");
    // A folder with a .tga name must not be taken for a picture.
    std::filesystem::create_directories("Data/ps/folder.tga");
    // The folder is accepted with and without a closing backslash. The second pass also reloads
    // over a full table: without the release, four textures would be alive instead of two.
    for (const char* folder : {"Data\\ps", "Data\\ps\\"}) {
        m_Manager.LoadTextures(folder);
        ASSERT_EQ(m_Manager.m_Textures.size(), 2u) << folder;
        // Keys keep the case of the file name and sort by character code, so the capital G comes
        // before the small s.
        EXPECT_EQ(m_Manager.m_Textures.begin()->first, "Glow.TGA");
        EXPECT_EQ(m_Manager.m_Textures.rbegin()->first, "spark.tga");
        EXPECT_EQ(m_Render.LiveTextureCount(), 2) << "the old table is released first";
    }
    // One creation of spark.tga in each pass. The 4x4 picture.png would raise the count if its
    // contents decided instead of its name.
    EXPECT_EQ(m_Render.CountCalls("CreateTexture(4x4,"), 2);
    // Every texture must be created with the same closing arguments; the entry for a null result
    // carries none and is passed over.
    for (const std::string& call : m_Render.CallsStartingWith("CreateTexture(")) {
        if (call != "CreateTexture->null") {
            EXPECT_NE(call.find(",43,41,45,45,1)"), std::string::npos) << call;
        }
    }
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Data\\ps\\odd.tga"), std::string::npos);
    EXPECT_NE(log.find("Data\\ps\\junk.tga"), std::string::npos);
    m_Manager.ReleaseTextures();
    EXPECT_TRUE(m_Manager.m_Textures.empty());
    EXPECT_EQ(m_Render.LiveTextureCount(), 0);
}

// The first load fills the table with one texture, so the zero at the end shows that a folder that
// is not there still drops the old table.
TEST_F(ParticleManagerTest, MissingFolderGivesAnEmptyTable) {
    WriteTga("Data/ps/spark.tga", 4, 4);
    m_Manager.LoadTextures("Data\\ps");
    m_Manager.LoadTextures("Data\\nothing");
    EXPECT_TRUE(m_Manager.m_Textures.empty());
    EXPECT_EQ(m_Render.LiveTextureCount(), 0);
}

// Systems without emitters finish at their first update. The kept one stands between two that are
// removed, and the running one directly follows a removed one, so a removal that skips or drops a
// neighbour shows up here.
TEST_F(ParticleManagerTest, UpdateRemovesFinishedAutomaticSystemsOnly) {
    VKTParticleSystem* pKept = nullptr;
    AddSystem(1);
    pKept = AddSystem(0);
    AddSystem(1);
    VKTParticleSystem* pRunning = AddSystem(1);
    pRunning->m_Emitters.push_back(MakeEmitter(100, 0.5f));
    pRunning->SetLifetime(0.2f);
    Frame(100);
    ASSERT_EQ(m_Manager.m_Systems.size(), 2u);
    EXPECT_EQ(m_Manager.m_Systems.front(), pKept);
    EXPECT_TRUE(pKept->m_bFinished);
    EXPECT_EQ(m_Manager.m_Systems.back(), pRunning);
    // This brings the run to 0.5 s. Emission ended at about 0.2 s, but particles live 0.5 s, so
    // some remain and hold the system in the list.
    for (int frame = 0; frame < 4; ++frame) Frame(100);
    EXPECT_FALSE(pRunning->m_Emitters[0]->m_bEmitting);
    EXPECT_FALSE(pRunning->m_Emitters[0]->m_Particles.empty());
    ASSERT_EQ(m_Manager.m_Systems.size(), 2u);
    // At 0.8 s even the particles born last, at about 0.2 s, have passed their end at about 0.7 s,
    // and the system goes.
    for (int frame = 0; frame < 3; ++frame) Frame(100);
    ASSERT_EQ(m_Manager.m_Systems.size(), 1u);
    EXPECT_EQ(m_Manager.m_Systems.front(), pKept);
    m_Manager.DestroyAll();
    EXPECT_TRUE(m_Manager.m_Systems.empty());
}

// The 5000 ms pass without an update, as in a pause. ResetTimers drops them, so the run time is
// 0.5 + 0.1 = 0.6 s; otherwise the last frame would count 5.1 s.
TEST_F(ParticleManagerTest, ResetTimersReachesEverySystem) {
    VKTParticleSystem* pSystem = AddSystem(0);
    pSystem->SetLifetime(1.0f);
    Frame(500);
    Advance(5000);
    m_Manager.ResetTimers();
    Frame(100);
    EXPECT_NEAR(pSystem->GetRunSeconds(), 0.6f, 1e-5f);
}

// Adds one loaded texture, spark.tga, an uneven screen scale that tells x from y, and random draws
// that all answer 0, so the particles of an emitter come out alike.
class ParticleDrawTest : public ParticleManagerTest {
protected:
    void SetUp() override {
        ParticleManagerTest::SetUp();
        WriteTga("Data/ps/spark.tga", 4, 4);
        m_Manager.LoadTextures("Data\\ps");
        m_Manager.SetScale(2.0f, 0.5f);
        ScriptRandoms({0.0f});
        m_pSystem = AddSystem(0);
        m_pSystem->SetLifetime(-1.0f);
    }
    // The emitter goes into the fixture's system, so this may be called only while that system is
    // still in the manager's list.
    VKTParticleEmitter* AddEmitter(const std::string& texture, int bRenderable) {
        VKTParticleEmitter* pEmitter = MakeEmitter(10, 5.0f);
        pEmitter->SetTexture(texture);
        pEmitter->SetRenderable(bRenderable);
        m_pSystem->m_Emitters.push_back(pEmitter);
        return pEmitter;
    }
    // Returns the calls of RenderAll alone: texture creation and anything recorded during the
    // update are cleared first.
    std::vector<std::string> RenderFrame() {
        Frame(300);
        m_Render.ClearCalls();
        m_Manager.RenderAll();
        return m_Render.TakeCalls();
    }
    // Belongs to the manager's list and is left dangling by DestroyAll. Automatic removal is off,
    // so Update leaves it in place.
    VKTParticleSystem* m_pSystem = nullptr;
};

TEST_F(ParticleDrawTest, EachParticleIsColourQuadAndPointWithTheEmittersTexture) {
    VKTParticleEmitter* pEmitter = AddEmitter("spark.tga", 1);
    const std::vector<std::string> calls = RenderFrame();
    ASSERT_EQ(pEmitter->m_Particles.size(), 4u);
    // Straight up from (512, 384) at speed 20 and acceleration 10 for 0.3 s of a
    // 5 s life: centre (512, 390.45) and size 24.1, scaled by (2, 0.5); yellow
    // to magenta and opaque to clear, 6 % of the way.
    std::vector<std::string> expected = {"Bind(T1)"};
    // The texture is bound once for the emitter, not once for each particle.
    for (int i = 0; i < 4; ++i) {
        // The digits run red, green, blue, alpha. At 6 %, green and alpha fall to 239.7 and blue
        // rises to 15.3, which round to F0 and 0F.
        expected.push_back("SetColor(#FFF00FF0)");
        // Half the size is 12.05, so x runs from 499.95 to 524.05 and y from 378.4 to 402.5.
        // Scaled, that is 999.9 to 1048.1 and 189.2 to 201.25, and the fractions are cut off, not
        // rounded.
        expected.push_back("DrawTexturedQuad(null,999,189,1048,189,1048,201,999,201,0)");
        expected.push_back("DrawPoint(1024,195,0)");
    }
    expected.push_back("SetColor(#FFFFFFFF)");
    EXPECT_EQ(calls, expected);
}

// The texture look-up minds the case of the name. An emitter that draws nothing does not even bind
// a texture, yet its particles are still born and grow older.
TEST_F(ParticleDrawTest, HiddenOrUntexturedEmittersMoveButDrawNothing) {
    VKTParticleEmitter* pHidden = AddEmitter("spark.tga", 0);
    VKTParticleEmitter* pWrongCase = AddEmitter("SPARK.TGA", 1);
    VKTParticleEmitter* pMissing = AddEmitter("NO_TEXTURE_!", 1);
    const std::vector<std::string> calls = RenderFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"SetColor(#FFFFFFFF)"});
    EXPECT_EQ(m_Manager.m_Textures.size(), 1u) << "the look-up adds nothing";
    for (VKTParticleEmitter* pEmitter : {pHidden, pWrongCase, pMissing}) {
        ASSERT_EQ(pEmitter->m_Particles.size(), 4u);
        EXPECT_GT(pEmitter->m_Particles.front().m_Age, 0.0f);
    }
}

// A loaded system whose emitter names a texture the table lacks says so in
// the log: the system's file, the emitter and the texture it could not find.
TEST_F(ParticleDrawTest, LoadNamesTheSystemAndEachTextureItCannotFind) {
    std::string text = DefaultSystemText();
    text.replace(text.find("NO_TEXTURE_!"), 12, "spark.tga");
    text.replace(text.find("EMITERSCOUNT = 1"), 16, "EMITERSCOUNT = 2");
    // Everything from the first section heading on is the emitter's block; a changed copy of it
    // becomes the second emitter.
    const std::string block = text.substr(text.find("\n[ "));
    std::string missing = block;
    // The second find has to search the text after the first replacement, which shortens it by
    // three characters. C++17 guarantees that order in a chained call.
    missing.replace(missing.find("EMITER_0"), 8, "GLINT").replace(missing.find("spark.tga"), 9, "SPARK.TGA");
    zktest::WriteFile("Data/ps/PS_HALF_DRAWN", text + missing);
    zktest::TakeLogText();
    // A texture that cannot be found is only a warning; the load still succeeds.
    ASSERT_EQ(m_Manager.Load("PS_HALF_DRAWN", 0), 1);
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Warning: VKTParticleManager::Load() Data\\ps\\PS_HALF_DRAWN: emitter GLINT names the "
                       "texture SPARK.TGA, which is not among the particle textures; its particles are not drawn."),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("EMITER_0"), std::string::npos) << "its texture is there";
}

TEST_F(ParticleDrawTest, ColourIsWhiteAfterRenderAllEvenWithNothingToDraw) {
    m_Manager.DestroyAll();
    m_Manager.RenderAll();
    EXPECT_EQ(m_Render.GetColor(), ZKColor(255, 255, 255, 255));
    // DestroyAll took the fixture's system with it, so this part builds a new one instead of using
    // AddEmitter.
    AddSystem(0)->m_Emitters.push_back(MakeEmitter(10, 5.0f));
    m_Manager.m_Systems.back()->m_Emitters[0]->SetTexture("spark.tga");
    RenderFrame();
    EXPECT_EQ(m_Render.GetColor(), ZKColor(255, 255, 255, 255));
}

}  // namespace
}  // namespace particletest
