// The enemy table, and the scoring rules of the advent battles.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "game/assets/master/master_chara.h"
#include "game/audiofx/sound_ids.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/field/population/enemy_kinds.h"

// How an enemy fights.
struct EnemyParam {
    struct Skill {
        int DF = 0;
        FIELDS(DF)
    };
    struct Spec : MasterChara::Spec {
        Ref<Formula> EXP;
        DERIVED_FIELDS(MasterChara::Spec, EXP)
    };

    Text MDL;
    Text NAME;
    Text DESC;
    Ref<ElementPower> ELM = MakeRef<ElementPower>();  // negative values are weaknesses
    Rows<Skill> SKILL;
    Ref<Spec> SPEC;
    FIELDS(MDL, NAME, DESC, ELM, SKILL, SPEC)

    // Null without SPEC. The result's ELM is the row's own.
    Ref<CharaSpec> GetParam(int lv) const;
};

struct EnemyInfo : MasterRecordDFBase {
    int bBoss = 0;  // 1 a boss, 2 or more the boss of an advent battle
    ::eAttackTargetKind eAttackTargetKind{};
    Text sNormalAttackFile;
    Text sBossStartFile;
    Text sBossEndFile;
    eEnemyKind eKind{};
    int iCategory = 0;   // the variant within the kind
    eMusicID musicID{};  // 0 for none
    Text strName;
    Text strAnotherName;
    Text strDesc;
    eEnemySize eSize{};
    int bAura = 0;
    float fViewRadius = 0;
    float fViewCos = 0;
    float fMoveRadius = 0;
    float fMoveSpeed = 0;
    float fHitRadius = 0;
    bool bOnlyOnline = false;
    float fCullingSide = 0;
    Ref<EnemyParam> sParam;
    DERIVED_FIELDS(MasterRecordDFBase, bBoss, eAttackTargetKind, sNormalAttackFile, sBossStartFile, sBossEndFile, eKind,
                   iCategory, musicID, strName, strAnotherName, strDesc, eSize, bAura, fViewRadius, fViewCos,
                   fMoveRadius, fMoveSpeed, fHitRadius, bOnlyOnline, fCullingSide, sParam)

    bool IsBoss() const { return bBoss > 0; }
    bool IsAdventBattle() const { return bBoss > 1; }
    Ref<CharaSpec> GetParam(int lv) const;
    EElement GetWeakElement() const;
    // 0 until the tutorial is far enough for enemies to notice the player.
    float GetViewRadius() const;
    float GetMoveRadius() const { return fMoveRadius; }
    std::string GetTexPath() const;
    std::string GetIconPath() const;
};

struct EnemyKindInfo {
    int iKind = 0;
    Text strName;
    FIELDS(iKind, strName)
};

struct EnemyModelInfo {
    Text sName;  // the name of a kind
    int iCategory = 0;
    float fHitHigh = 0;
    float fHitRadius = 0;
    float fEffectSize = 0;
    FIELDS(sName, iCategory, fHitHigh, fHitRadius, fEffectSize)
};

struct MasterEnemy : MasterListBase<EnemyInfo> {
    Rows<EnemyKindInfo> KindList = Rows<EnemyKindInfo>::Empty();
    Rows<EnemyModelInfo> ModelList = Rows<EnemyModelInfo>::Empty();
    DERIVED_FIELDS(MasterListBase, KindList, ModelList)

    using MasterListBase::Find;
    Ref<EnemyInfo> Find(int eKind, int iCategory) const;
    bool IsExistKind(int eKind) const;
    std::string GetKindName(int eKind) const;
    // (0, height, radius) of the point where hits land.
    Vec3 GetHitPosition(int enemyKind, int enemySubId) const;
    float GetEffectSize(int enemyKind, int enemySubId) const;

private:
    Ref<EnemyKindInfo> FindKind(int eKind) const;
    Ref<EnemyModelInfo> FindModel(int enemyKind, int enemySubId) const;
};

struct AdventBattleScore {
    EBattleScoreKind eKind{};
    Text name;
    float score = 0;
    int border = 0;
    bool isDiapNum = false;
    FIELDS(eKind, name, score, border, isDiapNum)
};

struct MasterAdventBattle : Asset {
    struct AdventBattle {
        Rows<AdventBattleScore> ScoreList;
        int DF = 0;
        FIELDS(ScoreList, DF)
    };
    struct AdventEvent {
        Rows<AdventBattle> EnemyList;
        int ID = 0;
        FIELDS(EnemyList, ID)
    };

    Rows<AdventEvent> RankingList;
    FIELDS(RankingList)

    // The scores of that kind (eNONE: all) for enemy `df` in event `id`; null when there is no such battle.
    Rows<AdventBattleScore> FindAdventBattleScore(int id, int df, EBattleScoreKind kind) const;
};
