#include "game/world/vkt_quest_countdown.h"

#include "game/audio/vkt_sound_manager.h"

namespace {

const float kBaseSeconds = 270.0f;
const float kSecondsPerLevel = 0.01f * 330.0f;
const int kLastTimedLevel = 100;
const float kTickingSeconds = 30.0f;
const float kTickInterval = 1.0f;
const float kHintCost = 30.0f;
const float kHintSpareSeconds = 5.0f;

}  // namespace

float VKTQuestCountdown::TotalSeconds(int levelIndex) {
    if (levelIndex < 1 || levelIndex > kLastTimedLevel) return kBaseSeconds;
    return kBaseSeconds + levelIndex * kSecondsPerLevel;
}

float VKTQuestCountdown::ClockAfterHint(int levelIndex, float playTime) {
    const float hinted = playTime + kHintCost;
    return hinted <= TotalSeconds(levelIndex) - kHintSpareSeconds ? hinted : playTime;
}

void VKTQuestCountdown::Reset() {
    m_SecondsToTick = -1.0f;
    m_bWarning = false;
}

// The count to the next tick is kept from one level to the next of a game,
// as the bar is: only a new game starts it afresh.
void VKTQuestCountdown::Run(float secondsLeft, float frameSeconds) {
    if (secondsLeft > kTickingSeconds) {
        m_bWarning = false;
        return;
    }
    if (m_SecondsToTick < 0.0f) m_SecondsToTick = kTickInterval;
    m_SecondsToTick -= frameSeconds;
    if (m_SecondsToTick > 0.0f) return;
    m_SecondsToTick = kTickInterval;
    g_SoundManager.PlaySample("SND_TIMER");
    m_bWarning = !m_bWarning;
}
