/*
 * Decides whether two skills are of the same kind, and works out the stat bonuses a skill grants
 * for a given set of equipment. A bonus passes two gates: the effect must be the fixed or the rate
 * kind, and the equipment must meet the trigger. Only then is the value added to each stat that
 * the effect target names. ActiveSkill sums its own result and those of its combined skills.
 */
#include "game/assets/master/master_skill.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "engine/base/math.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/net/schema/inventory.h"

namespace {

// The kind of equipment that a trigger asks for, if it asks for one.
std::optional<ESubCategory> EquipmentOf(EBattleEffectTrigger trigger) {
    using enum EBattleEffectTrigger;
    switch (trigger) {
        case eSHIELD: return ESubCategory::eSHIELD;
        case eMACE: return ESubCategory::eMACE;
        case eROD: return ESubCategory::eROD;
        case eBOW: return ESubCategory::eBOW;
        case eSWORD: return ESubCategory::eSWORD;
        case eLANCE: return ESubCategory::eLANCE;
        case eHAMMER: return ESubCategory::eHAMMER;
        case eDUAL: return ESubCategory::eDUAL;
        case eBLADE: return ESubCategory::eBLADE;
        case eBOOK: return ESubCategory::eBOOK;
        case eKNUCKLE: return ESubCategory::eKNUCKLE;
        case eGUN: return ESubCategory::eGUN;
        default: return std::nullopt;
    }
}

// The members of an EquipParam or an EquipRate that `target` names.
template <class Stats>
auto TargetsIn(Stats& s, EBattleEffectTarget target) -> List<decltype(&s.HP)> {
    using enum EBattleEffectTarget;
    // ELM is dereferenced before the target is looked at, so it must be set even when only HP is
    // wanted. The pointers returned lead into s and its ELM, and are valid only as long as those
    // live.
    auto& e = *s.ELM;
    switch (target) {
        case eHP: return {&s.HP};
        case eSATK: return {&s.SATK};
        case eMATK: return {&s.MATK};
        case eSDEF: return {&s.SDEF};
        case eMDEF: return {&s.MDEF};
        case eSPD: return {&s.SPD};
        case eSATK_SDEF: return {&s.SATK, &s.SDEF};
        case eSATK_SPD: return {&s.SATK, &s.SPD};
        case eSDEF_SPD: return {&s.SDEF, &s.SPD};
        case eMATK_MDEF: return {&s.MATK, &s.MDEF};
        case eMATK_SPD: return {&s.MATK, &s.SPD};
        case eMDEF_SPD: return {&s.MDEF, &s.SPD};
        case eSALL: return {&s.SATK, &s.SDEF, &s.SPD};
        case eMALL: return {&s.MATK, &s.MDEF, &s.SPD};
        case eALL: return {&s.SATK, &s.SDEF, &s.MATK, &s.MDEF, &s.SPD};
        case eEL_FIRE: return {&e.FIRE};
        case eEL_WATER: return {&e.WATER};
        case eEL_EARTH: return {&e.EARTH};
        case eEL_WIND: return {&e.WIND};
        case eEL_LIGHT: return {&e.LIGHT};
        case eEL_DARK: return {&e.DARK};
        case eEL_ALL: return {&e.FIRE, &e.WATER, &e.EARTH, &e.WIND, &e.LIGHT, &e.DARK};
        default: return {};
    }
}

// Lists what must match for two skills to be one kind; a field left out, such as effectValue, is
// free to differ. States are compared by id and in order, not by rate: state 5 at 0.2 equals state
// 5 at 0.5, but the lists 5, 6 and 6, 5 differ.
auto KindOf(const ActiveSkillBase& s) {
    const auto stateId = [](const Ref<ActiveSkillBase::SkillState>& state) { return state->id; };
    return std::make_tuple(s.effect, s.trigger, s.attribute, s.effectTarget, s.type, s.coolTime, s.state.Map(stateId),
                           s.stateOwn.Map(stateId), s.element, s.targetTeam, s.targetScope, s.shield, s.spAdd,
                           std::string(s.iconPath), s.markID, s.rarity, s.category, s.specialVoiceID, s.enemyList);
}

}  // namespace

bool ActiveSkillBase::IsSameKind(const Ref<ActiveSkillBase>& target) const {
    return KindOf(*this) == KindOf(*target);
}

bool ActiveSkillBase::IsEquiped(ESubCategory kind, const Rows<InventoryInfo>& inv) const {
    return inv.Exists([&](const Ref<InventoryInfo>& item) {
        if (!item || !GameUtil::IsEquip(static_cast<ECategory>(item->CATEG))) return false;
        // The subcategory is read from the item table, not from the inventory entry; an item the
        // table lacks counts as not equipped.
        const Ref<MasterItem> row = MasterData::Item->Load(item->DF);
        return row && row->GEN == kind;
    });
}

bool ActiveSkillBase::IsEnable(const Rows<InventoryInfo>& inv) const {
    const std::optional<ESubCategory> needed = EquipmentOf(trigger);
    // A trigger that names neither equipment nor eANYTIME gives false, so such a skill adds
    // nothing to the stats.
    return needed ? IsEquiped(*needed, inv) : trigger == EBattleEffectTrigger::eANYTIME;
}

Ref<EquipParam> ActiveSkillBase::GetParam(const Rows<InventoryInfo>& inv) const {
    const auto param = MakeRef<EquipParam>();
    if (effect != EBattleEffectKind::eSTATUS_FIX || !IsEnable(inv)) return param;
    // Each named stat gets the full value, not a share: 10 on eSATK_SPD gives 10 to SATK and 10 to
    // SPD.
    for (int* stat : TargetsIn(*param, effectTarget)) *stat += Math::ToInt(effectValue);
    return param;
}

Ref<EquipRate> ActiveSkillBase::GetRate(const Rows<InventoryInfo>& inv) const {
    const auto rates = MakeRef<EquipRate>();
    if (effect != EBattleEffectKind::eSTATUS_RATE || !IsEnable(inv)) return rates;
    // The HP rate counts in whole numbers only.
    const float value = effectTarget == EBattleEffectTarget::eHP ? std::trunc(effectValue) : effectValue;
    // An effectValue of 2.5 adds 2 to HP, but 2.5 to any other target.
    for (float* rate : TargetsIn(*rates, effectTarget)) *rate += value;
    return rates;
}

bool ActiveSkill::IsSameKind(const Ref<ActiveSkill>& target) const {
    const auto same = [](const Ref<ActiveSkillBase>& a, const Ref<ActiveSkillBase>& b) { return a->IsSameKind(b); };
    // Combined skills are compared pair by pair in order, and lists of different length never
    // match.
    return ActiveSkillBase::IsSameKind(target) && std::ranges::equal(combSkillList, target->combSkillList, same);
}

bool ActiveSkill::IsIncludeEffectKind(EBattleEffectKind kind) const {
    return effect == kind ||
           combSkillList.Exists([&](const Ref<ActiveSkillBase>& part) { return part->effect == kind; });
}

Rows<ActiveSkillBase> ActiveSkill::GetEffectKind(EBattleEffectKind kind) {
    // shared_from_this requires that a shared pointer already owns the skill. The combined skills
    // are added to a new list, so combSkillList stays as it is.
    Rows<ActiveSkillBase> parts = {Ref<ActiveSkillBase>::FromShared(shared_from_this())};
    parts.AddRange(combSkillList);
    return parts.FindAll([&](const Ref<ActiveSkillBase>& part) { return part->effect == kind; });
}

Ref<EquipParam> ActiveSkill::GetParam(const Rows<InventoryInfo>& inv) const {
    const Ref<EquipParam> total = ActiveSkillBase::GetParam(inv);
    // Each part is tested on its own effect and trigger, even when this skill itself yields
    // nothing: with parts of 5 SATK under eBOW and 3 SATK under eANYTIME, the total is 8 with a
    // bow and 3 without.
    for (const Ref<ActiveSkillBase>& part : combSkillList) *total = *total + *part->GetParam(inv);
    return total;
}

Ref<EquipRate> ActiveSkill::GetRate(const Rows<InventoryInfo>& inv) const {
    const Ref<EquipRate> total = ActiveSkillBase::GetRate(inv);
    for (const Ref<ActiveSkillBase>& part : combSkillList) *total = *total + *part->GetRate(inv);
    return total;
}
