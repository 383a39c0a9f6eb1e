// The actions that talk to a character of the field. Their base walks the avatar up to the character, turns both to
// each other, plays a scenario, turns the character back and restores the camera and the motions. SubNPCTalk plays
// the character's talk; SubNPCQuestOrder asks the server for the character's quest, plays the talk for its state and
// opens its order window; SubNPCQuestTarget lets the player choose one of the quests that lead to the character, plays
// its talk, reports the talk or hands the items in, and then reloads the field's population.
#pragma once

#include "game/field/player/game_chara_ma_player.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/replies.h"
#include "game/net/schema/inventory.h"
#include "game/ui/button_kind.h"

class Game_Gimmick_NPCBase;
class Game_Gimmick_NPCQuestTarget;
class Game_Chara_MA_Base;
class QuestDeliveryManager;
class QuestSelectWindow;
struct FieldData;
struct MasterQuestInfo;
struct QuestDetail;

class Game_Chara_MA_Player::SubNPCTalkBase : public Game_Chara_MA_Player::SubBase {
public:
    static constexpr float s_fRotTime = 0.2f;
    static constexpr float s_fMoveTime = 1.0f;
    static constexpr float kApproach = 1.2f;
    // Nearer than this the talk's gestures reach into each other and, seen past the avatar's back, its body covers
    // the other's: the avatar steps back to talking distance.
    static constexpr float kTalkLeast = 1.15f;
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
    Handle<SceneObject> NPCGimmickObject() const;

    // The steps that every talk shares: the walk up, the turns, and the way back to Last. `afterTurns` follows the
    // turns. False for a step of the talk's own; then the caller runs it.
    template <class Step>
    bool SharedStep(Step& step, Step afterTurns) {
        const Handle<SceneObject> gimmick = NPCGimmickObject();
        const Handle<Game_Chara_MA_Base> npc = NPC();
        if (!gimmick && step < Step::Return_Init) step = Step::Return_Init;
        switch (step) {
            case Step::First:
                First(gimmick);
                step = Step::Approach;
                return true;
            case Step::Approach:
                if (Approach(npc)) step = Step::Rotation_Init;
                return true;
            case Step::Rotation_Init:
                // A request of this action still under way keeps the character waiting; a failed one skips the talk.
                if (!m_scrPlayer->m_isEndAPI) return true;
                if (m_scrPlayer->m_isErrorAPI) {
                    step = Step::Return_Init;
                    return true;
                }
                SubNPCTalkBase::Rotation_Init(npc);
                step = Step::Rotation_Wait;
                return true;
            case Step::Rotation_Wait:
                if (SubNPCTalkBase::Rotation_Wait(npc)) step = afterTurns;
                return true;
            case Step::Return_Init:
                if (gimmick) SubNPCTalkBase::Return_Init(npc);
                step = Step::Return_Wait;
                return true;
            case Step::Return_Wait:
                if (!gimmick || SubNPCTalkBase::Return_Wait(npc)) step = Step::Last;
                return true;
            case Step::Last:
                SubNPCTalkBase::Last(gimmick ? npc : nullptr);
                step = Step::End;
                return true;
            default: return false;
        }
    }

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

class Game_Chara_MA_Player::SubNPCQuestTarget : public Game_Chara_MA_Player::SubNPCTalkBase {
public:
    enum class eSubStep_NPCQuestTarget {
        First,
        Approach,
        Rotation_Init,
        Rotation_Wait,
        SelectQuest_Init,
        SelectQuest_Wait,
        Adventure_Init,
        Adventure_Wait,
        Network_Init,
        Network_Wait,
        QuestShow_Init,
        QuestShow_Wait,
        Delivery_Init,
        Delivery_Wait,
        QuestDelivery_Init,
        QuestDelivery_Wait,
        DispAcheive_Init,
        DispAcheive_Wait,
        QuestSummary_Init,
        QuestSummary_Wait,
        FieldReload_Init,
        FieldReload_Wait,
        FadeO_Init,
        FadeO_Wait,
        UpdateSpawner,
        UpdateQuestObject_Init,
        UpdateQuestObject_Wait,
        FadeI_Init,
        FadeI_Wait,
        Return_Init,
        Return_Wait,
        Last,
        End
    };
    static constexpr float kFadeSec = 0.5f;
    static constexpr const char* kNoTalkFile = "ADVが設定されていません。";

    void Update() override;
    void Finish() override;
    eSubStep_NPCQuestTarget Step() const { return m_eSubStep; }

    void OnEndSelect(EButtonKind button, int questId);
    void OnAPITalk(Ref<QuestTalkResponse> res);
    void OnAPIQuestShow(Ref<QuestShowResponse> res);
    void OnSelectDeliveryItem(bool execute, InventoryList::Items items);
    void OnAPIDelivery(Ref<QuestDeliverResponse> res);
    void OnAPISummary(Ref<QuestSummaryResponse> res);
    void OnAPIDungeonFloorReload(Ref<DungeonFieldDataResponse> res);
    void OnAPIFieldReload(Ref<FieldReloadResponse> res);

private:
    Handle<Game_Gimmick_NPCQuestTarget> Target() const;
    // A reply handler of this action, skipped once the action has ended.
    template <class Reply>
    Callback<Ref<Reply>> Answer(void (SubNPCQuestTarget::*handler)(Ref<Reply>)) {
        const Ref<bool> alive = m_alive;
        SubNPCQuestTarget* self = this;
        return {m_scrPlayer.Get(), [alive, self, handler](Ref<Reply> res) {
                    if (*alive) (self->*handler)(res);
                }};
    }
    void SetRequestResult(int err);
    eSubStep_NPCQuestTarget SelectQuest();
    eSubStep_NPCQuestTarget AfterTalk();
    eSubStep_NPCQuestTarget OpenDelivery();
    void QueueReload();
    void ApplyReload();

    eSubStep_NPCQuestTarget m_eSubStep = eSubStep_NPCQuestTarget::First;
    Ref<QuestDetail> m_clsDetail;
    Ref<MasterQuestInfo> m_clsMaster;
    EButtonKind m_eSelectResult = EButtonKind::eNORMAL;
    bool m_bEndSelect = true;
    Ref<InventoryList> m_clsDeliInv;
    Handle<QuestDeliveryManager> m_scrDelivery;
    bool m_bEndDelivery = true;
    List<int64_t> m_lItemIdList;
    Ref<FieldData> m_clsFieldData;
    Handle<QuestSelectWindow> m_scrQuestSelect;
};
