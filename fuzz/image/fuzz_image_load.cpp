#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "fuzz/image/fuzz_image_env.h"

// The first byte picks the file name's extension, the rest is the file; the
// image that loads also goes through the operations the game applies to it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    static const char* const s_Names[] = {"f.bmp", "f.JPG", "f.png", "f.Tga", "f.dat", "f.jpeg", "f"};
    static ZKImageCodecBMP s_Bmp;
    static ZKImageCodecJPG s_Jpg;
    static ZKImageCodecPNG s_Png;
    static ZKImageCodecTGA s_Tga;
    static ZKImageCodecManager s_Manager;
    FuzzImageInit();
    if (s_Manager.GetCodecs().empty()) {
        s_Manager.RegisterCodec(&s_Bmp);
        s_Manager.RegisterCodec(&s_Jpg);
        s_Manager.RegisterCodec(&s_Png);
        s_Manager.RegisterCodec(&s_Tga);
    }
    if (size < 1) return 0;
    const std::string name =
        FuzzImageFolder() + "/" + s_Names[pData[0] % (sizeof(s_Names) / sizeof(s_Names[0]))];
    FILE* pFile = fopen(name.c_str(), "wb");
    if (pFile == nullptr) return 0;
    fwrite(pData + 1, 1, size - 1, pFile);
    fclose(pFile);
    ZKImage* pImage = s_Manager.LoadImage(name);
    remove(name.c_str());
    if (pImage != nullptr) {
        pImage->FlipVertical();
        if (pImage->BuildMipLevels()) pImage->DropMipLevels();
    }
    FuzzImageConsume(pImage);
    return 0;
}
