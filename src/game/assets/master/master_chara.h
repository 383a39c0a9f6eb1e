// The character table, and the helm shapes used when a character is dressed.
#pragma once

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_list_base.h"
#include "game/field/player/chara_model_info.h"
#include "game/items/item_kinds.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/stats.h"

struct MasterChara : MasterRecordDFBase {
    struct Skill {
        int DF = 0;
        int LV = 0;  // known from this level on
        FIELDS(DF, LV)
    };
    // Level curves; an absent one gives 0.
    struct Spec {
        Ref<Formula> HP, SATK, SDEF, MATK, MDEF, SPD, SDA, LDA, QTH, DDG, SADD;
        FIELDS(HP, SATK, SDEF, MATK, MDEF, SPD, SDA, LDA, QTH, DDG, SADD)

        Ref<CharaSpec> GetParam(int lv) const;
    };
    struct RequestInfo {
        int DF = 0;
        int QTY = 0;
        FIELDS(DF, QTY)
    };
    // A training stage: the dishes it asks for and the bonuses it gives.
    struct Fdm {
        int NO = 0;
        int GRD = 0;
        Rows<RequestInfo> FD;
        int HP = 0, SATK = 0, SDEF = 0, MATK = 0, MDEF = 0, SPD = 0, SDA = 0, LDA = 0, QTH = 0, DDG = 0, SADD = 0;
        FIELDS(NO, GRD, FD, HP, SATK, SDEF, MATK, MDEF, SPD, SDA, LDA, QTH, DDG, SADD)
    };
    struct Qst {
        int NO = 0;
        int QUEST_DF = 0;  // 0 for none
        int FLAG_DF = 0;
        int LV = 0;
        FIELDS(NO, QUEST_DF, FLAG_DF, LV)
    };
    struct Wpn {
        ESubCategory GEN{};  // eNONE: every weapon
        FIELDS(GEN)
    };

    int CATEG = 0;
    Text NAME;
    Text DESC;
    eRaceKind GEN{};
    Text ICON;
    int BTST = 0;  // the job icon
    int EXC = 0;   // the currency that a limit break consumes
    Rows<Skill> SKILL;
    Ref<Spec> SPEC;
    Rows<Fdm> FDM;
    Rows<Qst> QST;
    Rows<Wpn> WEAPON;
    Ref<CharaModelInfo> MDL;
    DERIVED_FIELDS(MasterRecordDFBase, CATEG, NAME, DESC, GEN, ICON, BTST, EXC, SKILL, SPEC, FDM, QST, WEAPON, MDL)

    // Null without SPEC.
    Ref<CharaSpec> GetParam(int lv) const;
    // With the bonuses of training stage `fdm`.
    Ref<CharaSpec> GetParam(int lv, int fdm) const;
    // The ids of the skills known at that level, less those that another of them replaces.
    List<int> GetSkillList(int lv) const;
    // What the player state holds for that character; empty when it holds nothing.
    static Rows<EXPTable> GetEXPTable(int charaDF);
};

struct MasterCharaList : MasterListBase<MasterChara> {
    Ref<MasterChara> Load(int df) const { return Find(df); }
};

NAMED_ENUM(EHelmKind, eNORMAL, eHALF, eCOVER, eFACE, eFOOD, eHEAD)

struct HelmInfo {
    // A character on whom the helm has another shape.
    struct Unique {
        int iChara = 0;
        EHelmKind eKind{};
        FIELDS(iChara, eKind)
    };

    int iID = 0;
    EHelmKind eDefault{};
    Rows<Unique> vUnique;
    FIELDS(iID, eDefault, vUnique)
};

struct MasterModel : Asset {
    Rows<HelmInfo> Helm;
    FIELDS(Helm)
};
