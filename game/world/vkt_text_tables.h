#pragma once

const int VKT_TROPHY_TEXTS = 16;
const int VKT_CREDITS_LINES = 13;

// What each trophy was earned for, by trophy number (the achievements screen
// and the help show them).
extern const char* const g_TrophyText[VKT_TROPHY_TEXTS];
// The lines of the main menu's credits crawl, in the order they start.
extern const char* const g_CreditsText[VKT_CREDITS_LINES];
