// Plays battle voices, one per character at a time.
#pragma once

#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"
#include "game/audiofx/voice_ids.h"

class Sound_OneShot;
enum class eEnemyKind;

class Battle_Sound_Manager : public Component {
public:
    static Handle<Battle_Sound_Manager> GetInst() { return g_scrInst; }

    // Cuts the character's last voice short; only a damage cry gives way to it instead.
    void PlayVoice(int charaID, EBattleVoiceID voiceID);
    void PlayVoice(eEnemyKind enemyKind, EBattleVoiceID voiceID);

private:
    void OnWake() override { g_scrInst = this; }

    static inline Handle<Battle_Sound_Manager> g_scrInst;
    OrderedMap<int, Handle<Sound_OneShot>> voiceDictionary;
};
