/*
 * Computes what a piece of equipment gives: stats at a level, the reduced stats of sub-equipment,
 * and the skills its quality unlocks. Stats run through one list of member pointers, used both to
 * evaluate the curves and to scale the results. Skills are found in two steps, first the set for
 * the quality, then the skill records behind its ids.
 */
#include "game/assets/master/master_item.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "game/assets/master/master_skill.h"

namespace {

// Sub-equipment gives one twentieth of its stats.
constexpr float kSubEquipDivisor = 20;

struct Stat {
    int EquipParam::* value;
    Ref<Formula> MasterItem::CalcParam::* curve;
};

#define STAT(name) {&EquipParam::name, &MasterItem::CalcParam::name}
// GetSubParam divides exactly these stats, so one set outside the list would reach sub-equipment
// at full strength.
constexpr Stat kStats[] = {STAT(EB),      STAT(SATK),    STAT(SDEF),    STAT(MATK),    STAT(MDEF),    STAT(SPD),
                           STAT(SDA),     STAT(LDA),     STAT(QTH),     STAT(DDG),     STAT(SADD),    STAT(RST_SLP),
                           STAT(RST_PSN), STAT(RST_BRN), STAT(RST_FRZ), STAT(RST_PRZ), STAT(RST_DRK), STAT(RST_SLN),
                           STAT(RST_CUS), STAT(RST_SLW), STAT(RST_STN)};
#undef STAT

}  // namespace

Ref<EquipParam> MasterItem::GetParam(int lv) const {
    if (!EQU) return nullptr;
    const auto param = MakeRef<EquipParam>();
    for (const Stat& stat : kStats)
        if (const Ref<Formula>& curve = (*EQU).*stat.curve) (*param).*stat.value = curve->GetValue(lv);
    if (ELM) param->ELM = ELM;
    return param;
}

Ref<EquipParam> MasterItem::GetSubParam(int lv) const {
    const Ref<EquipParam> param = GetParam(lv);
    if (!param) return nullptr;
    for (const Stat& stat : kStats) {
        int& value = (*param).*stat.value;
        // Rounded up, so a small positive stat still counts: 41 gives 3, 20 gives 1 and 1 gives 1.
        value = Math::CeilToInt(static_cast<float>(value) / kSubEquipDivisor);
    }
    // GetParam may have handed over the item's own ELM. Dividing into a new object leaves the
    // table row as it was.
    param->ELM = MakeRef(*param->ELM / kSubEquipDivisor);
    return param;
}

Ref<MasterItem::ItemSkillSet> MasterItem::GetSkill(int quality) const {
    // The starting choice matters for a quality below 0, which reaches no set in the loop; the set
    // with THR 0 then applies.
    Ref<ItemSkillSet> choice = SPC.Find([](const Ref<ItemSkillSet>& set) { return set->THR == 0; });
    for (const Ref<ItemSkillSet>& set : SPC)
        if (set->THR <= quality) choice = set;
    return choice;
}

Rows<ActiveSkill> MasterItem::GetSkillList(int quality) const {
    return GetSkillList(GetSkill(quality));
}

Rows<ActiveSkill> MasterItem::GetSkillList(const Ref<ItemSkillSet>& skillset) {
    auto skills = Rows<ActiveSkill>::Empty();
    if (!skillset) return skills;
    for (const Ref<SkillParam>& entry : skillset->SKILL) {
        // Unknown ids are logged and left out, so the result can be shorter than the set's own
        // list.
        if (const Ref<ActiveSkill> skill = FindSkill(entry->DF))
            skills.Add(skill);
        else
            Log::Warning("謎のスキルが登録されている {}", entry->DF);
    }
    return skills;
}

Ref<ActiveSkill> MasterItem::GetActiveSkill(int quality) const {
    return GetSkillList(quality).Find(
        [](const Ref<ActiveSkill>& skill) { return skill->type == EBattleType::eACTIVESKILL; });
}

bool MasterItem::IsEnableOK(eRaceKind kind) const {
    const Ref<Equ_gnd> rule = EQU_GND.Find([&](const Ref<Equ_gnd>& entry) { return entry->GEN == kind; });
    // A race without a rule may use the item; a rule bars it when ENB is 0 or less.
    return !rule || rule->ENB > 0;
}

bool MasterItem::Is2HandWeapon() const {
    using enum EWeaponKind;
    // A weapon kind missing from this list counts as one-handed.
    return List{eHAMMER, eLANCE, eBOW, eDUAL, eBLADE, eKNUCKLE}.Contains(WPN_KIND);
}
