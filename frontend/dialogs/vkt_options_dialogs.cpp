/*
 * Runs the options dialog and the notice that may follow it. Opening fills the controls from the
 * stored volumes and from the size, depth and renderer of the start, then reads them back into
 * s_Shown. APPLY reads them again, and only values that differ from that snapshot go into the
 * stored options and the file. The sliders change the sound manager directly, so both ways out
 * finish by setting the volumes from the stored options. The dialog state lives in file-level
 * variables and the controls are found by id, so one options dialog at a time is assumed.
 */
#include "frontend/dialogs/vkt_options_dialogs.h"

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_static.h"
#include "engine/platform/zk_display_modes.h"
#include "frontend/dialogs/vkt_dialog_controls.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_window_sizes.h"

namespace {

const VKTDialogKind kOptions = {"OPTIONS", "OPTIONS", true, "VKTDLG_OPTIONS_TEX", true};
const VKTDialogKind kInformation = {"INFORMATION", "INFORMATION", true, "VKTDLG_INFORMATION_TEX", true};
const int kInformationTextSize = 24;

const char* const kMusicTrackId = "DLG_OPTIONS_TRACK_MUSIC";
const char* const kSoundTrackId = "DLG_OPTIONS_TRACK_SOUND";
const char* const kLeftArrowId = "DLG_OPTIONS_BTN_ARROWLEFT";
const char* const kRightArrowId = "DLG_OPTIONS_BTN_ARROWRIGHT";
const char* const kResolutionId = "DLG_OPTIONS_STR_RESOLVALUE";
const char* const k32BitId = "DLG_OPTIONS_CHECKBOX_32BIT";
const char* const kDirectXId = "DLG_OPTIONS_CHECKBOX_DIRECTX";
const char* const kOpenGLId = "DLG_OPTIONS_CHECKBOX_OPENGL";

// The entry the dialog shows; kept between openings, so a stored size that is
// not in the table shows the entry of the previous opening.
int s_ResolutionIndex = 2;
// What the open dialog showed when it opened; APPLY stores what differs.
VKTOptionValues s_Shown;

// Full screen needs a display mode of that size at the stored depth, as a
// start runs it; a window needs room on the desktop, its frame included. Where
// the display cannot tell its desktop, a window takes every size of the table.
bool IsOffered(VKTGameWorld& world, int index) {
    // The arrows ask about the neighbours of the shown entry, so at the ends of the table the
    // index is -1 or kVKTWindowSizeCount; this test has to come before the table is read.
    if (index < 0 || index >= kVKTWindowSizeCount) return false;
    const VKTOptionValues& options = world.Options().Values();
    const VKTWindowSize& entry = kVKTWindowSizes[index];
    if (world.Options().StartRequest().fullScreen) {
        const ZKDisplayModesManager* pModes = GetDisplayModesManager();
        // Without a display modes manager no full-screen size is offered, and both arrows stay
        // disabled.
        return pModes && pModes->HasMode(entry.width, entry.height, VKTOfferedDepth(options.m_Bpp));
    }
    ZKWindowRoom room = {};
    return !VKTReadWindowRoom(&room) || VKTWindowFits(room, entry.width, entry.height);
}

// The width a start takes from the stored settings with this run's command
// line, as the start itself chooses it.
int StartWidth(VKTGameWorld& world) {
    ZKWindowRoom room = {};
    const bool bRoomKnown = VKTReadWindowRoom(&room);
    // An unknown room is passed as null, so the zeroed structure is not taken for a desktop
    // without space.
    return VKTChooseStartWindow(world.Options().StartRequest(), bRoomKnown ? &room : nullptr).width;
}

// An arrow is enabled only while the entry next to the shown one is offered. Steps do not skip
// entries, so one that is not offered ends the way in that direction.
void UpdateArrows(VKTGameWorld& world) {
    VKTEnableWindows({kLeftArrowId}, IsOffered(world, s_ResolutionIndex - 1));
    VKTEnableWindows({kRightArrowId}, IsOffered(world, s_ResolutionIndex + 1));
}

void StepResolution(int step) {
    VKTGameWorld& world = *g_pGameWorld;
    // Tested again here, whatever state the arrow is in, so that s_ResolutionIndex never leaves
    // the table; ReadDialog uses it as an index without a check.
    if (!IsOffered(world, s_ResolutionIndex + step)) return;
    s_ResolutionIndex += step;
    if (ZKGUIWindow* pValue = GetGUIManager()->FindWindow(kResolutionId))
        pValue->SetCaption(kVKTWindowSizes[s_ResolutionIndex].text);
    // Both arrows depend on the index, so they are set anew after it has moved.
    UpdateArrows(world);
}

// The slider value loses its fraction, and a missing slider counts as 0. The snapshot and the
// later reading both come through here, so an untouched slider gives equal numbers and is not
// taken for a change.
int TrackVolume(const char* id) {
    ZKGUISlider* pTrack = VKTFindControl<ZKGUISlider>(id);
    return pTrack ? int(pTrack->GetValue()) : 0;
}

bool IsChecked(const char* id) {
    ZKGUICheckBox* pBox = VKTFindControl<ZKGUICheckBox>(id);
    return pBox && pBox->IsChecked();
}

void SetChecked(const char* id, bool checked) {
    if (ZKGUICheckBox* pBox = VKTFindControl<ZKGUICheckBox>(id)) pBox->SetChecked(checked);
}

void ApplyVolumes(const VKTOptionValues& options) {
    g_SoundManager.SetMusicVolume(options.m_MusicVolume);
    g_SoundManager.SetSampleVolume(options.m_SoundVolume);
}

// Does nothing outside a running game, so the handlers can call it wherever the dialog was opened
// from.
void ReturnToGameMenu(VKTGameWorld& world) {
    if (world.m_State == STATE_GAME) world.FrontEnd().Dialog_InGameMenu_Show();
}

// Only the sound manager hears of the new volume. The stored options keep the old one until APPLY,
// which is what lets CANCEL go back to it.
int Dialog_Options_OnMusicTrack(ZKGUIWindow*, int, int) {
    g_SoundManager.SetMusicVolume(TrackVolume(kMusicTrackId));
    return 1;
}

int Dialog_Options_OnSoundTrack(ZKGUIWindow*, int, int) {
    g_SoundManager.SetSampleVolume(TrackVolume(kSoundTrackId));
    return 1;
}

int Dialog_Options_OnArrowLeft(ZKGUIWindow*, int, int) {
    StepResolution(-1);
    return 1;
}

int Dialog_Options_OnArrowRight(ZKGUIWindow*, int, int) {
    StepResolution(1);
    return 1;
}

// Nothing to do on the click: ReadDialog takes the state of the box when APPLY is pressed.
int Dialog_Options_On32Bit(ZKGUIWindow*, int, int) { return 1; }

// The two renderer boxes act as one choice: the one clicked is checked, even
// when it was checked already.
int Dialog_Options_OnDirectX(ZKGUIWindow*, int, int) {
    SetChecked(kDirectXId, true);
    SetChecked(kOpenGLId, false);
    return 1;
}

int Dialog_Options_OnOpenGL(ZKGUIWindow*, int, int) {
    SetChecked(kOpenGLId, true);
    SetChecked(kDirectXId, false);
    return 1;
}

// Starts from the stored values so that settings without a control here pass through unchanged. It
// needs the dialog open: missing controls would read as volume 0 and 16 bits.
VKTOptionValues ReadDialog(const VKTOptionValues& stored) {
    VKTOptionValues chosen = stored;
    chosen.m_Bpp = IsChecked(k32BitId) ? 32 : 16;
    // The renderer when neither box is checked. The snapshot falls back in the same way, so a
    // dialog left like that shows no change of renderer.
    chosen.m_RenderClassID = ZK_CLASS_RENDER_GL;
    if (IsChecked(kDirectXId)) chosen.m_RenderClassID = ZK_CLASS_RENDER_D3D8;
    if (IsChecked(kOpenGLId)) chosen.m_RenderClassID = ZK_CLASS_RENDER_GL;
    chosen.m_Width = kVKTWindowSizes[s_ResolutionIndex].width;
    chosen.m_Height = kVKTWindowSizes[s_ResolutionIndex].height;
    chosen.m_MusicVolume = TrackVolume(kMusicTrackId);
    chosen.m_SoundVolume = TrackVolume(kSoundTrackId);
    return chosen;
}

// Width and height count as one choice: a difference in either makes WithChanges store both.
bool SizeChanged(const VKTOptionValues& shown, const VKTOptionValues& chosen) {
    return chosen.m_Width != shown.m_Width || chosen.m_Height != shown.m_Height;
}

// The stored values with those the player changed in the dialog. The dialog
// may show a size the stored one is not (the window this run fitted, the
// command line's): left as shown, the stored one stays.
VKTOptionValues WithChanges(VKTOptionValues stored, const VKTOptionValues& shown, const VKTOptionValues& chosen) {
    // For example, with 1024x768 stored, 800x600 shown and only the music moved from 50 to 70, the
    // shown and chosen sizes are equal, so the result keeps 1024x768 and takes 70.
    if (chosen.m_MusicVolume != shown.m_MusicVolume) stored.m_MusicVolume = chosen.m_MusicVolume;
    if (chosen.m_SoundVolume != shown.m_SoundVolume) stored.m_SoundVolume = chosen.m_SoundVolume;
    if (SizeChanged(shown, chosen)) {
        stored.m_Width = chosen.m_Width;
        stored.m_Height = chosen.m_Height;
    }
    if (chosen.m_Bpp != shown.m_Bpp) stored.m_Bpp = chosen.m_Bpp;
    if (chosen.m_RenderClassID != shown.m_RenderClassID) stored.m_RenderClassID = chosen.m_RenderClassID;
    return stored;
}

// A change waits for the next start unless this run already uses it (the
// command line gave it, or the start fitted the window to it).
bool NeedsRestart(const VKTOptionValues& shown, const VKTOptionValues& chosen) {
    // Volumes are left out because they take effect at once. For the rest a value must differ both
    // from what was shown and from what this run uses: in a run on Direct3D, checking OPENGL asks
    // for a restart, while checking it and going back to DIRECTX before APPLY does not.
    const ZKStartupParams& run = *GetStartupParams();
    const bool bNewSize =
        SizeChanged(shown, chosen) && (chosen.m_Width != run.m_Width || chosen.m_Height != run.m_Height);
    const bool bNewDepth = chosen.m_Bpp != shown.m_Bpp && chosen.m_Bpp != run.m_ColorBits;
    const bool bNewRenderer =
        chosen.m_RenderClassID != shown.m_RenderClassID && chosen.m_RenderClassID != run.m_RenderClass;
    return bNewSize || bNewDepth || bNewRenderer;
}

// Values equal to the stored ones need no write: the next start reads those.
// A write that fails keeps the stored values, as the file still holds them.
bool Store(VKTOptions& options, const VKTOptionValues& values) {
    // A copy and not a reference, since Set replaces the values that a failed write has to bring
    // back.
    const VKTOptionValues stored = options.Values();
    if (values == stored) return true;
    options.Set(values);
    if (options.Save(VKT_OPTIONS_FILE)) return true;
    options.Set(stored);
    return false;
}

int Dialog_Options_OnOk(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    VKTOptions& options = world.Options();
    // Read before the close below, while the controls can still be found by id.
    const VKTOptionValues chosen = ReadDialog(options.Values());
    Dialog_Options_Close(world);
    // One of three things follows: the failure notice, the restart notice or the in-game menu.
    // After a notice the menu waits until that notice is closed. s_Shown is still valid here
    // because it outlives the dialog.
    if (!Store(options, WithChanges(options.Values(), s_Shown, chosen)))
        Dialog_Information_ShowNotice(world, VKTSettingsNotice::NOT_SAVED);
    else if (NeedsRestart(s_Shown, chosen))
        Dialog_Information_Show(world);
    else
        ReturnToGameMenu(world);
    // Comes after Store, so it uses what was really kept: new volumes after a successful write,
    // the former ones after a failed write, even though the sliders had already changed the sound.
    ApplyVolumes(options.Values());
    return 1;
}

int Dialog_Options_OnCancel(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    Dialog_Options_Close(world);
    ReturnToGameMenu(world);
    ApplyVolumes(world.Options().Values());
    return 1;
}

int Dialog_Information_OnOk(ZKGUIWindow*, int, int) {
    Dialog_Information_Close(*g_pGameWorld);
    return 1;
}

// Puts the label and its slider on the same height, label.y, and sets the slider to the stored
// volume, so the snapshot taken later holds that volume.
void AddVolumeTrack(VKTGameWorld& world, ZKGUIWindow* pDialog, const VKTTextLine& label, const char* id,
                    const char* caption, ZKGUICallback onChange, int volume) {
    VKTDialogWhiteText(world, pDialog, label, 28);
    if (VKTTrackBar* pTrack = Control_CreateTrackBar(world, pDialog, id, caption, 255, label.y, onChange))
        pTrack->SetValue(float(volume));
}

void AddResolutionChoice(VKTGameWorld& world, ZKGUIWindow* pDialog) {
    VKTDialogWhiteText(world, pDialog, {"DLG_OPTIONS_STR_RESOLUTION", "RESOLUTION", 92, 305}, 28);
    Control_CreateButtonArrow(world, pDialog, kLeftArrowId, "LEFT", 250, 305, Dialog_Options_OnArrowLeft, 0);
    Control_CreateButtonArrow(world, pDialog, kRightArrowId, "RIGHT", 435, 305, Dialog_Options_OnArrowRight, 1);
    // The first table entry with the start's width is selected. This has to happen before the
    // caption is made and the arrows are updated, as both use s_ResolutionIndex.
    const int width = StartWidth(world);
    for (int i = 0; i < kVKTWindowSizeCount; ++i) {
        if (kVKTWindowSizes[i].width != width) continue;
        s_ResolutionIndex = i;
        break;
    }
    ZKGUIStatic* pValue =
        VKTDialogWhiteText(world, pDialog, {kResolutionId, kVKTWindowSizes[s_ResolutionIndex].text, 282, 305}, 28);
    if (pValue) {
        // The text is centred in a box that ends where the right arrow begins, 282 + 153 = 435, so
        // captions of different lengths keep the same middle.
        pValue->SetCentered(1);
        pValue->SetSize(world.Layout().ScaleX(153), world.Layout().ScaleY(32));
    }
    UpdateArrows(world);
}

// The depth and renderer this run uses, as the size: the command line's where
// it gave them.
void AddRendererChoice(VKTGameWorld& world, ZKGUIWindow* pDialog) {
    // If the run uses neither of the two renderers below, both boxes start unchecked and
    // ReadDialog reports OpenGL for them.
    const ZKStartupParams& run = *GetStartupParams();
    VKTDialogWhiteText(world, pDialog, {"DLG_OPTIONS_STR_RENDERER", "RENDER MODE", 65, 219}, 28);
    Control_CreateCheckBox(world, pDialog, k32BitId, "32 BIT", 252, 259, Dialog_Options_On32Bit,
                           VKTOfferedDepth(run.m_ColorBits) == 32);
    Control_CreateCheckBox(world, pDialog, kDirectXId, "DIRECTX", 252, 219, Dialog_Options_OnDirectX,
                           run.m_RenderClass == ZK_CLASS_RENDER_D3D8);
    Control_CreateCheckBox(world, pDialog, kOpenGLId, "OPENGL", 252, 179, Dialog_Options_OnOpenGL,
                           run.m_RenderClass == ZK_CLASS_RENDER_GL);
}

// Any notice other than NOT_SAVED gets the restart text, so a new kind of notice needs its own
// branch before that.
void AddNoticeText(VKTGameWorld& world, ZKGUIWindow* pDialog, VKTSettingsNotice notice) {
    if (notice == VKTSettingsNotice::NOT_SAVED) {
        VKTDialogWhiteTexts(world, pDialog,
                            {{"DLG_INFORMATION_STR_FAILED1", "THE SETTINGS COULD NOT", 95, 192},
                             {"DLG_INFORMATION_STR_FAILED2", "BE SAVED.", 173, 167}},
                            kInformationTextSize);
        return;
    }
    VKTDialogWhiteTexts(world, pDialog,
                        {{"DLG_INFORMATION_STR1", "THE CHANGES YOU MADE", 85, 205},
                         {"DLG_INFORMATION_STR2", "WILL TAKE EFFECT ONLY AFTER", 50, 180},
                         {"DLG_INFORMATION_STR3", "YOU RESTART THE GAME.", 80, 155}},
                        kInformationTextSize);
}

}  // namespace

void Dialog_Options_Show(VKTGameWorld& world) {
    auto* pDialog = VKTDialogOpen<VKTDialogOptions>(world, kOptions);
    if (!pDialog) return;
    const VKTOptionValues& options = world.Options().Values();
    AddVolumeTrack(world, pDialog, {"DLG_OPTIONS_STR_MUSVOL", "MUSIC VOLUME", 55, 395}, kMusicTrackId,
                   "MUSIC_VOLUME", Dialog_Options_OnMusicTrack, options.m_MusicVolume);
    AddVolumeTrack(world, pDialog, {"DLG_OPTIONS_STR_SNDVOL", "SOUND VOLUME", 55, 352}, kSoundTrackId,
                   "SOUND_VOLUME", Dialog_Options_OnSoundTrack, options.m_SoundVolume);
    AddResolutionChoice(world, pDialog);
    AddRendererChoice(world, pDialog);
    // Taken after the controls exist and hold their starting values; APPLY measures every change
    // against it. Reading the controls, and not the stored options, gives both sides of the
    // comparison the same rounding and fallbacks.
    s_Shown = ReadDialog(options);
    VKTDialogSmallButtons(world, pDialog,
                          {{"DLG_OPTIONS_BTN_OK", "APPLY", 113, 100, Dialog_Options_OnOk},
                           {"DLG_OPTIONS_BTN_CANCEL", "CANCEL", 270, 100, Dialog_Options_OnCancel}});
    world.Layout().DialogCenter(pDialog);
}

// Does not bring the in-game menu back, because APPLY may still have a notice to show; the
// handlers decide that.
void Dialog_Options_Close(VKTGameWorld& world) { VKTDialogClose(world, kOptions); }

void Dialog_Information_Show(VKTGameWorld& world) { Dialog_Information_ShowNotice(world, VKTSettingsNotice::RESTART); }

void Dialog_Information_ShowNotice(VKTGameWorld& world, VKTSettingsNotice notice) {
    auto* pDialog = VKTDialogOpen<VKTDialogInformation>(world, kInformation);
    if (!pDialog) return;
    AddNoticeText(world, pDialog, notice);
    VKTDialogSmallButtons(world, pDialog, {{"DLG_INFORMATION_BTN_OK", "OK", 155, 87, Dialog_Information_OnOk}});
    world.Layout().DialogCenter(pDialog);
}

void Dialog_Information_Close(VKTGameWorld& world) {
    // Here the menu returns from the close itself, as no further dialog follows, but only if
    // VKTDialogClose reports success.
    if (VKTDialogClose(world, kInformation)) ReturnToGameMenu(world);
}
