/*
 * Keeps up to three penguins standing on the play screen and lets them fly off one by one. A
 * standing one waits, then poses or plays an animation and goes back to waiting; Celebrate and
 * Click break into that cycle from any state. Release moves the last standing penguin to the
 * flying list, where Update lets it fall until it is well below the screen and then drops it.
 * Places are turned into screen pixels when Spawn makes the penguins.
 */
#include "frontend/screens/vkt_penguins.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/render/zk_render_system.h"
#include "game/world/vkt_game_world.h"

namespace {

const int kMaxStanding = 3;
const float kPoseSeconds = 0.7f;
const float kAnimateStep = 0.2f;
const float kCelebrateStep = 0.12f;
// One sheet frame per step: 12 steps of 0.2 seconds make 2.4 seconds, and the 21 celebration steps
// of 0.12 make about 2.5. Entries have to stay within 0 to 15, the frames of the sheet.
const int kAnimateFrames[] = {0, 5, 8, 6, 7, 6, 8, 6, 7, 6, 8, 5};
const int kCelebrateFrames[] = {0, 1, 2, 9, 3, 9, 2, 1, 2, 9, 3, 9, 2, 1, 2, 9, 3, 9, 2, 1, 0};
const int kAnimateSteps = sizeof kAnimateFrames / sizeof kAnimateFrames[0];
const int kCelebrateSteps = sizeof kCelebrateFrames / sizeof kCelebrateFrames[0];
const int kPoseFrame = 4;
// A falling one is forgotten this far below the bottom edge.
const float kForgetBelowY = -200.0f;

// Where each of the three stands, its size and its first wait.
struct VKTPenguinPlace {
    const char* textureId;
    int x, y, size;
    float waitSpread;
};

const VKTPenguinPlace kPlaces[kMaxStanding] = {
    {"VKT_PENGUIN1_TEX", 810, 585, 177, 3.0f},
    {"VKT_PENGUIN2_TEX", 775, 585, 135, 5.0f},
    {"VKT_PENGUIN3_TEX", 885, 585, 135, 7.0f},
};

VKTPenguinSprite MakePenguin(const VKTLayout& layout, const VKTPenguinPlace& place) {
    VKTPenguinSprite penguin = {};
    penguin.m_X = layout.ScreenScaleX(place.x);
    penguin.m_Y = layout.ScreenScaleY(place.y);
    penguin.m_TextureId = place.textureId;
    penguin.m_Width = layout.ScreenScaleX(place.size);
    penguin.m_Height = layout.ScreenScaleY(place.size);
    // At least a fixed 10 seconds with a random part on top, whose scale differs by place so that
    // the three do not tend to start together.
    penguin.m_Wait = g_pMath->RandScaled(place.waitSpread) + 10.0f;
    return penguin;
}

// Frame k of the 4 x 4 sheet, rows counted from the top.
ZKTextureRect FrameRect(int frame) {
    // Frame 6 is column 2 of row 1, which gives u 0.5 and v 0.5. The division has to stay an
    // integer one to yield the row.
    const float u = (frame % 4) * 0.25f;
    const float v = 0.75f - (frame / 4) * 0.25f;
    return ZKTextureRect{u, v, u + 0.25f, v + 0.25f};
}

}  // namespace

void VKTPenguins::Spawn(const VKTGameWorld& world, int count) {
    // A count below one leaves the present penguins alone; any other replaces them, the flying
    // ones included.
    if (count < 1) return;
    m_Standing.clear();
    m_Flying.clear();
    const int standing = count < kMaxStanding ? count : kMaxStanding;
    for (int i = 0; i < standing; ++i) m_Standing.push_back(MakePenguin(world.Layout(), kPlaces[i]));
}

void VKTPenguins::BackToWaiting(VKTPenguinSprite& penguin) {
    // Clock and step are left as they are, since UpdateStanding clears them when the wait runs
    // out.
    penguin.m_Frame = 0;
    penguin.m_Wait = g_pMath->RandScaled(5.0f) + 7.0f;
    penguin.m_State = STATE_WAIT;
}

// At most one step a frame; the frame follows the step on every update.
void VKTPenguins::StepAnimation(VKTPenguinSprite& penguin, float stepSeconds, const int* frames, int steps) {
    if (penguin.m_Clock >= stepSeconds) {
        ++penguin.m_Step;
        // The remainder is kept rather than zeroed, so the pace holds on uneven frames and a long
        // frame is caught up over the next updates.
        penguin.m_Clock -= stepSeconds;
    }
    // Checked before the table is read, as the step may now be one past its end.
    if (penguin.m_Step >= steps) {
        BackToWaiting(penguin);
        return;
    }
    penguin.m_Frame = frames[penguin.m_Step];
}

void VKTPenguins::UpdateStanding(VKTPenguinSprite& penguin, float dt) {
    if (penguin.m_State == STATE_WAIT) {
        penguin.m_Wait -= dt;
        if (penguin.m_Wait > 0.0f) return;
        penguin.m_Clock = 0.0f;
        penguin.m_Step = 0;
        const float r = g_pMath->RandUnit();
        // A draw of 0.5 gives the pose and 0.8 the animation; exactly 0 also gives the animation.
        penguin.m_State = r > 0.0f && r < 0.75f ? STATE_POSE : STATE_ANIMATE;
        // The chosen state first acts on the next update, with its clock at zero.
        return;
    }
    penguin.m_Clock += dt;
    switch (penguin.m_State) {
        case STATE_POSE:
            penguin.m_Frame = kPoseFrame;
            if (penguin.m_Clock > kPoseSeconds) BackToWaiting(penguin);
            break;
        case STATE_ANIMATE: StepAnimation(penguin, kAnimateStep, kAnimateFrames, kAnimateSteps); break;
        case STATE_CELEBRATE: StepAnimation(penguin, kCelebrateStep, kCelebrateFrames, kCelebrateSteps); break;
        default: break;
    }
}

void VKTPenguins::Update(float dt) {
    for (VKTPenguinSprite& penguin : m_Standing) UpdateStanding(penguin, dt);
    for (auto it = m_Flying.begin(); it != m_Flying.end();) {
        // Tested before the move, so a penguin that crosses the limit is removed on the following
        // update.
        if (it->m_Y < kForgetBelowY) {
            it = m_Flying.erase(it);
            continue;
        }
        // Speed changes first and the new speed then moves the penguin. Release leaves m_AccX at
        // zero, so the sideways speed stays constant.
        it->m_VelX += it->m_AccX * dt;
        it->m_VelY += it->m_AccY * dt;
        it->m_X += it->m_VelX * dt;
        it->m_Y += it->m_VelY * dt;
        ++it;
    }
}

void VKTPenguins::Render(VKTGameWorld& world) const {
    ZKIRenderSystem* pRender = GetRenderSystem();
    if (!pRender) return;
    pRender->SetColor(ZKColor(255, 255, 255, 255));
    // The places overlap, so the later penguins stand in front of the first, and flying ones pass
    // over them all.
    for (const VKTPenguinSprite& penguin : m_Standing) {
        ZKRenderTexture* pTexture = world.Textures().Find(VKT_TEXTURES_GAME, penguin.m_TextureId);
        if (!pTexture) continue;
        const ZKTextureRect frame = FrameRect(penguin.m_Frame);
        pRender->DrawTexturedRect(pTexture, penguin.m_X, penguin.m_Y, penguin.m_X + penguin.m_Width,
                                  penguin.m_Y + penguin.m_Height, &frame, 0.0f);
    }
    const ZKTextureRect firstFrame = FrameRect(0);
    for (const VKTFlyingPenguin& penguin : m_Flying) {
        ZKRenderTexture* pTexture = world.Textures().Find(VKT_TEXTURES_GAME, penguin.m_TextureId);
        if (!pTexture) continue;
        const int x = static_cast<int>(penguin.m_X), y = static_cast<int>(penguin.m_Y);
        pRender->DrawTexturedRect(pTexture, x, y, x + penguin.m_Width, y + penguin.m_Height, &firstFrame, 0.0f);
    }
}

int VKTPenguins::Release() {
    // The last penguin never leaves.
    if (m_Standing.size() <= 1) return 0;
    // A reference into m_Standing, so everything has to be copied before pop_back destroys it.
    const VKTPenguinSprite& last = m_Standing.back();
    VKTFlyingPenguin flying = {};
    flying.m_X = static_cast<float>(last.m_X);
    flying.m_Y = static_cast<float>(last.m_Y);
    flying.m_TextureId = last.m_TextureId;
    flying.m_Width = last.m_Width;
    flying.m_Height = last.m_Height;
    // Off to the left with a small hop. With the random parts at zero it rises at 20 pixels a
    // second and is pulled down by 50, so it turns after 0.4 seconds.
    flying.m_VelX = -150.0f - g_pMath->RandScaled(50.0f);
    flying.m_VelY = g_pMath->RandScaled(50.0f) + 20.0f;
    flying.m_AccY = -50.0f - g_pMath->RandScaled(350.0f);
    m_Flying.push_back(flying);
    m_Standing.pop_back();
    return 1;
}

void VKTPenguins::Celebrate() {
    for (VKTPenguinSprite& penguin : m_Standing) {
        penguin.m_Wait = 0.0f;
        penguin.m_Step = 0;
        penguin.m_State = STATE_CELEBRATE;
        // A clock below zero delays the first step, so the penguins do not jump in unison: a draw
        // of 0.5 starts at -1 and leaves the first frame after 1.12 seconds.
        penguin.m_Clock = -2.0f * g_pMath->RandUnit();
    }
}

void VKTPenguins::Click(int index) {
    if (index < 0 || index >= static_cast<int>(m_Standing.size())) return;
    VKTPenguinSprite& penguin = m_Standing[index];
    // Cuts short whatever the penguin was doing, a celebration included; after the pose it goes
    // back to waiting.
    penguin.m_State = STATE_POSE;
    penguin.m_Clock = 0.0f;
    penguin.m_Frame = 0;
}
