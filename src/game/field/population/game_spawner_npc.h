// Game_Spawner_NPC: where a character of the field stands at a server spot. It makes the character, turns it into a
// talker, a quest giver, a quest target or a plain NPC, and refreshes quest targets when the player's quests change.
#pragma once

#include "game/field/population/game_gimmick_npc_base.h"
#include "game/field/population/game_spawner_base.h"

class Game_Spawner_NPC : public Game_Spawner_Base {
public:
    static constexpr const char* kTemplate = "Game/Chara/Chara_MA_NPC";

    void SetSpawnerDataText(const std::string& optionData) override;
    std::string GetSpawnerDataText() override;
    std::string GetSpawnPrefabPath() override { return kTemplate; }
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    void UpdateSpotInfo() override;
    int GetRaderMapMarkerKind() override { return 2; }
    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::NPC; }

    int m_NPCID = 0;
    eFieldNPC m_NPCKind = eFieldNPC::Talk;
    List<bool> m_moveTime = List<bool>::Filled(12, false);
    List<bool> m_moveWeather = List<bool>::Filled(5, false);
    int m_questID = 0;
    std::string m_talkFile;
};
