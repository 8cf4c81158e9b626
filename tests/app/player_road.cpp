#include "tests/app/player_road.h"

namespace playerroad {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

WindowManagerSession* PlayerRoad::s_pSession = nullptr;

}  // namespace playerroad
