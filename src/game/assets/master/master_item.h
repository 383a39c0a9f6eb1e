// The item table: materials, consumables, tools and equipment.
#pragma once

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_list_base.h"
#include "game/items/item_kinds.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/stats.h"

struct ActiveSkill;

struct MasterItem : MasterRecordDFBase {
    struct SkillParam {
        int DF = 0;
        int VAL = 0;
        FIELDS(DF, VAL)
    };
    // The skills the item carries from quality THR on.
    struct ItemSkillSet {
        int THR = 0;
        Rows<SkillParam> SKILL;
        FIELDS(THR, SKILL)
    };
    struct ResoItem {
        int DF = 0;
        int CNT = 0;
        FIELDS(DF, CNT)
    };
    // What giving the item up returns.
    struct ResoInfo {
        int MN = 0;  // its price
        Rows<ResoItem> ITEM;
        FIELDS(MN, ITEM)
    };
    struct RecipeInfo {
        int NO = 0;  // slot
        int DF = 0;  // an item or a category
        int NC = 0;  // how many
        FIELDS(NO, DF, NC)
    };
    struct AlterInfo {
        int CST = 0;
        int LV = 0;
        int EXP = 0;
        FIELDS(CST, LV, EXP)
    };
    // Level curves; an absent one gives 0.
    struct CalcParam {
        Ref<Formula> EB, SATK, SDEF, MATK, MDEF, SPD, SDA, LDA, QTH, DDG, SADD;
        Ref<Formula> RST_SLP, RST_PSN, RST_BRN, RST_FRZ, RST_PRZ, RST_DRK, RST_SLN, RST_CUS, RST_SLW, RST_STN;
        FIELDS(EB, SATK, SDEF, MATK, MDEF, SPD, SDA, LDA, QTH, DDG, SADD, RST_SLP, RST_PSN, RST_BRN, RST_FRZ, RST_PRZ,
               RST_DRK, RST_SLN, RST_CUS, RST_SLW, RST_STN)
    };
    struct Equ_gnd {
        eRaceKind GEN{};
        int ENB = 0;  // above 0: may equip
        FIELDS(GEN, ENB)
    };

    ECategory CATEG{};
    ESubCategory GEN{};
    int PRIO = 0;
    Text KANA;  // the name's reading, for sorting
    int ICON = 0;
    Text NAME;
    Text DESC;
    int MDL = 0;
    Rows<ItemSkillSet> SPC;
    Ref<ResoInfo> RST = MakeRef<ResoInfo>();
    int RAR = 0;
    int EQU_BRD = 0;  // the level needed to equip it
    Rows<RecipeInfo> RSP;
    Ref<AlterInfo> ALT = MakeRef<AlterInfo>();
    Ref<CalcParam> EQU;  // null for an item without stats
    Rows<Equ_gnd> EQU_GND;
    Ref<ElementPower> ELM = MakeRef<ElementPower>();
    List<EJobKind> JOB;
    EWeaponKind WPN_KIND{};
    DERIVED_FIELDS(MasterRecordDFBase, CATEG, GEN, PRIO, KANA, ICON, NAME, DESC, MDL, SPC, RST, RAR, EQU_BRD, RSP, ALT,
                   EQU, EQU_GND, ELM, JOB, WPN_KIND)

    // Null without EQU. The result's ELM is the row's own.
    Ref<EquipParam> GetParam(int lv) const;
    // The reduced stats of a piece worn as sub-equipment.
    Ref<EquipParam> GetSubParam(int lv) const;
    // The set in force at that quality, or null.
    Ref<ItemSkillSet> GetSkill(int quality) const;
    Rows<ActiveSkill> GetSkillList(int quality) const;
    static Rows<ActiveSkill> GetSkillList(const Ref<ItemSkillSet>& skillset);
    // The first of them that is used rather than passive, or null.
    Ref<ActiveSkill> GetActiveSkill(int quality) const;
    // Whether a character of that race may equip it.
    bool IsEnableOK(eRaceKind kind) const;
    bool Is2HandWeapon() const;
};

struct MasterItemList : MasterListBase<MasterItem> {
    Ref<MasterItem> Load(int df) const { return Find(df); }
};
