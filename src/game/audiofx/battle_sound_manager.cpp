/*
 * Keeps the last voice of each character in a map, so that a new line can stop it or give way to
 * it; enemy voices go straight to Sound_Manager and are not tracked.
 */
#include "game/audiofx/battle_sound_manager.h"

#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"

COMPONENT(Battle_Sound_Manager, Component)

void Battle_Sound_Manager::PlayVoice(int charaID, EBattleVoiceID voiceID) {
    if (const Handle<Sound_OneShot> speaking = voiceDictionary.At(charaID)) {
        if (voiceID == EBattleVoiceID::eBATTLENORMALDAMAGE || voiceID == EBattleVoiceID::eBATTLEBIGDMAGE) return;
        speaking->Stop();
    }
    voiceDictionary[charaID] = Sound_Manager::GetInst()->PlayVoice(charaID, voiceID);
}

void Battle_Sound_Manager::PlayVoice(eEnemyKind enemyKind, EBattleVoiceID voiceID) {
    Sound_Manager::GetInst()->PlayVoice(enemyKind, voiceID);
}
