/*
 * Adds up what a character's level, equipment and skills give it. GetTotalParam joins all the
 * sources: flat bonuses are summed first, then the summed rates are applied to that total.
 * Equipment is given as inventory ids, which are resolved against the item list passed in and then
 * against master data. Missing records count as empty bonuses, so a partly known character still
 * gets a result. GetTotalPower is a separate, simpler figure that ignores skills.
 */
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/list_helper.h"
#include "game/net/schema/chara.h"

namespace GameUtil {
namespace {

using Skills = List<Ref<ActiveSkill>>;
// MasterItem::GetParam or GetSubParam.
using ItemBonus = Ref<EquipParam> (MasterItem::*)(int) const;

List<int64_t> IdsOf(const Ref<EquipData>& equip) {
    // No equipment gives a list without ids, so the sums over it stay at their start value.
    return equip ? equip->GetArray() : List<int64_t>();
}

// In the order of the ids, without those that are not found.
Items FindItems(const List<int64_t>& ids, const Items& items) {
    return ListHelper::WithoutGaps(ids.Map([&](int64_t id) { return FindItem(items, id); }));
}

CharaStatus StatusOf(const Ref<CharaDetail>& chara) {
    // Without a status the default one is used, which spares the callers a null check before
    // reading LV or FDM.
    return chara->STT ? *chara->STT : CharaStatus();
}

EquipParam BonusOf(const InventoryInfo& item, ItemBonus bonus) {
    const Ref<MasterItem> row = FindRow(MasterData::Item, item.DF);
    // The pointer to member lets one function serve main and sub bonuses. An item without a status
    // is looked up at level 0.
    const Ref<EquipParam> param = row ? ((*row).*bonus)(item.STT ? item.STT->LV : 0) : nullptr;
    return param ? *param : EquipParam();
}

EquipParam SumItemBonuses(const List<int64_t>& ids, const Items& items, ItemBonus bonus) {
    EquipParam sum;
    for (const int64_t id : ids) {
        if (const Ref<InventoryInfo> item = FindItem(items, id))
            sum = sum + BonusOf(*item, bonus);
        else if (id != 0)
            Log::Warning("装備品が見つかりません {}", id);
    }
    return sum;
}

// Of ActiveSkill::GetParam or GetRate, which may depend on what is `equipped`.
template <class Bonus>
Bonus SumSkillBonuses(const Skills& skills, Ref<Bonus> (ActiveSkill::*bonus)(const Items&) const,
                      const Items& equipped) {
    Bonus sum;
    // Bonus follows from the method passed in: GetParam sums EquipParam and GetRate sums
    // EquipRate. A skill listed twice counts twice.
    for (const Ref<ActiveSkill>& skill : skills) sum = sum + *((*skill).*bonus)(equipped);
    return sum;
}

}  // namespace

CharaSpec GetTotalParam(const Ref<CharaDetail>& chara, const Ref<EquipData>& equip, const List<Ref<SubEquip>>& sub,
                        const Items& invList) {
    // The character's own skills are given chara->EQU as the equipped set, while the equipment
    // terms read the `equip` argument. The two can differ when a caller passes another set.
    const CharaSpec flat = GetCharaParamRow(chara) + GetCharaSkillParam(chara, chara->EQU, invList) +
                           GetEquipParamRow(equip, invList) + GetEquipSubParamRow(sub, invList) +
                           GetSkillParam(equip, invList);
    const EquipRate rate = GetSkillParamRate(equip, invList) + GetCharaSkillParamRate(chara, chara->EQU, invList);
    // Rates are added together before they are applied, so they do not compound: 10% and 5% on a
    // flat 200 give 230, not 231. The flat part includes skill and sub equipment bonuses.
    return flat + flat * rate;
}

CharaSpec GetCharaParamRow(const Ref<CharaDetail>& chara) {
    const Ref<MasterChara> row = FindRow(MasterData::Chara, chara->DF);
    const CharaStatus status = StatusOf(chara);
    // The base values depend on both level and food count, so eating changes them without a
    // level-up.
    const Ref<CharaSpec> base = row ? row->GetParam(status.LV, status.FDM) : nullptr;
    return base ? *base : CharaSpec();
}

EquipParam GetCharaSkillParam(const Ref<CharaDetail>& chara, const Ref<EquipData>& equip, const Items& inv) {
    return SumSkillBonuses(GetCharaSkillList(chara->DF, StatusOf(chara).LV), &ActiveSkill::GetParam,
                           FindItems(IdsOf(equip), inv));
}

EquipRate GetCharaSkillParamRate(const Ref<CharaDetail>& chara, const Ref<EquipData>& equip, const Items& inv) {
    return SumSkillBonuses(GetCharaSkillList(chara->DF, StatusOf(chara).LV), &ActiveSkill::GetRate,
                           FindItems(IdsOf(equip), inv));
}

EquipParam GetEquipParamRow(const Ref<EquipData>& equip, const Items& invList) {
    return SumItemBonuses(IdsOf(equip), invList, &MasterItem::GetParam);
}

EquipParam GetEquipSubParamRow(const List<Ref<SubEquip>>& sub, const Items& invList) {
    // An unset slot becomes id 0, which SumItemBonuses skips without a warning. The order of the
    // slots is kept.
    const List<int64_t> ids = sub.Map([](const Ref<SubEquip>& slot) { return slot ? slot->ID : 0; });
    EquipParam sum = SumItemBonuses(ids, invList, &MasterItem::GetSubParam);
    // Cleared after summing, so sub equipment contributes no SADD whatever its master rows say.
    sum.SADD = 0;
    return sum;
}

EquipParam GetSkillParam(const Ref<EquipData>& equip, const Items& invList) {
    // Item skills are evaluated without an equipped set, unlike the character skills above.
    return SumSkillBonuses(GetEquipSkillList(equip, invList), &ActiveSkill::GetParam, nullptr);
}

EquipRate GetSkillParamRate(const Ref<EquipData>& equip, const Items& invList) {
    return SumSkillBonuses(GetEquipSkillList(equip, invList), &ActiveSkill::GetRate, nullptr);
}

int GetTotalPower(const Items& items) {
    int power = 0;
    for (const Ref<InventoryInfo>& item : items) {
        if (!item) continue;
        const EquipParam param = BonusOf(*item, &MasterItem::GetParam);
        // Only these four values count, taken from the item's main bonus at its own level. Null
        // entries are skipped, so lists with empty slots can be passed in.
        power += param.SATK + param.MATK + param.SDEF + param.MDEF;
    }
    return power;
}

int GetTotalPower(const List<int64_t>& items) {
    // Resolves the ids against the player's own inventory. Ids not found there are dropped without
    // a warning, and a repeated id counts each time.
    return GetTotalPower(FindItems(items, GameStateManager::Instance()->Inventory()->All()));
}

Skills GetSkillList(int charaDF, int charaLV, const Ref<EquipData>& equip, const Items& invList) {
    Skills skills = GetEquipSkillList(equip, invList);
    // Equipment skills come first, then the character's. Duplicates are kept, as each one counts
    // in the sums.
    skills.AddRange(GetCharaSkillList(charaDF, charaLV));
    return skills;
}

Skills GetEquipSkillList(const Ref<EquipData>& equip, const Items& invList) {
    Skills skills = Skills::Empty();
    for (const Ref<InventoryInfo>& item : FindItems(IdsOf(equip), invList)) {
        if (const Ref<MasterItem> row = FindRow(MasterData::Item, item->DF))
            skills.AddRange(row->GetSkillList(item->QTY));
        // TRT of 0 or less means no trait. The trait is looked up on its own, so it counts even
        // when the item's master row is missing.
        if (item->TRT <= 0) continue;
        if (const Ref<ActiveSkill> trait = FindRow(MasterData::Skill, item->TRT))
            skills.Add(trait);
        else
            Log::Warning("存在しない特性が指定されている {}", item->TRT);
    }
    return skills;
}

Skills GetCharaSkillList(int charaDF, int charaLV) {
    Skills skills = Skills::Empty();
    if (const Ref<MasterChara> row = FindRow(MasterData::Chara, charaDF)) {
        for (const int id : row->GetSkillList(charaLV))
            if (const Ref<ActiveSkill> skill = FindRow(MasterData::Skill, id)) skills.Add(skill);
    }
    return skills;
}

}  // namespace GameUtil
