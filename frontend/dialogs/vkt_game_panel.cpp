/*
 * Builds the side panel of a QUEST or RELAX game and keeps it up to date. Dialog_GameMenu_Show
 * opens the panel, then the countdown or the rating below it, and puts the buttons in last; score
 * and bonus labels are given the addresses of the profile's counters, so the profile must stay in
 * place meanwhile. From then on the game pushes in the countdown, the rating texts, the flying
 * bonus icon and the buttons' enabled state. Windows are found by id on each call instead of
 * through kept pointers. Clicks check the state of play again before they touch the board.
 */
#include "frontend/dialogs/vkt_game_panel.h"

#include <cstdio>
#include <string>

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_static.h"
#include "frontend/dialogs/vkt_dialog_controls.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/dialogs/vkt_world_map.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_quest_countdown.h"
#include "host/system/system.h"

namespace {

// None of these three holds play, so the clocks and the board run on while they stand. The ids
// follow from the names: kRatingPrefix is the rating's own id with an underscore added.
const VKTDialogKind kGameMenu = {"GAMEMENU", "GAME MENU", false, "VKTDLG_GAMEMENU_TEX"};
const VKTDialogKind kTimer = {"GAMEMENU_TIMER", "QUEST TIMER", false, "VKTDLG_TIMER_TEX"};
const VKTDialogKind kRelaxRating = {"GAMEMENU_RELAXRATING", "RELAX RATING", false, "VKTDLG_RELAXRATING_TEX"};

const int kPanelX = 770;
const int kGameMenuY = 340;
const char* const kRatingPrefix = "DLG_GAMEMENU_RELAXRATING_";

const int kHintPenalty = 100;

struct VKTRatingText {
    const char* suffix;
    const char* caption;
    int x, y, size;
    // A heading is made as a number label without a number behind it, the rest as plain white
    // text.
    bool heading;
};

// The rows that change are rewritten through their suffix by Dialog_RelaxRating_Update, so the
// numbers here stand only until its first call. Renaming a suffix here alone would leave that row
// unchanged, as SetText skips an id it can't find.
const VKTRatingText kRatingTexts[] = {
    {"STATIC1", "YOUR RATING:", 230, 298, 32, true},
    {"STATIC2", "DESTROYED", 190, 268, 26, true},
    {"STATIC3", "GROUPS: 0", 50, 247, 16, false},
    {"STATIC4", "CRYSTALS: 0", 38, 227, 16, false},
    {"STATIC5", "SCORE", 160, 195, 26, true},
    {"STATIC6", "12", 65, 167, 16, false},
    {"STATIC7", "12", 130, 167, 16, false},
    {"STATIC8", "12", 200, 167, 16, false},
    {"STATIC9", "PLAYTIME", 182, 125, 26, true},
    {"STATIC10", "TOTAL: 00:00:00", 70, 105, 16, false},
    {"STATIC11", "THIS GAME: 00:00:00", 51, 85, 16, false},
    {"STATIC12", "SYSTEM TIME: 00:00:00", 38, 55, 16, false},
};

struct VKTCoinSpec {
    const char* id;
    const char* caption;
    int x, y, kind;
};

const VKTCoinSpec kCoins[] = {
    {"DLG_GAMEMENU_RELAXRATING_COINGOLD", "COIN GOLD", 30, 160, 0},
    {"DLG_GAMEMENU_RELAXRATING_COINSILVER", "COIN SILVER", 95, 160, 1},
    {"DLG_GAMEMENU_RELAXRATING_COINBRONZE", "COIN BRONZE", 165, 160, 2},
};

// A bonus kind is the index into both rows. If VKT_BONUS_KINDS grew, the new places would be 0
// until given here, and Dialog_GameMenu_UpdateButtons lists its button ids by hand.
const int kBonusButtonX[VKT_BONUS_KINDS] = {25, 66, 107, 148, 189};
const int kBonusCountX[VKT_BONUS_KINDS] = {52, 94, 135, 176, 217};

std::string RatingId(const char* suffix) { return std::string(kRatingPrefix) + suffix; }

// A panel window at its place on the screen, sized by the screen, not
// clamped to the layout width as the dialogs are.
template <class T>
T* OpenPanelWindow(VKTGameWorld& world, const VKTDialogKind& kind, int y) {
    // Null tells the caller not to fill the window: it is open already or could not be registered.
    // In the second case VKTDialogAttach has destroyed it, so pWindow must not be used after a
    // failure.
    if (VKTDialogFind(kind)) return nullptr;
    T* pWindow = new T;
    const VKTLayout& layout = world.Layout();
    const ZKPoint design = pWindow->GetDefaultSize();
    const ZKPoint size = {layout.ScreenScaleX(design.x), layout.ScreenScaleY(design.y)};
    if (!VKTDialogAttach(world, kind, pWindow, size)) return nullptr;
    // Only x is scaled here; y must come in screen pixels.
    pWindow->SetPosition(layout.ScreenScaleX(kPanelX), y);
    return pWindow;
}

VKTDialogTimer* FindQuestTimer() { return dynamic_cast<VKTDialogTimer*>(VKTDialogFind(kTimer)); }

// The panel is built before the level is loaded: the game gives the
// countdown what it shows once the level has begun (QuestTimer_Show).
void ShowQuestTimer(VKTGameWorld& world, ZKGUIWindow* pPanel, VKTProfile& profile) {
    Control_CreateNumberLabel(world, pPanel, "DLG_GAMEMENU_STATIC_SCORE", &profile.m_QuestScore, 218, 195, 32);
    OpenPanelWindow<VKTDialogTimer>(world, kTimer, 0);
}

void AddCoins(VKTGameWorld& world, ZKGUIWindow* pRating) {
    const VKTControlScale scale{world, true};
    for (const VKTCoinSpec& coin : kCoins) {
        auto* pCoin = VKTAttachControl(new VKTMoneyCoins, coin.id, coin.caption, {scale.X(coin.x), scale.Y(coin.y)},
                                       {scale.X(VKTMoneyCoins::GetDefaultSize().x),
                                        scale.Y(VKTMoneyCoins::GetDefaultSize().y)},
                                       pRating);
        if (pCoin) pCoin->m_Kind = coin.kind;
    }
}

void AddRatingTexts(VKTGameWorld& world, ZKGUIWindow* pRating) {
    for (const VKTRatingText& text : kRatingTexts) {
        const std::string id = RatingId(text.suffix);
        if (text.heading) {
            if (VKTNumberLabel* pLabel = Control_CreateNumberLabel(world, pRating, id, nullptr, text.x, text.y,
                                                                   text.size)) {
                pLabel->SetCaption(text.caption);
            }
            continue;
        }
        if (ZKGUIStatic* pText = Control_CreateStaticScreen(world, pRating, id, text.caption, text.x, text.y,
                                                             text.size)) {
            pText->SetColor(ZKColor(255, 255, 255, 255));
        }
    }
}

void ShowRelaxRating(VKTGameWorld& world, ZKGUIWindow* pPanel, VKTProfile& profile) {
    Control_CreateNumberLabel(world, pPanel, "DLG_GAMEMENU_STATIC_SCORE", &profile.m_RelaxScore, 218, 195, 32);
    auto* pRating = OpenPanelWindow<VKTDialogRelaxRating>(world, kRelaxRating, 0);
    if (!pRating) return;
    AddCoins(world, pRating);
    AddRatingTexts(world, pRating);
}

void AddPanelButtons(VKTGameWorld& world, ZKGUIWindow* pPanel, VKTProfile* pProfile) {
    Control_CreateButtonGameMenuHint(world, pPanel, "DLG_GAMEMENU_BTN_MENU", "MENU", 123, 60, Dialog_GameMenu_OnMenu, 1);
    Control_CreateButtonGameMenuHint(world, pPanel, "DLG_GAMEMENU_BTN_HINT", "HINT", 3, 60, Dialog_GameMenu_OnHint, 0);
    char id[64];
    char caption[16];
    for (int kind = 0; kind < VKT_BONUS_KINDS; ++kind) {
        // Ids and captions count from 1, kinds from 0: BONUS1 carries kind 0, which
        // Dialog_GameMenu_OnBonus reads back from the button.
        snprintf(id, sizeof id, "DLG_GAMEMENU_BTN_BONUS%d", kind + 1);
        snprintf(caption, sizeof caption, "BONUS%d", kind + 1);
        Control_CreateButtonBonus(world, pPanel, id, caption, kBonusButtonX[kind], 106, Dialog_GameMenu_OnBonus, kind);
    }
    for (int kind = 0; kind < VKT_BONUS_KINDS; ++kind) {
        snprintf(id, sizeof id, "DLG_GAMEMENU_STATIC_BONUSCOUNT%d", kind + 1);
        Control_CreateNumberLabel(world, pPanel, id, pProfile ? &pProfile->m_Bonuses[kind] : nullptr,
                                  kBonusCountX[kind], 115, 28);
    }
}

void SetText(const std::string& id, const char* text) {
    if (ZKGUIWindow* pText = GetGUIManager()->FindWindow(id)) pText->SetCaption(text);
}

// Fractions of a second are cut off, not rounded: 3725.9 gives 1 hour, then 125.9 gives 2 minutes,
// and 5 seconds are left, so 01:02:05. From 100 hours on the first field grows wider.
void SetClockText(const char* suffix, const char* label, float seconds) {
    const int hours = static_cast<int>(seconds / 3600);
    const int minutes = static_cast<int>((seconds - hours * 3600) / 60);
    const int rest = static_cast<int>(seconds - hours * 3600 - minutes * 60);
    char text[64];
    snprintf(text, sizeof text, "%s%02d:%02d:%02d", label, hours, minutes, rest);
    SetText(RatingId(suffix), text);
}

void SetNumberText(const char* suffix, const char* format, int value) {
    char text[64];
    snprintf(text, sizeof text, format, value);
    SetText(RatingId(suffix), text);
}

// The score as gold (10000), silver (100) and bronze (1) coins.
void SetCoinTexts(int score) {
    // 12345 gives 1 gold, 2345 / 100 = 23 silver and 12345 - 123 * 100 = 45 bronze. Silver and
    // bronze stay below 100, while gold has no upper limit.
    const int gold = score / 10000;
    const int silver = (score - gold * 10000) / 100;
    const int bronze = score - (gold * 100 + silver) * 100;
    SetNumberText("STATIC6", "%d", gold);
    SetNumberText("STATIC7", "%d", silver);
    SetNumberText("STATIC8", "%d", bronze);
}

void SetSystemTimeText() {
    const host::LocalTimeOfDay now = host::LocalTime();
    char text[64];
    snprintf(text, sizeof text, "SYSTEM TIME: %02d:%02d:%02d", now.hour, now.minute, now.second);
    SetText(RatingId("STATIC12"), text);
}

const char* const kBonusFlyId = "DLG_GAMEMENU_BTN_BONUS_FLY";

VKTButtonBonusFly* FindBonusFly() { return VKTFindControl<VKTButtonBonusFly>(kBonusFlyId); }

// A screen point as a place inside the panel.
ZKPoint ToPanelPoint(int x, int y) {
    // With the panel at 770, 340 the screen point 800, 400 becomes 30, 60. The flying icon is a
    // child of the panel, so its position has to be given this way. Without a panel the point
    // comes back unchanged.
    ZKGUIWindow* pPanel = VKTDialogFind(kGameMenu);
    const ZKPoint at = pPanel ? pPanel->GetAbsolutePosition() : ZKPoint{0, 0};
    return ZKPoint{x - at.x, y - at.y};
}

bool IsBoardFlying(const VKTGameField& field) { return field.m_bFlyingIn || field.m_bFlyingOut; }

// HINT and the bonuses act on the level in play: never while play is held
// (the world's one answer: the map, a screen over the game, a trophy's
// pop-up, the game being left), nor without a board, while it flies in or
// out or while a level's end banner stands.
bool IsBoardActionRefused(const VKTGameWorld& world) {
    const VKTGameField* pField = world.m_pField;
    // The board is tested for null before its state is read, so a false answer also promises the
    // caller a board.
    return world.Game_IsPlayHeld() || !pField || IsBoardFlying(*pField) || pField->HasEndState();
}

// Needs a board, which the check in Dialog_GameMenu_OnHint has made sure of. Modes other than
// QUEST pay from the RELAX score, and a score of 60 drops to 0, not to -40.
void TakeHintPenalty(VKTGameWorld& world, VKTProfile& profile) {
    int& score = world.m_Mode == MODE_QUEST ? profile.m_QuestScore : profile.m_RelaxScore;
    score -= kHintPenalty;
    if (score < 0) score = 0;
    if (world.m_Mode != MODE_QUEST) return;
    // In QUEST the hint changes the play clock too, by a rule that takes the level into account,
    // and is marked in the profile's quest game.
    world.m_PlayTime = VKTQuestCountdown::ClockAfterHint(world.m_pField->m_LevelIndex, world.m_PlayTime);
    profile.m_QuestGame.m_bHint = 1;
}

}  // namespace

// Nothing is added when the panel is open already, so no control is made twice. Without a profile
// the panel still gets its buttons, but no score and no window below it.
void Dialog_GameMenu_Show(VKTGameWorld& world) {
    auto* pPanel = OpenPanelWindow<VKTDialogGameMenu>(world, kGameMenu, world.Layout().ScreenScaleY(kGameMenuY));
    if (!pPanel) return;
    VKTProfile* pProfile = world.Profiles().Current();
    if (pProfile && world.m_Mode == MODE_QUEST) ShowQuestTimer(world, pPanel, *pProfile);
    if (pProfile && world.m_Mode == MODE_RELAX) ShowRelaxRating(world, pPanel, *pProfile);
    AddPanelButtons(world, pPanel, pProfile);
}

void Dialog_GameMenu_Close(VKTGameWorld& world) {
    // False in a game without this panel, such as LOGIC, and the rest is skipped. Otherwise both
    // lower windows are closed without asking for the mode; closing the one that was never opened
    // does nothing.
    if (!VKTDialogClose(world, kGameMenu)) return;
    Dialog_GameMap_Close(world);
    VKTDialogClose(world, kRelaxRating);
    VKTDialogClose(world, kTimer);
}

void QuestTimer_Show(float totalSeconds, float elapsedSeconds, bool bWarning) {
    VKTDialogTimer* pTimer = FindQuestTimer();
    if (!pTimer) return;
    pTimer->m_TotalTime = totalSeconds;
    pTimer->m_ElapsedTime = elapsedSeconds;
    pTimer->m_bWarning = bWarning;
}

void BonusFly_Create(VKTGameWorld& world) {
    ZKGUIWindow* pPanel = VKTDialogFind(kGameMenu);
    // A second call finds the icon and makes no other. It is created at 0, 0 with kind 0 and
    // hidden at once; BonusFly_Show gives it its real place and kind.
    if (!pPanel || FindBonusFly()) return;
    if (VKTButtonBonusFly* pFly = Control_CreateButtonBonusFly(world, pPanel, kBonusFlyId, "BONUS_FLY", 0, 0, nullptr, 0)) {
        pFly->Hide();
    }
}

void BonusFly_Show(int kind, int x, int y) {
    VKTButtonBonusFly* pFly = FindBonusFly();
    if (!pFly) return;
    const ZKPoint at = ToPanelPoint(x, y);
    // Place and kind are set before the icon is shown, so it does not appear for a moment where
    // the last flight ended.
    pFly->SetPosition(at.x, at.y);
    pFly->SetMarked(1);
    pFly->SetType(kind);
    pFly->Show();
}

void BonusFly_Move(int x, int y) {
    VKTButtonBonusFly* pFly = FindBonusFly();
    if (!pFly) return;
    const ZKPoint at = ToPanelPoint(x, y);
    pFly->SetPosition(at.x, at.y);
}

void BonusFly_Hide() {
    if (VKTButtonBonusFly* pFly = FindBonusFly()) pFly->Hide();
}

void Dialog_GameMenu_UpdateButtons(const VKTGameWorld& world) {
    // These buttons stay enabled while the board flies or a count is 0; the click handlers refuse
    // those cases themselves.
    VKTEnableWindows({"DLG_GAMEMENU_BTN_HINT", "DLG_GAMEMENU_BTN_BONUS1", "DLG_GAMEMENU_BTN_BONUS2",
                      "DLG_GAMEMENU_BTN_BONUS3", "DLG_GAMEMENU_BTN_BONUS4", "DLG_GAMEMENU_BTN_BONUS5"},
                     !world.Game_IsPlayHeld());
    VKTEnableWindows({"DLG_GAMEMENU_BTN_MENU", "DLG_GAMEMAP_BTN_MENU"}, world.Game_IsMenuAllowed());
}

void Dialog_RelaxRating_Update(VKTGameWorld& world) {
    const VKTProfile* pProfile = world.Profiles().Current();
    if (!pProfile) return;
    SetNumberText("STATIC3", "GROUPS: %d", pProfile->m_RelaxGroups);
    SetNumberText("STATIC4", "CRYSTALS: %d", pProfile->m_RelaxCrystals);
    SetCoinTexts(pProfile->m_RelaxScore);
    SetClockText("STATIC11", "THIS GAME: ", world.m_PlayTime);
    // The stored RELAX time does not hold the running game yet, so the two are added: 3600 and 125
    // seconds show as 01:02:05.
    SetClockText("STATIC10", "  TOTAL: ", pProfile->m_RelaxTime + world.m_PlayTime);
    SetSystemTimeText();
}

int Dialog_GameMenu_OnHint(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    // A refused click costs nothing, and without a profile there is no score to charge.
    if (IsBoardActionRefused(world)) return 1;
    world.m_pField->FindMoves(0);
    if (VKTProfile* pProfile = world.Profiles().Current()) TakeHintPenalty(world, *pProfile);
    return 1;
}

int Dialog_GameMenu_OnBonus(ZKGUIWindow* pButton, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    auto* pBonus = dynamic_cast<VKTSkinnedButton*>(pButton);
    if (!pBonus || IsBoardActionRefused(world)) return 1;
    const int kind = pBonus->GetType();
    world.m_BonusType = kind;
    const VKTProfile* pProfile = world.Profiles().Current();
    // The range is checked before the kind is used as an index. A count of 0 refuses the click,
    // and arming itself takes nothing from the count.
    if (!pProfile || kind < 0 || kind >= VKT_BONUS_KINDS || pProfile->m_Bonuses[kind] <= 0) return 1;
    if (!world.m_pField->AllCellsIdle()) return 1;
    world.m_bBonusArmed = 1;
    // The cursor is hidden together with arming, so ending the armed state has to show it again,
    // as EndPlayScreenExtras does when the game is left.
    GetGUIManager()->ShowCursor(false);
    return 1;
}

// While the board flies only the world map's MENU leads to the menu.
int Dialog_GameMenu_OnMenu(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    if (!world.Game_IsMenuAllowed()) return 1;
    if (world.m_pField && IsBoardFlying(*world.m_pField) && !world.Run().IsOnMap()) return 1;
    world.FrontEnd().Dialog_InGameMenu_Show();
    return 1;
}
