#pragma once
// Where the engine reaches the game. The game installs these at start-up; the
// engine calls them exactly where it would have called the game directly, and
// knows no game symbol. A hook left null is skipped.

class ZKApplication;
class ZKIRenderSystem;

struct ZKGameHooks {
    int (*pFrame)(ZKApplication* pApp, ZKIRenderSystem* pRender);  // 0 ends the loop
    void (*pActivate)();       // the application became active again
    void (*pDeactivate)();     // the application lost activation
    void (*pButtonClick)();    // a push button was pressed
    int (*pIsParticleEditor)();
    int (*pKeysToTopWindow)(); // key presses go to the topmost window, not the one under the cursor
    void (*pSaveAtClose)();    // the files a close writes, for an end that runs no shut-down
};
extern ZKGameHooks g_ZKGameHooks;
