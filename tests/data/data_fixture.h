#pragma once
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "engine/files/zk_files_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"

namespace zkdata {

// Runs in the build folder, where the generator wrote Data, with the files
// manager searching "Data" and the four image codecs registered, as the game
// has them after its title screen starts.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ZKImage> LoadImage(const std::string& name);
    static bool FileExists(const std::string& nameUnderData);

    ZKFilesManager m_Files;
    ZKImageCodecSet m_CodecSet;
    ZKImageCodecManager m_Codecs;
    std::string m_OldDir;
};

// Every picture of the data set: its name under Data (Windows form, as the
// game names it), its size and how it is stored.
enum DataPictureKind {
    PIC_PAIR,    // name + ".jpg" colour and name + "_alpha.png" grey alpha
    PIC_JPEG,    // opaque JPEG
    PIC_TGA24,   // TGA without alpha
    PIC_TGA32,   // TGA with alpha
    PIC_BMP24,   // 24-bit BMP
};

struct DataPicture {
    std::string name;
    int width;
    int height;
    DataPictureKind kind;
};

const std::vector<DataPicture>& AllPictures();

// The file names of a picture entry (one or two).
std::vector<std::string> FilesOf(const DataPicture& picture);

}  // namespace zkdata
