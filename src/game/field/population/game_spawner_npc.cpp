#include "game/field/population/game_spawner_npc.h"

#include "engine/base/strings.h"
#include "engine/scene/component_type.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/population/spawner_option.h"
#include "game/scripts/talk/npc_talk.h"

COMPONENT(Game_Spawner_NPC, Game_Spawner_Base,
          FIELDS(m_NPCID, m_NPCKind, m_moveTime, m_moveWeather, m_questID, m_talkFile))

void Game_Spawner_NPC::SetSpawnerDataText(const std::string& optionData) {
    const std::vector<std::string> fields = SpawnerOption::Split(optionData);
    m_NPCID = SpawnerOption::Int(fields[0]).value_or(0);
    m_NPCKind = static_cast<eFieldNPC>(SpawnerOption::Int(fields[1]).value_or(0));
    m_moveTime = SpawnerOption::ReadWindow(fields[2], SpawnerOption::kTimeSlots);
    m_moveWeather = SpawnerOption::ReadWindow(fields[3], SpawnerOption::kWeathers);
    m_questID = SpawnerOption::Int(fields[4]).value_or(0);
    // The talk file may be left out with its slash; a CR left by a list with CR LF line ends is no part of its name.
    m_talkFile = fields.size() > 5 ? Strings::Trim(fields[5]) : std::string();
}

std::string Game_Spawner_NPC::GetSpawnerDataText() {
    const std::vector<std::string> fields{std::to_string(m_NPCID),
                                          std::to_string(static_cast<int>(m_NPCKind)),
                                          SpawnerOption::WriteWindow(m_moveTime, SpawnerOption::kTimeSlots),
                                          SpawnerOption::WriteWindow(m_moveWeather, SpawnerOption::kWeathers),
                                          std::to_string(m_questID),
                                          m_talkFile};
    return GetSpawnerInfo() + "," + Strings::Join(fields, "/") + ",";
}

void Game_Spawner_NPC::SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) {
    if (!spawned || spawned->Get<Game_Gimmick_NPCBase>()) {
        UpdateSpotInfo();
        return;
    }
    // The row's turn came after the character took its facing when it was made: its model holds the turn instead, so
    // that it faces what it turns to.
    if (const Handle<Game_Chara_MA_NPC> chara = spawned->Get<Game_Chara_MA_NPC>()) {
        const float turned = spawned->Euler().y;
        spawned->SetRotation(Math::kNoRotation);
        chara->SetRotationY(chara->Game_Chara_Base::GetRotationY() + turned);
    }
    Handle<Game_Gimmick_NPCBase> npc;
    switch (m_NPCKind) {
        case eFieldNPC::QuestTarget: {
            const Handle<Game_Gimmick_NPCQuestTarget> target = spawned->Add<Game_Gimmick_NPCQuestTarget>();
            target->SetDefault(m_NPCID, m_talkFile);
            npc = target;
            break;
        }
        case eFieldNPC::QuestOrder: npc = spawned->Add<Game_Gimmick_NPCQuestion>(); break;
        case eFieldNPC::Talk: {
            const Handle<Game_Gimmick_NPCTalk> talk = spawned->Add<Game_Gimmick_NPCTalk>();
            talk->SetTalkFile(m_talkFile);
            npc = talk;
            break;
        }
        default: npc = spawned->Add<Game_Gimmick_NPCBase>();
    }
    npc->SetSpotNo(no);
    npc->SetSpotPos(pos);
    npc->SetQuestID(m_questID);
    npc->Init(m_NPCKind, m_moveTime, m_moveWeather);
    if (m_NPCKind != eFieldNPC::QuestTarget) npc->SetNPC(m_NPCID, true, false);
    UpdateSpotInfo();
}

void Game_Spawner_NPC::UpdateSpotInfo() {
    Game_Spawner_Base::UpdateSpotInfo();
    if (!m_spawnedObj) return;
    // A quest target looks up whether a quest sends the player to it.
    if (const Handle<Game_Gimmick_NPCBase> npc = m_spawnedObj->Get<Game_Gimmick_NPCBase>()) npc->UpdateSpotInfo();
}
