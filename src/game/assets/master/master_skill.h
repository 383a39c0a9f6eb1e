// The skill table (battle skills, item effects and traits alike) and the tables that say how a skill is staged.
#pragma once

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_list_base.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/items/item_kinds.h"

struct EquipParam;
struct EquipRate;
struct InventoryInfo;

struct DfBean {
    int df = 0;
    FIELDS(df)
};

struct StrBean {
    Text str;
    FIELDS(str)
};

struct ActiveSkillBase : MasterRecordIdBase, std::enable_shared_from_this<ActiveSkillBase> {
    struct SkillState {
        int id = 0;
        float rate = 0;
        FIELDS(id, rate)
    };

    Text name;
    Text detail;
    EBattleAttribute attribute{};
    EBattleType type{};
    EBattleEffectTrigger trigger{};
    EBattleEffectKind effect{};
    float effectValue = 0;
    float effectValue2 = 0;
    EBattleEffectTarget effectTarget{};
    Rows<SkillState> state;
    Rows<SkillState> stateOwn;
    int targetTeam = 0;  // 0 the user's side, 1 the other
    EBattleTargetAreaDefine targetScope{};
    int element = 0;
    bool shield = false;
    float spAdd = 0;
    int coolTime = 0;
    Text iconPath;
    int overrideID = 0;  // the skill that this one replaces
    int markID = 0;
    int skillLV = 0;
    int rarity = 0;
    int category = 0;
    int specialVoiceID = 0;
    List<int> enemyList;
    Rows<DfBean> enemyListJ;
    Rows<DfBean> combSkillListJ;
    DERIVED_FIELDS(MasterRecordIdBase, name, detail, attribute, type, trigger, effect, effectValue, effectValue2,
                   effectTarget, state, stateOwn, targetTeam, targetScope, element, shield, spAdd, coolTime, iconPath,
                   overrideID, markID, skillLV, rarity, category, specialVoiceID, enemyList, enemyListJ, combSkillListJ)

    // Alike but for name, level and strength.
    bool IsSameKind(const Ref<ActiveSkillBase>& target) const;

    // `inv` is what the character has equipped.
    virtual bool IsEquiped(ESubCategory kind, const Rows<InventoryInfo>& inv) const;
    virtual bool IsEnable(const Rows<InventoryInfo>& inv) const;
    // The fixed bonus and the rate that the skill grants; all zero when it grants none.
    virtual Ref<EquipParam> GetParam(const Rows<InventoryInfo>& inv) const;
    virtual Ref<EquipRate> GetRate(const Rows<InventoryInfo>& inv) const;
};

struct ActiveSkill : ActiveSkillBase {
    Rows<ActiveSkillBase> combSkillList;  // further skills that act together with this one
    DERIVED_FIELDS(ActiveSkillBase, combSkillList)

    bool IsSameKind(const Ref<ActiveSkill>& target) const;
    bool IsIncludeEffectKind(EBattleEffectKind kind) const;
    // The skill itself, then its combined skills, as far as they have that effect.
    Rows<ActiveSkillBase> GetEffectKind(EBattleEffectKind kind);

    Ref<EquipParam> GetParam(const Rows<InventoryInfo>& inv) const override;
    Ref<EquipRate> GetRate(const Rows<InventoryInfo>& inv) const override;
};

struct SkillLargeCategRecord : MasterRecordBase {
    int iID = 0;
    Text sName;
    FIELDS(iID, sName)

    int GetMapKey() const override { return iID; }
};

struct SkillCategRecord : MasterRecordBase {
    int iInventoryKind = 0;
    int iLargeCategory = 0;
    int iID = 0;
    Text sName;
    FIELDS(iInventoryKind, iLargeCategory, iID, sName)

    int GetMapKey() const override { return iID; }
};

struct MasterSkill : MasterListBase<ActiveSkill> {
    Rows<SkillLargeCategRecord> LargeCategoryName;
    Rows<SkillCategRecord> CategoryList;
    DERIVED_FIELDS(MasterListBase, LargeCategoryName, CategoryList)
};

struct ActiveSkillDirection : MasterRecordIdBase {
    Text icon;
    Text path;
    List<Text> effect;
    Rows<StrBean> effectJ;
    List<Text> se;
    Rows<StrBean> seJ;
    DERIVED_FIELDS(MasterRecordIdBase, icon, path, effect, effectJ, se, seJ)
};

struct MasterActiveSkillDirection : MasterListBase<ActiveSkillDirection> {};

struct SkillDirection {
    int id = 0;
    Text path;
    List<Text> effect;
    List<Text> se;
    FIELDS(id, path, effect, se)
};

struct MasterSkillDirection : MasterPlainList<SkillDirection> {
    Ref<SkillDirection> Find(int id) const { return FindBy(&SkillDirection::id, id); }
};

// Null also while only the built-in tables are loaded, whose items and characters name skills.
inline Ref<ActiveSkill> FindSkill(int id) {
    return MasterData::Skill ? MasterData::Skill->Find(id) : nullptr;
}

// The skills of the ids that `idAt` gives for the slots 0, 1, 2, … up to the first empty one, less those the table
// lacks.
template <class IdAt>
List<Ref<ActiveSkill>> FindSkills(IdAt idAt) {
    auto skills = List<Ref<ActiveSkill>>::Empty();
    for (int i = 0;; ++i) {
        const int id = idAt(i);
        if (id == 0) break;
        if (Ref<ActiveSkill> skill = FindSkill(id)) skills.Add(std::move(skill));
    }
    return skills;
}

// A member's skill into its slots, after those already filled: an active skill into the next active slot, the parts of
// a composite into the next passive slots, any other skill into the next passive slot.
template <class Member>
void SlotSkill(Member& member, const ActiveSkill& skill, int& active, int& passive) {
    if (skill.type == EBattleType::eACTIVESKILL) {
        member.SetActiveSkillID(active++, skill.id);
    } else if (skill.effect == EBattleEffectKind::eCOMPOSITE) {
        for (const Ref<ActiveSkillBase>& part : skill.combSkillList)
            if (part) member.SetPassiveSkillID(passive++, part->id);
    } else {
        member.SetPassiveSkillID(passive++, skill.id);
    }
}
