// Game_Gimmick_NPCBase: a character who stands in a map area and can be talked to. It binds the field character, the
// talk button that floats over it and a scripted mover for scenarios, and registers itself under its spot number so
// that scenario commands find it.
#pragma once

#include "engine/base/callback.h"
#include "engine/base/list.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_base.h"

class Game_Chara_MA_NPC;
class Game_UI_Talk;
class ADVMoveObj;
class Game_Animal_BaseFader;
struct MakeCharaData;

NAMED_ENUM(eFieldNPC, Talk, QuestOrder, QuestTarget, EnumMax)

class Game_Gimmick_NPCBase : public Game_Gimmick_Base {
public:
    static constexpr const char* sc_strTalkButton = "Game/Field/Field_NPCButton";

    // The look of a party member by id; 1 and 2 are the player's own.
    static Ref<MakeCharaData> GetPartyMakeCharaData(int npcID);
    static Ref<MakeCharaData> GetMakeCharaData(int npcID, bool bDefault);
    // The kind an NPC is registered under: the scenario's while the early tutorial runs.
    static FieldNPCManager::eNPCKind RegistKind();

    EGimmickKind GetKind() override { return EGimmickKind::eTALK; }
    // Shown in the current hours and weather.
    bool IsEnable() override;
    void SetSpotNo(int no) override;
    virtual void Regist(int no);
    virtual void Release();
    virtual int GetQuestID() const { return m_iQuestId; }
    virtual void SetNPC(int npcID, bool bTalk, bool bDefault);
    virtual void Kill();

    void Init(eFieldNPC eKind, List<bool> moveTimeArray, List<bool> moveWeatherArray);
    Handle<Game_Chara_MA_NPC> GetNPC() const { return m_sNPC; }
    Vec3 GetDefaultRotation() const { return m_vDefaultRotation; }
    void SetQuestID(int questId) { m_iQuestId = questId; }
    eFieldNPC GetNPCKind() const { return m_eNPCKind; }
    void SetAutoMove(Vec3 target, float speed, bool useNavmesh, bool firstFull, bool endFull, bool rotate);
    bool IsAutoMoveEnd() const;
    void ForceEndMove();
    void SetCullingEnable(bool bEnable);
    void SetDrawFadeEnable(bool bEnable);
    Handle<Game_UI_Talk> GetTalkButton() const { return m_sTalk; }

protected:
    void OnDestroy() override;

    Vec3 m_vDefaultRotation{0};
    Handle<Game_Chara_MA_NPC> m_sNPC;
    Handle<Game_UI_Talk> m_sTalk;
    Handle<ADVMoveObj> m_sMove;
    eFieldNPC m_eNPCKind = eFieldNPC::Talk;
    int m_iQuestId = -1000;
    Handle<Game_Animal_BaseFader> m_myAnimalBase;
    bool m_registered = false;
};
