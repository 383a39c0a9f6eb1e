#include "engine/base/log.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"

void MultiPlay_CharaData::EncountCheck() {
    NOT_BUILT();  // the field enemies and battles that the own player runs into
}
