#pragma once
// The game's dialog windows: sixteen draw one picture, their background art,
// over their rectangle and then their controls; the picture is made on the
// first visible draw into the world's dialog map and freed with the window.
#include <string>

#include "engine/gui/zk_gui_window.h"

// What a textured dialog shows: its texture id, the base name of its two
// picture files (a single-picture dialog: that picture's file name), where
// the art lies in the texture (in 512ths), whether a press on its free area
// drags it, and its design size.
struct VKTDialogArt {
    const char* textureId;
    const char* baseName;
    ZKTextureRect rect512;
    int bDraggable;
    ZKPoint designSize;
};

class VKTTexturedDialog : public ZKGUIWindow {
public:
    ~VKTTexturedDialog() override;
    void Release() override;
    int HitTest(int x, int y) override;
    void Draw() override;
    ZKPoint GetDefaultSize() const { return m_Art.designSize; }

protected:
    VKTTexturedDialog(const VKTDialogArt& art, ZKPoint size);
    // The dialog's texture, made when missing; null when it cannot be.
    virtual ZKRenderTexture* AcquireArt();
    void DrawArt(ZKRenderTexture* pTexture, const ZKTextureRect& rect512);
    void DrawChildren();
    void ReleaseArt();

    const VKTDialogArt& m_Art;
};

#define VKT_TEXTURED_DIALOG(name) \
    class name : public VKTTexturedDialog { \
    public: \
        name(); \
    }

VKT_TEXTURED_DIALOG(VKTDialogContinue);
VKT_TEXTURED_DIALOG(VKTDialogGameMenu);
VKT_TEXTURED_DIALOG(VKTDialogGameMenuLogic);
VKT_TEXTURED_DIALOG(VKTDialogGameSaved);
VKT_TEXTURED_DIALOG(VKTDialogNotSaved);
VKT_TEXTURED_DIALOG(VKTDialogInformation);
VKT_TEXTURED_DIALOG(VKTDialogInGameMenu);
VKT_TEXTURED_DIALOG(VKTDialogLogicSolved);
VKT_TEXTURED_DIALOG(VKTDialogMainMenu);
VKT_TEXTURED_DIALOG(VKTDialogOptions);
VKT_TEXTURED_DIALOG(VKTDialogProfile);
VKT_TEXTURED_DIALOG(VKTDialogQuit);
VKT_TEXTURED_DIALOG(VKTDialogRelaxRating);
VKT_TEXTURED_DIALOG(VKTDialogScores);
#undef VKT_TEXTURED_DIALOG

// The new-profile dialog hands every key to its name edit.
class VKTDialogProfileNew : public VKTTexturedDialog {
public:
    VKTDialogProfileNew();
    int OnKeyDown(char ch, int keyCode) override;
};

// A single picture without alpha, reduced to 512 x 512 where the render
// system cannot take textures of 1024. The window owns it and frees it when
// it is released, so a help page replaced by another frees its picture first.
class VKTSinglePictureDialog : public VKTTexturedDialog {
public:
    ~VKTSinglePictureDialog() override;
    void Release() override;

protected:
    using VKTTexturedDialog::VKTTexturedDialog;
    ZKRenderTexture* AcquireArt() override;
    // The picture file to show; empty for none.
    virtual std::string PicturePath() = 0;

private:
    ZKRenderTexture* m_pPicture = nullptr;
};

// A help page: the picture is chosen by the caption ("HELP LOGIC", "HELP
// QUEST", "HELP RELAX"); all pages share one texture id.
class VKTDialogHelp : public VKTSinglePictureDialog {
public:
    VKTDialogHelp();
    void Draw() override;

protected:
    std::string PicturePath() override;
};

// The QUEST world map; hidden while a help page is open.
class VKTDialogMap : public VKTSinglePictureDialog {
public:
    VKTDialogMap();
    void Draw() override;

protected:
    std::string PicturePath() override;
};

// The QUEST countdown bar: the share of the total left, in its own picture
// or the warning one. The game gives all three (QuestTimer_Show); a timer it
// has given nothing shows an empty bar.
class VKTDialogTimer : public VKTTexturedDialog {
public:
    VKTDialogTimer();
    void Release() override;
    void Draw() override;

    float m_TotalTime;
    float m_ElapsedTime;
    bool m_bWarning;

private:
    void ResetTimer();
};

// The game-type screen has no picture of its own: only its controls.
class VKTDialogGameType : public ZKGUIWindow {
public:
    VKTDialogGameType();
    int HitTest(int x, int y) override;
    void Draw() override;
};

// The modal shade under a dialog: disabled, so it swallows the mouse.
class VKTDialogDummy : public ZKGUIWindow {
public:
    VKTDialogDummy();
    void Draw() override;

    ZKColor m_ShadeColor;
};
