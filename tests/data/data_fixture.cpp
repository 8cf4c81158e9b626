/*
 * Gives the data tests a working image loader and the list of pictures they expect to find. SetUp
 * moves into the data folder, registers the codecs and publishes the fixture's two managers
 * through the engine's globals; TearDown clears the globals and moves back. Because the globals
 * and the working directory are shared by the process, two such fixtures cannot be in use at once.
 * Tests walk through AllPictures, turn an entry into file names with FilesOf and open those with
 * LoadImage.
 */
#include "tests/data/data_fixture.h"
#include <cstdio>
#include <filesystem>
#include "engine/core/zk_globals.h"

namespace zkdata {

void DataTest::SetUp() {
    // Kept for TearDown, because the working directory outlives the test.
    m_OldDir = std::filesystem::current_path().string();
    std::filesystem::current_path(BRINDOR_DATA_ROOT);
    m_CodecSet.RegisterWith(m_Codecs);
    // The path is relative, so it means the generated data only while the working directory stays
    // as set above.
    m_Files.SetSearchPath("Data", 1);
    // The globals point at members of this fixture and are valid only as long as it lives.
    g_ZKSingletons.pFilesManager = &m_Files;
    g_ZKSingletons.pImageCodecManager = &m_Codecs;
}

void DataTest::TearDown() {
    // Cleared while the managers still exist, so no global is left pointing at a destroyed member.
    g_ZKSingletons.pFilesManager = nullptr;
    g_ZKSingletons.pImageCodecManager = nullptr;
    std::filesystem::current_path(m_OldDir);
}

std::unique_ptr<ZKImage> DataTest::LoadImage(const std::string& name) {
    // The caller becomes the owner of the image. A failed load shows as an empty pointer, which
    // callers have to test before use.
    return std::unique_ptr<ZKImage>(m_Codecs.LoadImage(name));
}

// Asks the disk directly and not the files manager, so a missing file can be told from one that
// does not decode. Names come in Windows form and are converted first: "gui\\cursor.jpg" is looked
// up as "Data/gui/cursor.jpg".
bool DataTest::FileExists(const std::string& nameUnderData) {
    std::string path = "Data/" + nameUnderData;
    for (char& c : path)
        if (c == '\\') c = '/';
    return std::filesystem::is_regular_file(path);
}

namespace {

// Adds one entry for each number from first to last, both included. pFormat must hold exactly one
// int conversion, since i is the only argument: "gui\\penguin_%02d" with 1 to 3 gives names ending
// in 01, 02 and 03. A name longer than 127 characters would be cut.
void AddNumbered(std::vector<DataPicture>* pList, const char* pFormat, int first, int last, int w, int h,
                 DataPictureKind kind) {
    for (int i = first; i <= last; ++i) {
        char name[128];
        snprintf(name, sizeof(name), pFormat, i);
        pList->push_back({name, w, h, kind});
    }
}

// A PIC_PAIR entry is named without an extension, because FilesOf appends the endings; every other
// kind must carry its own, because FilesOf returns that name unchanged. Width stands before
// height.
std::vector<DataPicture> BuildPictures() {
    std::vector<DataPicture> list;
    // Skins and sprite sheets.
    list.push_back({"gui\\cursor", 128, 128, PIC_PAIR});
    AddNumbered(&list, "gui\\penguin_%02d", 1, 3, 512, 512, PIC_PAIR);
    AddNumbered(&list, "items\\bonuses\\bonus_%02d", 1, 5, 64, 64, PIC_PAIR);
    AddNumbered(&list, "gui\\btn_bonus_%02d", 1, 5, 256, 128, PIC_PAIR);
    for (const char* pName : {"gui\\btn_arrow", "gui\\btn_map_red", "gui\\btn_map_yellow"})
        list.push_back({pName, 128, 128, PIC_PAIR});
    for (const char* pName : {"gui\\btn_big", "gui\\btn_small", "gui\\btn_gamelogicmenu", "gui\\btn_gamemenuhint"})
        list.push_back({pName, 256, 256, PIC_PAIR});
    for (const char* pName : {"gui\\btn_gametype_logic", "gui\\btn_gametype_quest", "gui\\btn_gametype_relax"})
        list.push_back({pName, 512, 512, PIC_PAIR});
    for (const char* pName : {"gui\\checkbox", "gui\\scroll_slider", "gui\\btn_logic1", "gui\\logic_items"})
        list.push_back({pName, 128, 64, PIC_PAIR});
    list.push_back({"gui\\money", 256, 128, PIC_PAIR});
    list.push_back({"gui\\trackbar", 256, 32, PIC_PAIR});
    list.push_back({"gui\\btn_logic1_back.tga", 32, 32, PIC_TGA24});
    list.push_back({"gui\\btn_logic2", 256, 128, PIC_PAIR});
    AddNumbered(&list, "items\\game_item_%02d", 1, 8, 512, 512, PIC_PAIR);
    AddNumbered(&list, "items\\icecube\\icecube_%d", 1, 5, 256, 256, PIC_PAIR);
    AddNumbered(&list, "items\\Personages\\animal_%02d", 1, 10, 256, 256, PIC_PAIR);
    list.push_back({"field_quad_states.bmp", 128, 128, PIC_BMP24});
    // Numbering starts at 0 here, so this adds 16 entries.
    AddNumbered(&list, "gui\\trophy\\trophy_%02d", 0, 15, 256, 256, PIC_PAIR);
    list.push_back({"gui\\trophy\\trophy_newtext", 512, 512, PIC_PAIR});
    // Dialogs and screens.
    for (const char* pName : {"gui\\dlg_mainmenu", "gui\\dlg_profile", "gui\\dlg_newprofile", "gui\\dlg_information",
                              "gui\\dlg_continue", "gui\\dlg_options", "gui\\dlg_highscores", "gui\\dlg_menu",
                              "gui\\dlg_gamesaved", "gui\\dlg_notsaved", "gui\\dlg_logic_solved"})
        list.push_back({pName, 512, 512, PIC_PAIR});
    list.push_back({"gui\\dlg_quit", 512, 256, PIC_PAIR});
    list.push_back({"gui\\dlg_gamemenu", 256, 256, PIC_PAIR});
    list.push_back({"gui\\dlg_gamemenulogic", 256, 512, PIC_PAIR});
    list.push_back({"gui\\dlg_relaxrating", 256, 512, PIC_PAIR});
    list.push_back({"gui\\ctrl_timer", 256, 128, PIC_PAIR});
    for (const char* pName : {"gui\\help_logic_back.jpg", "gui\\help_quest_back.jpg", "gui\\help_relax_back.jpg",
                              "gui\\dlg_map.jpg", "logo_game.jpg"})
        list.push_back({pName, 1024, 1024, PIC_JPEG});
    list.push_back({"gui\\dlg_achievements", 1024, 1024, PIC_PAIR});
    list.push_back({"gui\\mainmenu_back", 1024, 1024, PIC_PAIR});
    list.push_back({"gui\\mainmenu_clouds.jpg", 1024, 512, PIC_JPEG});
    list.push_back({"gui\\gametitle", 512, 256, PIC_PAIR});
    // The number is not padded: the names run from back1.jpg to back10.jpg.
    AddNumbered(&list, "back%d.jpg", 1, 10, 1024, 1024, PIC_JPEG);
    // Board pictures.
    list.push_back({"field_borders", 256, 256, PIC_PAIR});
    for (const char* pName : {"level_complete", "game_over", "no_moves"}) list.push_back({pName, 512, 256, PIC_PAIR});
    list.push_back({"time_out", 512, 128, PIC_PAIR});
    for (const char* pName : {"gui\\hint_arrow_hor", "gui\\hint_arrow_ver", "gui\\scoreup"})
        list.push_back({pName, 256, 256, PIC_PAIR});
    list.push_back({"gui\\red_line_hor.tga", 256, 32, PIC_TGA32});
    list.push_back({"gui\\red_line_ver.tga", 32, 256, PIC_TGA32});
    list.push_back({"items\\lock_animation.tga", 128, 128, PIC_TGA32});
    // Fonts.
    list.push_back({"font_base_1.tga", 512, 512, PIC_TGA32});
    list.push_back({"font_base_2.tga", 512, 512, PIC_TGA32});
    return list;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so references to its
// entries stay valid between calls.
const std::vector<DataPicture>& AllPictures() {
    static const std::vector<DataPicture> list = BuildPictures();
    return list;
}

std::vector<std::string> FilesOf(const DataPicture& picture) {
    // The order matters to callers: colour first, alpha second. The contact sheet draws the first
    // file and takes alpha from the second, and the image test expects a grey format at index 1.
    if (picture.kind == PIC_PAIR) return {picture.name + ".jpg", picture.name + "_alpha.png"};
    return {picture.name};
}

}  // namespace zkdata
