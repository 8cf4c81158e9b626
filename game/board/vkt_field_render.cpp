#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"

namespace {

const int kDialogTextures = 0;
const char* const kQuadTexture = "VKT_FIELDQUAD_STATES_TEX";

}  // namespace

void VKTGameField::ReleaseQuadTexture() { m_pHost->Texture_Unload(kDialogTextures, kQuadTexture); }
