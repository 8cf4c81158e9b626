/*
 * Checks what the bonuses do to the crystal board: which cells pop, which ice goes, which sound
 * and effect start, and how a won bonus flies to its button before it is counted. The tests load a
 * small board from a picture, apply or award a bonus, step the flight by hand, and read the
 * results from the field and from a host that records calls. Pictures are written from the top row
 * down, while cell rows count from the bottom.
 */
#include <climits>

#include "tests/board/board_fixture.h"

namespace {

class BoardBonusTest : public BoardTest {
protected:
    // The loaded picture with 'p' where a crystal is popping.
    std::string Popping() const {
        std::string out = Kinds();
        for (int line = 0, i = 0; line < m_PictureH; ++line, ++i) {
            for (int column = 0; column < m_PictureW; ++column, ++i) {
                const VKTFieldItem* pCell = Cell(column, m_PictureH - 1 - line);
                if (pCell && pCell->m_State == ITEM_POPPING) out[i] = 'p';
            }
        }
        return out;
    }
};

TEST_F(BoardBonusTest, PatternTable) {
    // The applied field is the return value: only the hole gives 0, while an empty cell and an
    // unknown kind give 1. The line bonus at column 3 of row 1 pops columns 3 and 2, and the hole
    // at column 1 shields the crystal behind it. Dynamite takes the cell and its neighbours,
    // diagonals included. Colour burn on the 1 at the bottom right also pops the 1 in the top row.
    struct Case {
        const char* name;
        int kind, column, row;
        int applied;
        const char* popping;
        const char* ice;
        const char* sound;
        const char* effect;
    };
    // Board rows from the top: "012.", "3#45", "6701"; ice under row 1.
    const Case cases[] = {
        {"on a hole", BONUS_DYNAMIT, 1, 1, 0, "012. 3#45 6701", "0000 1#11 0000", nullptr, nullptr},
        {"on an empty cell", BONUS_ONEREMOVE, 3, 2, 1, "012. 3#45 6701", "0000 1#11 0000", "SND_BONUS_1",
         "PS_BONUS_ONEREMOVE"},
        {"one crystal", BONUS_ONEREMOVE, 2, 1, 1, "012. 3#p5 6701", "0000 1#01 0000", "SND_BONUS_1",
         "PS_BONUS_ONEREMOVE"},
        {"line cut by a hole", BONUS_LINEREMOVE, 3, 1, 1, "012. 3#pp 6701", "0000 1#00 0000", "SND_BONUS_2",
         "PS_BONUS_LINEREMOVE"},
        {"dynamite in a corner", BONUS_DYNAMIT, 0, 0, 1, "012. p#45 pp01", "0000 0#11 0000", "SND_BONUS_3",
         "PS_BONUS_DYNAMIT"},
        {"dynamite in the middle", BONUS_DYNAMIT, 2, 1, 1, "0pp. 3#pp 6ppp", "0000 1#00 0000", "SND_BONUS_3",
         "PS_BONUS_DYNAMIT"},
        {"colour burn", BONUS_COLORBURN, 3, 0, 1, "0p2. 3#45 670p", "0000 1#11 0000", "SND_BONUS_4",
         "PS_BONUS_COLORBURN"},
        {"shuffle keeps the ice", BONUS_SHUFFLE, 0, 2, 1, "ppp. p#pp pppp", "0000 1#11 0000", "SND_BONUS_5",
         "PS_BONUS_SHUFFLE"},
        {"unknown kind", 7, 0, 0, 1, "012. 3#45 6701", "0000 1#11 0000", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        StartPlay(MODE_RELAX);
        Load("012. 3#45 6701", "0000 1#11 0000");
        m_Host.m_Sounds.clear();
        m_Host.m_LoadedEffects.clear();
        m_Field.m_IcePieces.clear();
        // Not zero, so that a reset shows: the kinds that play a sound put the chain back to 0,
        // the other cases leave it at 3.
        m_Field.m_ChainLevel = 3;
        EXPECT_EQ(m_Field.ApplyBonus(c.kind, CentreX(c.column), CentreY(c.row)), c.applied) << c.name;
        EXPECT_EQ(Popping(), c.popping) << c.name;
        EXPECT_EQ(Ice(), c.ice) << c.name;
        EXPECT_EQ(m_Host.m_Sounds, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(m_Host.m_LoadedEffects,
                  c.effect ? std::vector<std::string>{c.effect} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(m_Field.m_ChainLevel, c.sound ? 0 : 3) << c.name;
        if (c.kind == BONUS_SHUFFLE) {
            // The shuffle pops crystals that stand on ice, yet no ice may break, and the flag must
            // be back at 0 afterwards.
            EXPECT_TRUE(m_Field.m_IcePieces.empty());
            EXPECT_EQ(m_Field.m_bNoIceBreak, 0);
        }
        m_Field.ClearEffects();
    }
}

TEST_F(BoardBonusTest, EffectStartsAtTheCursorAndIsKeptOnlyWhenItLoaded) {
    StartPlay(MODE_QUEST);
    Load("012 345");
    // A quarter of the way across and down a 1024 by 768 screen, hence the 0.25 values below:
    // dynamite starts at that point, the line bonus over the full width at that height, whatever
    // cell the bonus was applied to.
    m_Host.m_CursorX = 256;
    m_Host.m_CursorY = 192;
    m_Field.ApplyBonus(BONUS_DYNAMIT, CentreX(0), CentreY(0));
    m_Field.ApplyBonus(BONUS_LINEREMOVE, CentreX(0), CentreY(1));
    m_Field.ApplyBonus(BONUS_SHUFFLE, CentreX(0), CentreY(1));
    ASSERT_EQ(m_Field.m_Effects.size(), 3u);
    VKTParticleSystem* pDynamite = m_Field.m_Effects.front();
    VKTParticleSystem* pLine = *std::next(m_Field.m_Effects.begin());
    EXPECT_EQ(m_Host.m_StartPos[pDynamite], (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(m_Host.m_StartPos[pLine], (std::vector<float>{0.0f, 0.25f, 1.0f, 0.25f}));
    EXPECT_EQ(m_Host.m_StartPos.count(m_Field.m_Effects.back()), 0u);  // the shuffle keeps its file's area

    m_Host.m_MissingEffects = {"PS_BONUS_COLORBURN"};
    m_Field.ApplyBonus(BONUS_COLORBURN, CentreX(0), CentreY(0));
    EXPECT_EQ(m_Field.m_Effects.size(), 3u);
    m_Field.ClearEffects();
}

TEST_F(BoardBonusTest, AWonBonusFliesToItsSlotAndCountsOnArrival) {
    StartPlay(MODE_RELAX);
    m_Host.m_Rects["DLG_GAMEMENU_BTN_BONUS3"] = {900, 300, 40, 60};
    m_Host.m_Bonuses[BONUS_DYNAMIT] = 2;
    m_Field.AwardBonus(BONUS_DYNAMIT, 100, 200);
    EXPECT_EQ(m_Host.m_Calls, std::vector<std::string>{"BonusFly_Show 2 100 200"});
    EXPECT_EQ(m_Field.m_BonusFlyToX, 900);
    // The slot's top is at 300 and it is 60 high, so the icon aims at half its height, 300 + 30.
    EXPECT_EQ(m_Field.m_BonusFlyToY, 330);
    m_Field.AwardBonus(BONUS_ONEREMOVE, 0, 0);  // lost: one flies already
    EXPECT_EQ(m_Field.m_BonusFlyKind, BONUS_DYNAMIT);
    m_Field.UpdateBonusFlight(0.25f);
    m_Field.UpdateBonusFlight(0.25f);
    // The flight is a straight line lasting one second: after a quarter, x is 100 + 800 / 4 = 300
    // and y is 200 + 130 / 4 = 232.5, cut to 232.
    EXPECT_EQ(m_Host.m_FlyPath, (std::vector<std::vector<int>>{{300, 232}, {500, 265}}));
    EXPECT_EQ(m_Host.m_Bonuses[BONUS_DYNAMIT], 2);
    m_Field.UpdateBonusFlight(0.5f);
    EXPECT_EQ(m_Field.m_bBonusFlying, 0);
    EXPECT_EQ(m_Host.m_Bonuses[BONUS_DYNAMIT], 3);
    EXPECT_EQ(m_Host.m_Calls.back(), "BonusFly_Hide");

    // Without a slot on the panel the icon lands where it was won.
    m_Host.m_Rects.clear();
    m_Field.AwardBonus(BONUS_ONEREMOVE, 100, 200);
    m_Field.UpdateBonusFlight(0.5f);
    EXPECT_EQ(m_Host.m_FlyPath.back(), (std::vector<int>{100, 200}));

    StartPlay(MODE_LOGIC);
    m_Field.AwardBonus(BONUS_ONEREMOVE, 100, 200);
    // The previous icon was only halfway when this play started, so 0 shows that it was dropped
    // and that this mode awards none.
    EXPECT_EQ(m_Field.m_bBonusFlying, 0);
}

// The count the icon adds to on arrival stops at the largest int.
TEST_F(BoardBonusTest, AnArrivalCountsOneMoreBonusUpToTheLargestInt) {
    const struct {
        int held, after;
    } cases[] = {{0, 1}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}};
    StartPlay(MODE_RELAX);
    for (const auto& c : cases) {
        m_Host.m_Bonuses[BONUS_SHUFFLE] = c.held;
        m_Field.AwardBonus(BONUS_SHUFFLE, 100, 200);
        m_Field.UpdateBonusFlight(1.0f);
        EXPECT_EQ(m_Field.m_bBonusFlying, 0);
        EXPECT_EQ(m_Host.m_Bonuses[BONUS_SHUFFLE], c.after) << c.held;
    }
}

TEST_F(BoardBonusTest, TheGlowFollowsTheFlyingIconUntilItEnds) {
    StartPlay(MODE_RELAX);
    m_Field.StartBonusButtonEffect();
    VKTParticleSystem* pGlow = m_Field.m_pBonusButtonEffect;
    ASSERT_NE(pGlow, nullptr);
    EXPECT_EQ(m_Host.m_LoadedEffects, std::vector<std::string>{"PS_BONUS_BTN"});
    m_Host.m_Rects["DLG_GAMEMENU_BTN_BONUS_FLY"] = {512, 384, 64, 32};
    m_Field.Update();
    // The glow covers the middle half of the icon: x from 512 + 16 to 512 + 48 over 1024, y from
    // 384 + 8 to 384 + 24 over 768.
    EXPECT_EQ(m_Host.m_StartPos[pGlow], (std::vector<float>{0.515625f, 0.5104167f, 0.546875f, 0.53125f}));
    EXPECT_EQ(m_Host.m_Updated, std::vector<VKTParticleSystem*>{pGlow});

    // A new glow replaces the old one; a finished one is destroyed.
    m_Field.StartBonusButtonEffect();
    EXPECT_EQ(m_Host.m_Destroyed, std::vector<VKTParticleSystem*>{pGlow});
    m_Host.m_Finished.insert(m_Field.m_pBonusButtonEffect);
    m_Field.Update();
    EXPECT_EQ(m_Field.m_pBonusButtonEffect, nullptr);
    // One was destroyed on being replaced and one on finishing.
    EXPECT_EQ(m_Host.m_Destroyed.size(), 2u);
}

}  // namespace
