/*
 * Writes the name of a codec to the engine log.
 */
#include "engine/files/zk_archive_codec.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"

void ZKArchiveCodec::Serialize() {
    GetLog()->Info("SERIALIZE::ZKArchiveCodec: Codec name - %s", m_Name.c_str());
}
