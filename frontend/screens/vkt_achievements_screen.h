#pragma once
// The trophy shelf: the play background with the shelf picture over it, the
// current profile's earned trophies on their places, the comet that brings a
// new one, and under the cursor a trophy grown a little with the date it was
// won and what it was won for. The screen keeps no state: every frame is drawn
// from the profile and the world's effects.
class VKTGameWorld;

namespace VKTAchievementsScreen {

// Inside the world's frame, under the fade.
void Draw(VKTGameWorld& world);

}  // namespace VKTAchievementsScreen
