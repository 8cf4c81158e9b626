#pragma once

// The QUEST run's shape, as the world map shows it: ten locations of five
// levels each, played in order. The board, the world and the screens all
// read it from here.
const int VKT_MAP_LOCATIONS = 10;
const int VKT_LEVELS_PER_LOCATION = 5;
// The level whose end completes half of the run: the last of location 5.
const int VKT_HALF_GAME_LEVEL = 24;
const int VKT_LAST_QUEST_LEVEL = VKT_MAP_LOCATIONS * VKT_LEVELS_PER_LOCATION - 1;

// Locations reached at a QUEST progress (levels finished), 1 to 10; the map's
// PLAY starts the newest.
inline int WorldMap_ReachedLocations(int questProgress) {
    const int reached = questProgress / VKT_LEVELS_PER_LOCATION + 1;
    if (reached < 1) return 1;
    return reached > VKT_MAP_LOCATIONS ? VKT_MAP_LOCATIONS : reached;
}

// The location, 1 to 10, that holds a level, and the level's place in it, 0 to 4.
inline int WorldMap_LocationOf(int level) { return level / VKT_LEVELS_PER_LOCATION + 1; }
inline int WorldMap_StepInLocation(int level) { return level % VKT_LEVELS_PER_LOCATION; }
inline int WorldMap_FirstLevelOf(int location) { return VKT_LEVELS_PER_LOCATION * (location - 1); }
// The level is the last of its location: finishing it returns to the map.
inline bool WorldMap_EndsLocation(int level) {
    return WorldMap_StepInLocation(level) == VKT_LEVELS_PER_LOCATION - 1;
}
