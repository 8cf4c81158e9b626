/*
 * Gives the image codec tests their shared set-up: it publishes a files manager and a codec
 * manager through the global singletons, and takes them back afterwards. Load writes bytes to a
 * file and decodes them through the manager, so a test covers dispatch as well as decoding.
 */
#pragma once
#include <memory>
#include <string>
#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/test_env.h"

namespace zkimagetest {

// A temporary working folder with a files manager and the four codecs
// registered in the start-up order.
class CodecTest : public zktest::TempDirTest {
protected:
    void SetUp() override {
        zktest::TempDirTest::SetUp();
        m_Manager.RegisterCodec(&m_Bmp);
        m_Manager.RegisterCodec(&m_Jpg);
        m_Manager.RegisterCodec(&m_Png);
        m_Manager.RegisterCodec(&m_Tga);
        g_ZKSingletons.pFilesManager = &m_Files;
        g_ZKSingletons.pImageCodecManager = &m_Manager;
        // Drops messages logged so far, so that tests count only their own.
        zktest::TakeLogText();
    }

    void TearDown() override {
        g_ZKSingletons.pFilesManager = nullptr;
        g_ZKSingletons.pImageCodecManager = nullptr;
        zktest::TempDirTest::TearDown();
    }

    std::unique_ptr<ZKImage> Load(const std::string& name, const std::string& bytes) {
        zktest::WriteFile(name, bytes);
        // The caller owns the image; null means that no codec took the file.
        return std::unique_ptr<ZKImage>(m_Manager.LoadImage(name));
    }

    static int CountOf(const std::string& text, const std::string& what) {
        int count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    }

    ZKFilesManager m_Files;
    ZKImageCodecBMP m_Bmp;
    ZKImageCodecJPG m_Jpg;
    ZKImageCodecPNG m_Png;
    ZKImageCodecTGA m_Tga;
    // Declared last and so destroyed first, before the codecs it was given pointers to.
    ZKImageCodecManager m_Manager;
};

}  // namespace zkimagetest
