#pragma once

// Names the board shares with the rest of the game.

// The game modes. The same numbering indexes the level lists, the level file
// header and the profile's per-mode data.
enum VKTGameMode { MODE_LOGIC = 0, MODE_QUEST = 1, MODE_RELAX = 2 };

// The kind of a cell that holds no crystal; crystals are kinds 0 to 7.
const int VKT_KIND_EMPTY = -1;

// The trophies, numbered as the profile stores them and their pictures are named.
enum VKTTrophy {
    TROPHY_GROUPS_OF_ONE_KIND = 0,  // three or more groups of one kind in one move
    TROPHY_THREE_LOCKS = 1,         // three locks broken at once
    TROPHY_THREE_GROUPS = 2,        // exactly three groups at once, not in a chain reaction
    TROPHY_FOUR_GROUPS = 3,         // four or more groups at once, not in a chain reaction
    TROPHY_CLEAN_LEVELS = 4,        // three levels in a row without a wrong move
    TROPHY_MILLION_CRYSTALS = 5,
    TROPHY_ALL_CREATURES = 6,       // the last QUEST level completed
    TROPHY_HALF_GAME = 7,           // QUEST level 25 completed
    TROPHY_NO_HINTS = 8,            // a QUEST location completed without a hint
    TROPHY_CHAIN_OF_7 = 9,
    TROPHY_CHAIN_OF_8 = 10,
    TROPHY_LOGIC_COMPLETED = 11,
    TROPHY_LOGIC_HALF = 12,         // LOGIC levels 1 to 50 solved
    TROPHY_LOGIC_LEVEL_10 = 13,
    TROPHY_10000_CRYSTALS = 14,
    TROPHY_100000_CRYSTALS = 15,
    TROPHY_COUNT = 16
};
