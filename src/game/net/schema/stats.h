// The numbers behind the strength of characters, enemies and items, their arithmetic, and level curves.
// Operators return new records that share nothing with their operands; a missing ELM counts as zeros.
#pragma once

#include "game/net/schema/record.h"

NAMED_ENUM(EElement, eNONE, eFIRE, eWATER, eWIND, eEARTH, eLIGHT, eDARK)

// A level curve: floor(B + (lv / R)^G * (M - B)).
struct Formula {
    double G = 0;
    int M = 0;
    int R = 0;
    int B = 0;
    FIELDS(G, M, R, B)

    int GetValue(int lv) const;
    // What the cumulative curve adds at `lv`; below the first level nothing is counted, so level 0 adds its own value.
    int GetIncrease(int lv) const;
};

// A total of experience belongs to the row with MIN <= total < MAX.
struct EXPTable {
    int LV = 0;
    int64_t MIN = 0;
    int64_t MAX = 0;
    FIELDS(LV, MIN, MAX)
};

// A negative value is a weakness.
struct ElementPower {
    int FIRE = 0;
    int WATER = 0;
    int WIND = 0;
    int EARTH = 0;
    int LIGHT = 0;
    int DARK = 0;
    FIELDS(FIRE, WATER, WIND, EARTH, LIGHT, DARK)

    // Index + 1 is the EElement.
    List<int> GetArray() const;
    // The first of the largest values above 0, or eNONE.
    EElement GetMostElement() const;
    // The first of the smallest values below 0, or eNONE.
    EElement GetWeakElement() const;
    bool IsEnable(EElement target) const;
};

struct ElementPowerRate {
    float FIRE = 0;
    float WATER = 0;
    float WIND = 0;
    float EARTH = 0;
    float LIGHT = 0;
    float DARK = 0;
    FIELDS(FIRE, WATER, WIND, EARTH, LIGHT, DARK)
};

struct ElementInfo {
    int DF = 0;
    int ATK = 0;
    int DEF = 0;
    FIELDS(DF, ATK, DEF)
};

struct ParamBase {
    int SATK = 0;  // attack
    int SDEF = 0;  // defence
    int MATK = 0;  // magic attack
    int MDEF = 0;  // magic defence
    int SPD = 0;   // speed
    int SDA = 0;   // dexterity
    int LDA = 0;
    int QTH = 0;      // critical
    int DDG = 0;      // evasion
    int SADD = 0;     // skill addition
    int RST_SLP = 0;  // resistances: sleep
    int RST_PSN = 0;  // poison
    int RST_BRN = 0;  // burn
    int RST_FRZ = 0;  // freezing
    int RST_CUS = 0;  // curse
    int RST_DRK = 0;  // darkness
    int RST_PRZ = 0;  // paralysis
    int RST_SLN = 0;  // silence
    int RST_SLW = 0;  // slowness
    int RST_STN = 0;  // stun
    Ref<ElementPower> ELM = MakeRef<ElementPower>();
    FIELDS(SATK, SDEF, MATK, MDEF, SPD, SDA, LDA, QTH, DDG, SADD, RST_SLP, RST_PSN, RST_BRN, RST_FRZ, RST_CUS, RST_DRK,
           RST_PRZ, RST_SLN, RST_SLW, RST_STN, ELM)
};

// The stats of a character or an enemy.
struct CharaSpec : ParamBase {
    int EXP = 0;
    int HP = 0;
    DERIVED_FIELDS(ParamBase, EXP, HP)

    // In EParamKind order.
    List<int> GetDispParamArray() const;
    void Dump() const;
};

struct ItemParam : ParamBase {
    int EB = 0;  // the experience that the item's level requires
    DERIVED_FIELDS(ParamBase, EB)

    virtual ~ItemParam() = default;
    // In EParamKind order.
    virtual List<int> GetDispParamArray() const;
};

struct EquipParam : ItemParam {
    int HP = 0;
    DERIVED_FIELDS(ItemParam, HP)

    List<int> GetDispParamArray() const override;
};

// The rates by which skills raise stats.
struct EquipRate {
    float HP = 0;
    float SATK = 0;
    float SDEF = 0;
    float MATK = 0;
    float MDEF = 0;
    float SPD = 0;
    float SDA = 0;
    float LDA = 0;
    float QTH = 0;
    float DDG = 0;
    float SADD = 0;
    float RST_SLP = 0;
    float RST_PSN = 0;
    float RST_BRN = 0;
    float RST_FRZ = 0;
    float RST_CUS = 0;
    float RST_DRK = 0;
    float RST_PRZ = 0;
    float RST_SLN = 0;
    float RST_SLW = 0;
    float RST_STN = 0;
    Ref<ElementPowerRate> ELM = MakeRef<ElementPowerRate>();
    FIELDS(HP, SATK, SDEF, MATK, MDEF, SPD, SDA, LDA, QTH, DDG, SADD, RST_SLP, RST_PSN, RST_BRN, RST_FRZ, RST_CUS,
           RST_DRK, RST_PRZ, RST_SLN, RST_SLW, RST_STN, ELM)
};

ElementPower operator+(const ElementPower& z, const ElementPower& w);
ElementPower operator-(const ElementPower& z, const ElementPower& w);
// Rounds up.
ElementPower operator*(const ElementPower& z, const ElementPowerRate& w);
// Rounds away from zero.
ElementPower operator/(const ElementPower& z, float w);
ElementPowerRate operator+(const ElementPowerRate& z, const ElementPowerRate& w);
ElementPowerRate operator-(const ElementPowerRate& z, const ElementPowerRate& w);
EquipRate operator+(const EquipRate& z, const EquipRate& w);
EquipRate operator-(const EquipRate& z, const EquipRate& w);

CharaSpec operator+(const CharaSpec& z, const CharaSpec& w);
CharaSpec operator-(const CharaSpec& z, const CharaSpec& w);
CharaSpec operator+(const CharaSpec& z, const EquipParam& w);
CharaSpec operator-(const CharaSpec& z, const EquipParam& w);
// Rounds stats down and elements up; EXP is 0.
CharaSpec operator*(const CharaSpec& z, const EquipRate& w);

// With a CharaSpec the resistances stay those of the item. Products round up.
ItemParam operator+(const ItemParam& z, const ItemParam& w);
ItemParam operator-(const ItemParam& z, const ItemParam& w);
ItemParam operator+(const ItemParam& z, const CharaSpec& w);
ItemParam operator-(const ItemParam& z, const CharaSpec& w);
ItemParam operator*(const ItemParam& z, const EquipRate& w);
EquipParam operator+(const EquipParam& z, const EquipParam& w);
EquipParam operator-(const EquipParam& z, const EquipParam& w);
EquipParam operator+(const EquipParam& z, const CharaSpec& w);
EquipParam operator-(const EquipParam& z, const CharaSpec& w);
EquipParam operator*(const EquipParam& z, const EquipRate& w);
