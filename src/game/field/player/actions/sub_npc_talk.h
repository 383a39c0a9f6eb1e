// The actions that talk to a character of the field. Their base walks the avatar up to the character, turns both to
// each other, plays a scenario, turns the character back and restores the camera and the motions. SubNPCTalk plays
// the character's talk; SubNPCQuestOrder asks the server for the character's quest, plays the talk for its state and
// opens its order window.
#pragma once

#include "game/field/player/game_chara_ma_player.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/replies.h"

class Game_Gimmick_NPCBase;
class Game_Chara_MA_Base;
struct QuestDetail;

class Game_Chara_MA_Player::SubNPCTalkBase : public Game_Chara_MA_Player::SubBase {
public:
    static constexpr float s_fRotTime = 0.2f;
    static constexpr float s_fMoveTime = 1.0f;
    static constexpr float kApproach = 1.2f;
    static constexpr const char* kLoadFailed = "会話の取得に失敗しました。\n通信状況をお確かめください。";

    // A failure left over from an earlier action would skip this talk.
    void InitSub() override;
    void Finish() override;

protected:
    virtual void First(Handle<SceneObject> target, float dist = kApproach);
    virtual bool Approach(Handle<Game_Chara_MA_Base> npc);
    virtual void Rotation_Init(Handle<Game_Chara_MA_Base> npc);
    virtual bool Rotation_Wait(Handle<Game_Chara_MA_Base> npc);
    virtual void Talk(const std::string& file, Handle<Game_Chara_MA_Base> npc);
    virtual bool IsTalkEnd();
    virtual void Return_Init(Handle<Game_Chara_MA_Base> npc);
    virtual bool Return_Wait(Handle<Game_Chara_MA_Base> npc);
    virtual void Last(Handle<Game_Chara_MA_Base> npc);

    Handle<Game_Gimmick_NPCBase> NPCGimmick() const;
    Handle<Game_Chara_MA_Base> NPC() const;

    float m_fElapsedTime = 0;
    float m_fGmkFromRotation = 0;
    Ref<bool> m_alive = MakeRef(true);
};

class Game_Chara_MA_Player::SubNPCTalk : public Game_Chara_MA_Player::SubNPCTalkBase {
public:
    enum class eSubStep_NPCTalk {
        First,
        Approach,
        Rotation_Init,
        Rotation_Wait,
        Adventure_Init,
        Adventure_Wait,
        Return_Init,
        Return_Wait,
        Last,
        End
    };

    void Init(Handle<Game_Chara_MA_Player> scrPlayer, Handle<Game_Gimmick_Base> scrGimmick) override;
    void Update() override;
    eSubStep_NPCTalk Step() const { return m_eSubStep; }

private:
    eSubStep_NPCTalk m_eSubStep = eSubStep_NPCTalk::First;
};

class Game_Chara_MA_Player::SubNPCQuestOrder : public Game_Chara_MA_Player::SubNPCTalkBase {
public:
    enum class eSubStep_NPCQuestion {
        NetWork,
        First,
        Approach,
        Rotation_Init,
        Rotation_Wait,
        Adventure_Init,
        Adventure_Wait,
        Order,
        OrderWait,
        Tutorial_Init,
        Tutorial_Wait,
        Return_Init,
        Return_Wait,
        Last,
        End
    };

    void InitSub() override;
    void Update() override;
    void Finish() override;

private:
    void OnAPIShow(Ref<QuestShowResponse> res);

    eSubStep_NPCQuestion m_eSubStep = eSubStep_NPCQuestion::NetWork;
    Ref<QuestDetail> m_clsDetail;
    Handle<SceneObject> m_clsQuestWindow;
};
