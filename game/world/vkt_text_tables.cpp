/*
 * Holds the fixed English texts of the trophies and the credits as two constant arrays. The
 * include matters to the definitions: a constant array is private to its source file by default,
 * and the extern declarations in the header make these two visible elsewhere.
 */
#include "game/world/vkt_text_tables.h"

// The position is the trophy number, from 0 to 15, so a text must not be moved or removed. One
// text too many does not compile; one too few leaves a null pointer at the end.
const char* const g_TrophyText[VKT_TROPHY_TEXTS] = {
    "3 GROUPS OF THE SAME TYPE WERE EXPLODED AT ONCE.",
    "3 LOCKS WERE DESTROYED AT ONCE.",
    "3 GROUPS WERE DESTROYED AT ONCE.",
    "4 GROUPS WERE DESTROYED AT ONCE.",
    "YOU COMPLETED 3 LEVELS WITHOUT A WRONG MOVE.",
    "1 MILLION OF CRYSTALS WERE DESTROYED.",
    "ALL CREATURES SAVED IN QUEST MODE.",
    "YOU HAVE COMPLETED HALF OF THE GAME.",
    "NO HINTS WERE USED DURING THE GAME.",
    "7 GROUPS OF CRYSTALS WERE DESTROYED IN ONE MOVE.",
    "8 GROUPS OF CRYSTALS WERE DESTROYED IN ONE MOVE.",
    "LOGIC MODE COMPLETED.",
    "YOU HAVE COMPLETED ALL OF THE TEN LEVELS IN LOGIC MODE.",
    "YOU HAVE REACHED LEVEL 10 IN LOGIC MODE.",
    "10 000 CRYSTALS WERE DESTROYED.",
    "YOU HAVE DESTROYED 100 000 CRYSTALS.",
};

// Blank lines space the crawl out; line 3 is the title and the last line the
// place the game was made. The crawl draws them as plain text.
const char* const g_CreditsText[VKT_CREDITS_LINES] = {
    "               ",                          // 15
    "        ",                                 // 8
    "                    ",                     // 20
    "        BRINDOR      ",
    "                                       ",  // 39
    "                                 ",        // 33
    "              ",                           // 14
    "                        ",                 // 24
    "                       ",                  // 23
    "                              ",           // 30
    "                       ",                  // 23
    "                            ",             // 28
    "        MADE IN THE NORTH      ",
};
