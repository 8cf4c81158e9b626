// The 13 particle systems, written with the particle code's own writer, and
// their textures (every "*.tga" of ps). Textures are white so that the
// emitters' colours tint them.
#include <cmath>
#include <cstdint>
#include <string>
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_file.h"
#include "game/particles/vkt_particle_system.h"
#include "tools/datagen/dg_draw.h"
#include "tools/datagen/dg_generators.h"

namespace {

// Draws seven small textures and turns tables of emitter values into particle system files, all
// below ps. DGMakeParticles draws the textures first, then calls Write once per system; Write
// builds a temporary system, has AddEmitter copy each table row into a new emitter, and stores the
// text the particle code makes of it. The rows name their textures by file name without the
// folder, so a texture renamed here must be renamed in the rows too.
void MakeTextures(DGOutput& out) {
    {
        DGCanvas c(64, 64);
        cairo_t* cr = c.Cr();
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 4);
        // Six arms, 60 degrees apart, each with two twigs that leave it 15 pixels out at 0.8
        // radians to either side. An arm ends 26 pixels from the centre, and its round cap adds
        // half the line width, 2, so it stays inside the 32 available.
        for (int k = 0; k < 6; ++k) {
            const double a = k * M_PI / 3;
            cairo_move_to(cr, 32, 32);
            cairo_line_to(cr, 32 + 26 * std::cos(a), 32 + 26 * std::sin(a));
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, 32 + 15 * std::cos(a), 32 + 15 * std::sin(a));
                cairo_line_to(cr, 32 + 15 * std::cos(a) + 9 * std::cos(a + side * 0.8),
                              32 + 15 * std::sin(a) + 9 * std::sin(a + side * 0.8));
            }
        }
        // The arms and twigs are one path, stroked once, so their crossings are not painted twice.
        cairo_stroke(cr);
        DGGlow(cr, 32, 32, 14, DGColor{1, 1, 1, 0.8});
        out.WriteTga("ps/snowflake.tga", c, true);
    }
    {
        DGCanvas c(64, 64);
        DGGlow(c.Cr(), 32, 32, 31, DGColor{1, 1, 1, 1});
        out.WriteTga("ps/glow.tga", c, true);
    }
    {
        DGCanvas c(64, 64);
        DGGlow(c.Cr(), 32, 32, 20, DGColor{1, 1, 1, 0.9});
        cairo_set_source_rgba(c.Cr(), 1, 1, 1, 1);
        DGStar(c.Cr(), 32, 32, 4, 30, 4.5, 0);
        cairo_fill(c.Cr());
        out.WriteTga("ps/star.tga", c, true);
    }
    {
        DGCanvas c(64, 64);
        cairo_t* cr = c.Cr();
        cairo_move_to(cr, 32, 4);
        cairo_line_to(cr, 50, 26);
        cairo_line_to(cr, 40, 60);
        cairo_line_to(cr, 14, 40);
        cairo_close_path(cr);
        DGVertical(cr, 4, 60, DGColor{1, 1, 1, 1}, DGColor{0.75, 0.85, 0.95, 0.8});
        cairo_fill(cr);
        out.WriteTga("ps/shard.tga", c, true);
    }
    {
        DGCanvas c(64, 64);
        cairo_t* cr = c.Cr();
        // The two different angle steps put the five faint glows at uneven places; where they
        // overlap the cloud gets denser.
        for (int i = 0; i < 5; ++i) DGGlow(cr, 22 + 20 * std::cos(i * 1.3), 32 + 12 * std::sin(i * 2.1), 20, DGColor{1, 1, 1, 0.45});
        out.WriteTga("ps/smoke.tga", c, true);
    }
    {
        DGCanvas c(64, 64);
        cairo_t* cr = c.Cr();
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_width(cr, 5);
        // With a line width of 5 the ring covers radii 22.5 to 27.5, which leaves 4.5 pixels to
        // the edge of the texture.
        cairo_arc(cr, 32, 32, 25, 0, 2 * M_PI);
        cairo_stroke(cr);
        out.WriteTga("ps/ring.tga", c, true);
    }
    {
        DGCanvas c(64, 64);
        DGGlow(c.Cr(), 32, 32, 30, DGColor{1, 1, 1, 0.7});
        DGGlow(c.Cr(), 32, 32, 8, DGColor{1, 1, 1, 1});
        out.WriteTga("ps/spark.tga", c, true);
    }
}

// The rows in DGMakeParticles fill this struct by position, so a field inserted or moved here
// shifts the values of every row, often without a compile error. The PS_SNOW_GAME row reads:
// emission 22, life 9 to 13, x -0.05 to 1.05, y 1.02 to 1.06, direction 270, spread 40, speed 25
// to 55, and so on.
struct Emitter {
    const char* pName;
    int emission;
    float lifeMin, lifeMax;
    // Fractions of the screen, with y growing upwards: 1.02 lies just above the top edge.
    // Directions are in degrees to match, 0 to the right, 90 up and 270 down.
    float x0, x1, y0, y1;
    float direction, spread;
    float speedMin, speedMax;
    float angMin, angMax;
    float gravityX, gravityY;
    float accelMin, accelMax;
    float sizeStart, sizeEnd, sizeVar;
    float alphaStart, alphaEnd;
    uint8_t beg[3], end[3];
    const char* pTexture;
};

void AddEmitter(VKTParticleSystem* pSystem, const Emitter& e) {
    VKTParticleEmitter* p = new VKTParticleEmitter();
    p->SetName(e.pName);
    p->SetRenderable(1);
    p->SetEmission(e.emission);
    p->SetLife(e.lifeMin, e.lifeMax);
    // The row lists both x values and then both y values, while the setters take one corner each,
    // so the values are paired anew here.
    p->SetStartPosMin(e.x0, e.y0);
    p->SetStartPosMax(e.x1, e.y1);
    p->SetDirection(e.direction);
    p->SetSpread(e.spread);
    p->SetSpeedLin(e.speedMin, e.speedMax);
    p->SetSpeedAng(e.angMin, e.angMax);
    p->SetGravity(e.gravityX, e.gravityY);
    p->SetAccelLin(e.accelMin, e.accelMax);
    // Angular acceleration, spin and the last arguments for alpha and colours are the same for all
    // emitters. To vary one, it needs a field in Emitter and a value in each row.
    p->SetAccelAng(0, 0);
    p->SetSize(e.sizeStart, e.sizeEnd, e.sizeVar);
    p->SetSpin(0, 0, 0);
    p->SetAlpha(e.alphaStart, e.alphaEnd, 0.01f);
    p->SetColorBeg(e.beg, 20);
    p->SetColorEnd(e.end, 20);
    p->SetTexture(e.pTexture);
    pSystem->m_Emitters.push_back(p);
}

void Write(DGOutput& out, const char* pId, float lifetime, std::initializer_list<Emitter> emitters) {
    VKTParticleSystem system;
    system.SetLifetime(lifetime);
    for (const Emitter& e : emitters) AddEmitter(&system, e);
    // The system's identifier is used as the file name, with no extension added here.
    out.WriteText(std::string("ps/") + pId, VKTWriteParticleSystem(system));
}

// Given for both ends of x and y, it shrinks the start area to a single point in the middle of the
// screen.
const float kMid = 0.5f;

}  // namespace

void DGMakeParticles(DGOutput& out) {
    MakeTextures(out);
    // Snow drifts down across the whole screen from above its top edge.
    Write(out, "PS_SNOW_MENU", -1,
          {{"SNOW", 40, 9, 13, -0.05f, 1.05f, 1.02f, 1.06f, 270, 40, 25, 55, -6, 6, 3, 0, 0, 4, 14, 8, 10, 0.95f, 0.35f,
            {255, 255, 255}, {200, 225, 255}, "snowflake.tga"},
           {"FLAKES", 30, 9, 13, -0.05f, 1.05f, 1.02f, 1.06f, 270, 30, 35, 70, 0, 0, -2, 0, 0, 4, 6, 4, 4, 0.8f, 0.3f,
            {255, 255, 255}, {220, 235, 255}, "glow.tga"}});
    // A thinner snowfall than the menu's: one emitter at 22 in place of two at 40 and 30, with
    // slightly smaller and fainter flakes.
    Write(out, "PS_SNOW_GAME", -1,
          {{"SNOW", 22, 9, 13, -0.05f, 1.05f, 1.02f, 1.06f, 270, 40, 25, 55, -6, 6, 3, 0, 0, 4, 12, 7, 8, 0.8f, 0.25f,
            {255, 255, 255}, {200, 225, 255}, "snowflake.tga"}});
    // On a 1024 by 768 screen the start box spans x 790 to 1006 and y 60 to 286 from the bottom.
    // Chips fly out in all directions and gravity of -320 pulls them down, while the frost grows
    // from 40 to 80 as it fades.
    Write(out, "PS_ICECUBE_BREAK", 0.35f,
          {{"CHIPS", 260, 0.7f, 1.5f, 0.7715f, 0.9824f, 0.0781f, 0.3724f, 90, 360, 90, 280, 0, 0, 0, -320, -40, 0, 16, 6,
            8, 1, 0, {255, 255, 255}, {170, 230, 255}, "shard.tga"},
           {"FROST", 90, 0.6f, 1.1f, 0.7715f, 0.9824f, 0.0781f, 0.3724f, 90, 360, 20, 70, 0, 0, 0, 0, 0, 0, 40, 80, 20,
            0.6f, 0, {220, 245, 255}, {150, 200, 255}, "smoke.tga"}});
    Write(out, "PS_TROPHY_GAME", -1,
          {{"SPARKLE", 45, 0.8f, 1.6f, 0.4f, 0.6f, 0.35f, 0.65f, 90, 360, 8, 35, 0, 0, 0, 0, 0, 0, 26, 2, 10, 1, 0,
            {255, 230, 120}, {255, 255, 255}, "star.tga"}});
    Write(out, "PS_TROPHY_SHOW", -1,
          {{"COMET", 220, 0.3f, 0.7f, kMid, kMid, kMid, kMid, 90, 360, 5, 30, 0, 0, 0, 0, 0, 0, 34, 4, 8, 1, 0,
            {255, 220, 100}, {255, 120, 40}, "glow.tga"},
           {"STARS", 60, 0.4f, 0.9f, kMid, kMid, kMid, kMid, 90, 360, 20, 60, 0, 0, 0, 0, 0, 0, 20, 2, 6, 1, 0,
            {255, 255, 255}, {255, 230, 150}, "star.tga"}});
    // Negative acceleration slows the stars after a fast start, and the flash doubles in size
    // while it fades out.
    Write(out, "PS_TROPHY_SHOW2", 0.25f,
          {{"BURST", 420, 0.6f, 1.3f, kMid, kMid, kMid, kMid, 90, 360, 110, 320, 0, 0, 0, 0, -160, -80, 26, 4, 8, 1, 0,
            {255, 245, 180}, {255, 170, 40}, "star.tga"},
           {"FLASH", 60, 0.3f, 0.5f, kMid, kMid, kMid, kMid, 90, 360, 0, 10, 0, 0, 0, 0, 0, 0, 80, 160, 20, 0.8f, 0,
            {255, 255, 220}, {255, 220, 120}, "glow.tga"}});
    Write(out, "PS_BONUS_BTN", -1,
          {{"GLOW", 45, 0.5f, 1.0f, kMid, kMid, kMid, kMid, 90, 360, 10, 30, 0, 0, 0, 0, 0, 0, 30, 6, 8, 0.8f, 0,
            {255, 240, 120}, {255, 255, 255}, "glow.tga"},
           {"TWINKLE", 20, 0.5f, 0.9f, kMid, kMid, kMid, kMid, 90, 360, 20, 50, 0, 0, 0, 0, 0, 0, 18, 2, 6, 1, 0,
            {255, 255, 255}, {255, 220, 100}, "star.tga"}});
    // The ring's particles hardly move, at a speed of 5 at most; the widening comes from their
    // size, which grows from 20 to 110.
    Write(out, "PS_BONUS_ONEREMOVE", 0.15f,
          {{"CHIPS", 320, 0.4f, 0.8f, kMid, kMid, kMid, kMid, 90, 360, 70, 210, 0, 0, 0, -220, 0, 0, 20, 4, 6, 1, 0,
            {255, 255, 255}, {255, 220, 80}, "star.tga"},
           {"RING", 40, 0.3f, 0.4f, kMid, kMid, kMid, kMid, 90, 360, 0, 5, 0, 0, 0, 0, 0, 0, 20, 110, 0, 0.9f, 0,
            {255, 255, 220}, {255, 200, 60}, "ring.tga"}});
    // Two mirrored jets that differ only in name and direction, so a change to one belongs in
    // both. A spark covers between 350 * 0.3 = 105 and 650 * 0.6 = 390 units.
    Write(out, "PS_BONUS_LINEREMOVE", 0.3f,
          {{"RIGHT", 260, 0.3f, 0.6f, kMid, kMid, kMid, kMid, 0, 8, 350, 650, 0, 0, 0, 0, 0, 0, 26, 6, 8, 1, 0,
            {255, 255, 200}, {80, 200, 255}, "spark.tga"},
           {"LEFT", 260, 0.3f, 0.6f, kMid, kMid, kMid, kMid, 180, 8, 350, 650, 0, 0, 0, 0, 0, 0, 26, 6, 8, 1, 0,
            {255, 255, 200}, {80, 200, 255}, "spark.tga"}});
    // Smoke lives for 1.0 to 1.8 and so outlasts the fire, which ends by 0.9. Its positive gravity
    // lifts it, while the sparks fall at -250.
    Write(out, "PS_BONUS_DYNAMIT", 0.25f,
          {{"FIRE", 360, 0.4f, 0.9f, kMid, kMid, kMid, kMid, 90, 360, 60, 260, 0, 0, 0, 0, -120, -40, 46, 12, 14, 1, 0,
            {255, 220, 90}, {220, 40, 10}, "glow.tga"},
           {"SMOKE", 80, 1.0f, 1.8f, kMid, kMid, kMid, kMid, 90, 360, 20, 80, 0, 0, 0, 30, 0, 0, 30, 80, 16, 0.6f, 0,
            {120, 110, 100}, {60, 60, 60}, "smoke.tga"},
           {"SPARKS", 200, 0.5f, 1.0f, kMid, kMid, kMid, kMid, 90, 360, 200, 420, 0, 0, 0, -250, 0, 0, 10, 2, 4, 1, 0,
            {255, 255, 200}, {255, 140, 30}, "spark.tga"}});
    // A spread of 70 around 90 degrees keeps the flames upright, and positive gravity adds lift;
    // the embers scatter wider, at 120.
    Write(out, "PS_BONUS_COLORBURN", 0.4f,
          {{"FLAMES", 300, 0.5f, 1.0f, kMid, kMid, kMid, kMid, 90, 70, 40, 150, 0, 0, 0, 40, 0, 30, 34, 6, 10, 1, 0,
            {255, 90, 200}, {255, 160, 30}, "glow.tga"},
           {"EMBERS", 80, 0.6f, 1.2f, kMid, kMid, kMid, kMid, 90, 120, 60, 180, 0, 0, 0, 20, 0, 0, 10, 2, 4, 1, 0,
            {255, 255, 180}, {255, 80, 40}, "spark.tga"}});
    // The angular speed of 200 to 360 sets this apart from the other bursts, which leave it at 0.
    Write(out, "PS_BONUS_SHUFFLE", 0.5f,
          {{"SWIRL", 220, 0.6f, 1.0f, kMid, kMid, kMid, kMid, 90, 360, 60, 130, 200, 360, 0, 0, 0, 0, 22, 4, 8, 1, 0,
            {140, 255, 160}, {80, 220, 255}, "star.tga"}});
    // A single point, 970 pixels from the left and 244 from the bottom of a 1024 by 768 screen,
    // about 0.947 and 0.318.
    Write(out, "PS_LOGIC_PAGENEW", -1,
          {{"SPARKLE", 40, 0.6f, 1.2f, 970.0f / 1024, 970.0f / 1024, 244.0f / 768, 244.0f / 768, 90, 360, 10, 50, 0, 0, 0,
            0, 0, 0, 18, 2, 6, 1, 0, {255, 230, 120}, {255, 255, 255}, "star.tga"}});
}
