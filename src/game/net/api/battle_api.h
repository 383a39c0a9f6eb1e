// The request classes that book a battle: its start, who joins it, and how it ends.
#pragma once

#include "game/messages/battle/battle_finish.h"
#include "game/messages/battle/battle_start.h"
#include "game/messages/id_record.h"
#include "game/net/api/api_base.h"

// A successful start or join without its battle, or a member without equipment or level, is a failed exchange.
struct APIBattleStart : MsgPackAPICommon<BattleStartResponse> {
    struct Request {
        int BT = 0;  // the spot number of the field enemy
        FIELDS(BT)
    } m_sRequest;
    void Analysis(std::string_view msgpack) override;
};
struct APIExploreDungeonBattleStart : APIBattleStart {};
struct APIExploreFieldBattleStart : APIBattleStart {};

struct APIBattleJoin : MsgPackAPICommon<BattleJoinResponse> {
    struct Request {
        int64_t USR = 0;  // the battle's owner
        FIELDS(USR)
    } m_sRequest;
    void Analysis(std::string_view msgpack) override;
};
struct APIExploreDungeonBattleJoin : APIBattleJoin {};
struct APIExploreFieldBattleJoin : APIBattleJoin {};

struct APIBattleFinish : MsgPackAPICommon<BattleFinishResponse> {
    struct Request {
        struct KillEnemy {
            int64_t NO = 0;
            FIELDS(NO)
        };
        using UseSkill = BattleUseSkill;
        struct Score {
            int FACTOR = 0;  // ranking id
            int64_t SCORE = 0;
            FIELDS(FACTOR, SCORE)
        };

        int BT = 0;
        List<Ref<KillEnemy>> KD;
        List<Ref<IdRecord>> US;  // items used
        int SKL_ACT_CNT = 0;     // skills used
        int SKL_L_CNT = 0;       // skill chains
        List<Ref<UseSkill>> USSKL;
        Ref<Score> SCR;  // raid battles only
        FIELDS(BT, KD, US, SKL_ACT_CNT, SKL_L_CNT, USSKL, SCR)
    } m_sRequest;
    void PostProcess() override;
};
struct APIExploreDungeonBattleFinish : APIBattleFinish {};
struct APIExploreFieldBattleFinish : APIBattleFinish {};

// An end without a victory.
struct APIBattleAbandon : APISimple {
    struct Request {
        int BT = 0;
        List<Ref<IdRecord>> US;  // items used
        FIELDS(BT, US)
    } m_sRequest;
    void PostProcess() override;
};

struct APIBattleEscape : APIBattleAbandon {};
struct APIExploreDungeonBattleEscape : APIBattleEscape {};
struct APIExploreFieldBattleEscape : APIBattleEscape {};

struct APIBattleAnnihilated : APIBattleAbandon {};
struct APIExploreDungeonBattleAnnihilated : APIBattleAnnihilated {};
struct APIExploreFieldBattleAnnihilated : APIBattleAnnihilated {};

// DF is the currency that pays, so no item leaves the inventory.
struct APIBattleRevive : APISending<ResponseBase> {};
struct APIExploreDungeonBattleRevive : APIBattleRevive {};
struct APIExploreFieldBattleRevive : APIBattleRevive {};
