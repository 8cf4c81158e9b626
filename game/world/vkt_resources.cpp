// The one load of everything the game shares, done once by the title screen.
#include <cstdio>
#include <string>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_gui_font.h"
#include "engine/render/zk_render_system.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/board/vkt_game_field.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_frontend.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_owned.h"

namespace {

// The loader picks how path is read from withAlpha: true takes a path without extension, to which
// LoadWithAlpha adds ".jpg" and "_alpha.png"; false takes a whole file name, extension included.
struct SharedTexture {
    const char* id;
    const char* path;
    int selector;
    bool withAlpha;
};

const SharedTexture kSingleTextures[] = {
    {"VKT_CURSOR_TEX", "gui\\cursor", VKT_TEXTURES_GAME, true},
    {"VKT_TEX_LEVELCOMPLETE", "level_complete", VKT_TEXTURES_GAME, true},
    {"VKT_TEX_GAMEOVER", "game_over", VKT_TEXTURES_GAME, true},
    {"VKT_TEX_TIMEOUT", "time_out", VKT_TEXTURES_GAME, true},
    {"VKT_TEX_NOMOVES", "no_moves", VKT_TEXTURES_GAME, true},
    {"VKT_PENGUIN1_TEX", "gui\\penguin_01", VKT_TEXTURES_GAME, true},
    {"VKT_PENGUIN2_TEX", "gui\\penguin_02", VKT_TEXTURES_GAME, true},
    {"VKT_PENGUIN3_TEX", "gui\\penguin_03", VKT_TEXTURES_GAME, true},
    {"VKT_HINTARROWHOR_TEX", "gui\\hint_arrow_hor", VKT_TEXTURES_GAME, true},
    {"VKT_HINTARROWVER_TEX", "gui\\hint_arrow_ver", VKT_TEXTURES_GAME, true},
    {"VKT_LOGICITEMSPREVIEW_TEX", "gui\\logic_items", VKT_TEXTURES_GAME, true},
    {"VKT_SCOREUP_TEX", "gui\\scoreup", VKT_TEXTURES_GAME, true},
    {"VKTBTN_LOGICSMALL_TEX", "gui\\btn_logic1", VKT_TEXTURES_GAME, true},
    {"VKT_FIELDQUAD_STATES_TEX", "field_quad_states.bmp", VKT_TEXTURES_DIALOG, false},
    {"VKT_REDLINEHOR_TEX", "gui\\red_line_hor.tga", VKT_TEXTURES_GAME, false},
    {"VKT_REDLINEVER_TEX", "gui\\red_line_ver.tga", VKT_TEXTURES_GAME, false},
    {"VKT_LOCK_ANIM_TEX", "items\\lock_animation.tga", VKT_TEXTURES_DIALOG, false},
};

// A numbered run of textures: id and path carry the number, %d or %02d.
struct NumberedTextures {
    const char* id;
    const char* path;
    // Numbers run from 1 to count, so a count of 8 covers 01 to 08.
    int count;
    int selector;
};

// Id and path may pad the same number differently, as the animals do. These runs load with alpha,
// so the paths carry no extension.
const NumberedTextures kNumberedTextures[] = {
    {"VKT_ITEM_%02d", "items\\game_item_%02d", 8, VKT_TEXTURES_GAME},
    {"VKT_ICECUBE%d_TEX", "items\\icecube\\icecube_%d", 5, VKT_TEXTURES_DIALOG},
    {"VKT_ICECUBEPERS%d_TEX", "items\\Personages\\animal_%02d", 10, VKT_TEXTURES_DIALOG},
    {"VKT_BONUS_%02d", "items\\bonuses\\bonus_%02d", 5, VKT_TEXTURES_GAME},
};

// Each pair is the id first, then the path without extension; Sound_Load takes them the other way
// round and tries the extensions itself.
const char* const kSamples[][2] = {
    {"SND_BTNCLICK", "Data\\Sounds\\10"},       {"SND_BADMOVE", "Data\\Sounds\\17"},
    {"SND_POP1", "Data\\Sounds\\pop1"},         {"SND_POP2", "Data\\Sounds\\pop2"},
    {"SND_POP3", "Data\\Sounds\\pop3"},         {"SND_POP4", "Data\\Sounds\\pop4"},
    {"SND_POP5", "Data\\Sounds\\pop5"},         {"SND_POP6", "Data\\Sounds\\pop6"},
    {"SND_POP7", "Data\\Sounds\\pop7"},         {"SND_POP8", "Data\\Sounds\\pop8"},
    {"SND_POP9", "Data\\Sounds\\pop9"},         {"SND_POP10", "Data\\Sounds\\pop10"},
    {"SND_LEVELCOMPLETE", "Data\\Sounds\\12"},  {"SND_GAMEOVER", "Data\\Sounds\\15"},
    {"SND_ICEBREAK", "Data\\Sounds\\14"},       {"SND_BONUS_1", "Data\\Sounds\\3"},
    {"SND_BONUS_2", "Data\\Sounds\\4"},         {"SND_BONUS_3", "Data\\Sounds\\5"},
    {"SND_BONUS_5", "Data\\Sounds\\6"},         {"SND_BONUS_4", "Data\\Sounds\\7"},
    {"SND_KEYPRESS", "Data\\Sounds\\13"},       {"SND_LOCKBIT", "Data\\Sounds\\18"},
    {"SND_TROPHYGET_GAME", "Data\\Sounds\\8"},  {"SND_TROPHYGET_ROOM", "Data\\Sounds\\9"},
    {"SND_LOCK_GET", "Data\\Sounds\\16"},       {"SND_LOCK_BREAK", "Data\\Sounds\\21"},
    {"SND_TIMER", "Data\\Sounds\\20"},
};

// The pictures back1.jpg to back10.jpg; raising this needs the matching files.
const int kBackgrounds = 10;

// A missing manager, an unreadable image or a refused font ends the work quietly at that step. On
// success the font is also left selected, since its size is set through the selected font.
void LoadFont(const char* file, const char* name, int size) {
    ZKImageCodecManager* pCodecs = GetImageCodecManager();
    ZKGUIFontManager* pFonts = GetGUIFontManager();
    if (!pCodecs || !pFonts) return;
    ZKImage* pImage = pCodecs->LoadImage(file);
    if (pImage && pFonts->AddFont(name, pImage) && pFonts->SelectFont(name)) pFonts->GetSelectedFont()->SetSize(size);
    // The image is freed whether or not the font was added, so the font must not depend on it
    // after AddFont; deleting null does nothing.
    delete pImage;
}

// Between two resources: the window's messages are answered, so a damaged data
// set that loads for long neither freezes the window nor keeps a close waiting.
bool CloseCame() {
    // Without a window no close can be seen, and the loading goes on.
    ZKIWindow* pWindow = GetWindow();
    return pWindow && pWindow->AnswerMessages();
}

}  // namespace

// False means that a close came, not that a resource failed: a picture or sound that cannot be
// loaded does not stop the run. What was loaded before the close stays where it was put.
bool VKTGameWorld::Resources_Load() {
    m_Scores.Load();
    // Profiles that fail to load count as a first run, which opens the new profile dialog instead
    // of the main menu.
    m_bFirstRun = m_Profiles.Load(VKT_PROFILES_FILE) ? 0 : 1;
    // Whatever value the loaded profiles bring for this flag is dropped, so each one starts the
    // run with 0.
    for (int i = 0; i < m_Profiles.Count(); ++i) m_Profiles.At(i).m_bBoardFlag = 0;
    m_CloudsOffset = 0.0f;
    if (m_bFirstRun) {
        FrontEnd().Dialog_NewProfile_Show();
    } else {
        FrontEnd().MainMenu_Show();
    }
    // LoadMenuPictures looks for a close before each picture but not after the last, so that check
    // is made here; LoadSounds below is handled the same way.
    if (!LoadMenuPictures() || CloseCame()) return false;
    LoadFont("font_base_2.tga", "FONT_BASE_2", 32);
    // Only the file names are stored here; no background picture is loaded at this point.
    for (int i = 1; i <= kBackgrounds; ++i) m_Backgrounds.push_back("back" + std::to_string(i) + ".jpg");
    if (!LoadSharedTextures()) return false;
    VKTLevelList_Load(&m_LevelLists[MODE_LOGIC], "Levels\\Logic.lst");
    VKTLevelList_Load(&m_LevelLists[MODE_QUEST], "Levels\\Quest.lst");
    VKTLevelList_Load(&m_LevelLists[MODE_RELAX], "Levels\\Relax.lst");
    if (!LoadSounds() || CloseCame()) return false;
    StartParticles();
    return true;
}

// These three textures belong to the world itself and to no texture map, so the old ones are
// released before new ones take their places. A picture that cannot be made leaves null in its
// member and the answer is still true.
bool VKTGameWorld::LoadMenuPictures() {
    const ZKTextureParams params;
    VKTReleaseTexture(&m_pMenuBackTex);
    VKTReleaseTexture(&m_pTitleTex);
    VKTReleaseTexture(&m_pCloudsTex);
    if (CloseCame()) return false;
    m_pMenuBackTex = VKTTextureMaps::NewTextureWithAlpha("gui\\mainmenu_back", params);
    if (CloseCame()) return false;
    m_pTitleTex = VKTTextureMaps::NewTextureWithAlpha("gui\\gametitle", params);
    if (CloseCame()) return false;
    m_pCloudsTex = VKTTextureMaps::NewTexture("gui\\mainmenu_clouds.jpg", params);
    return true;
}

// Both tables go into the maps of m_Textures, which skip an id they already hold. A close is
// looked for before each texture, so at most one more loads after it came.
bool VKTGameWorld::LoadSharedTextures() {
    const ZKTextureParams params;
    for (const NumberedTextures& run : kNumberedTextures) {
        for (int i = 1; i <= run.count; ++i) {
            char id[40], path[64];
            // For number 3 of the animals this gives the id VKT_ICECUBEPERS3_TEX and the path
            // items\Personages\animal_03. The buffers hold 39 and 63 characters; a longer name
            // would be cut without notice, and cut ids could coincide.
            snprintf(id, sizeof(id), run.id, i);
            snprintf(path, sizeof(path), run.path, i);
            if (CloseCame()) return false;
            m_Textures.LoadWithAlpha(run.selector, path, id, params);
        }
    }
    for (const SharedTexture& texture : kSingleTextures) {
        if (CloseCame()) return false;
        if (texture.withAlpha) {
            m_Textures.LoadWithAlpha(texture.selector, texture.path, texture.id, params);
        } else {
            m_Textures.Load(texture.selector, texture.path, texture.id, params);
        }
    }
    return true;
}

bool VKTGameWorld::LoadSounds() {
    for (const auto& sample : kSamples) {
        if (CloseCame()) return false;
        Sound_Load(sample[1], sample[0]);
    }
    if (CloseCame()) return false;
    g_SoundManager.LoadMusic("Data\\Music\\menu.ogg", "MUSIC_MENU");
    if (CloseCame()) return false;
    g_SoundManager.LoadMusic("Data\\Music\\game.ogg", "MUSIC_GAME");
    const VKTOptionValues& options = m_Options.Values();
    // The volumes are set before the music starts, so that it begins at the player's own level.
    g_SoundManager.SetSampleVolume(options.m_SoundVolume);
    g_SoundManager.SetMusicVolume(options.m_MusicVolume);
    g_SoundManager.PlayMusic("MUSIC_MENU");
    return true;
}

// Without a particle manager the game goes on without this step. The scale is the screen size
// against 1024 x 768: 1280 x 720 gives 1.25 across and 0.9375 down.
void VKTGameWorld::StartParticles() {
    if (!g_pParticleManager) return;
    const ZKStartupParams* pParams = GetStartupParams();
    g_pParticleManager->LoadTextures("Data\\ps");
    g_pParticleManager->SetScale(float(pParams->m_Width) / 1024.0f, float(pParams->m_Height) / 768.0f);
    g_pParticleManager->Load("PS_SNOW_MENU", 1);
}

// The first extension that loads wins, in the order .ogg, .wav, .mp3, so an .ogg hides a .wav of
// the same name. If none loads, nothing is reported to the caller.
void VKTGameWorld::Sound_Load(const char* base, const char* id) {
    for (const char* extension : {".ogg", ".wav", ".mp3"}) {
        if (g_SoundManager.LoadSample((std::string(base) + extension).c_str(), id)) return;
    }
}
