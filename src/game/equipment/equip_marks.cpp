/*
 * Turns job, weapon and element data into icons. Both lists map their entries to sprite names and
 * share one helper that reuses the icons already made, so repeated Init calls do not pile up
 * objects. The weapon info goes from an equipment set to the inventory entry, then to the master
 * record, and hides itself when that chain breaks.
 */
#include "game/equipment/equip_marks.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/net/schema/chara.h"

COMPONENT(EquipJobList, Component, FIELDS(m_sMarkPrefab, m_sGrid))
COMPONENT(EquipWeaponList, Component, FIELDS(m_sGrid))
COMPONENT(EquipWeaponElementInfo, Component, FIELDS(m_sCategory, m_sElement))

namespace {

// Shows those sprites in the grid's `icons`, which grow by copies of `model` as needed, and hides the rest.
void ShowIcons(const List<std::string>& sprites, List<Handle<Sprite>>& icons, Handle<Sprite> model, Handle<Grid> grid) {
    // Icons are added but not removed: three icons given five sprites grow by two, and given two
    // sprites afterwards they stay five with three hidden.
    while (icons.Count() < sprites.Count())
        icons.Add(Util::InstantiateInChildren<Sprite>(model->Object(), grid->Object(), false, false, true));
    for (int i = 0; i < icons.Count(); ++i) {
        icons[i]->Object()->SetActive(sprites.HasIndex(i));
        if (sprites.HasIndex(i)) icons[i]->sprite = sprites[i];
    }
    grid->LayOut();
    grid->RequestLayOut();
}

// The element that the skills turn a weapon's attacks into, or 0.
int ChangedElement(const Rows<ActiveSkill>& skills) {
    int choice = 0;
    for (const Ref<ActiveSkill>& skill : skills) {
        if (!skill) continue;
        Rows<ActiveSkillBase> effects = skill->GetEffectKind(EBattleEffectKind::eELEMENT_CHANGE);
        // A skill without this effect has no first entry to read below.
        if (effects.empty()) continue;
        effects.Sort([](const auto& a, const auto& b) { return a->element < b->element; });
        if (choice == 0 || effects[0]->element < choice) choice = Math::ToInt(effects[0]->effectValue);
    }
    return choice;
}

}  // namespace

void EquipJobList::Init(const List<EJobKind>& jobList) {
    // The model itself stays hidden and is not in the mark list; only its copies are shown.
    m_sMarkPrefab->Object()->SetActive(false);
    Object()->SetActive(!jobList.empty());
    const auto sprites = jobList.Map([](EJobKind job) { return UIDefine::GetJobIconPath(static_cast<int>(job)); });
    ShowIcons(sprites, m_vMarkList, m_sMarkPrefab, m_sGrid);
}

void EquipWeaponList::Init(const List<Ref<MasterChara::Wpn>>& wpn) {
    Show(wpn.Map([](const Ref<MasterChara::Wpn>& weapon) { return weapon->GEN; }));
}

void EquipWeaponList::Init(ESubCategory categ) {
    Show({categ});
}

void EquipWeaponList::Show(const List<ESubCategory>& kinds) {
    // Hidden icons must be included, or those switched off by an earlier call would be missed and
    // copied again. The list is local because the grid holds the icons between calls. It must
    // contain at least one sprite, since the first is the model and also shows the first entry.
    List<Handle<Sprite>> icons = m_sGrid->GetAllInChildren<Sprite>(Inactive::Include);
    const auto sprites = kinds.Map([](ESubCategory kind) { return UIDefine::GetCategoryIconName(kind); });
    ShowIcons(sprites, icons, icons.front(), m_sGrid);
}

void EquipWeaponElementInfo::Init(const Ref<EquipData>& equip) {
    // A null set, a WR of 0 and a weapon not found in the inventory all end in Init(0, 0), which
    // hides the component.
    const Ref<InventoryInfo> weapon =
        equip && equip->WR != 0 ? GameStateManager::Instance()->Inventory()->Find(equip->WR, false) : nullptr;
    weapon ? Init(weapon->DF, weapon->QTY) : Init(0, 0);
}

void EquipWeaponElementInfo::Init(int weaponDF, int quality) {
    const Ref<MasterItem> master = weaponDF != 0 ? MasterData::Item->Load(weaponDF) : nullptr;
    // Set before the return, so a valid weapon also brings back a component hidden earlier.
    Object()->SetActive(static_cast<bool>(master));
    if (!master) return;

    m_sCategory->Object()->SetActive(true);
    m_sCategory->sprite = UIDefine::GetCategoryIconName(master->GEN);
    const int element = ChangedElement(master->GetSkillList(quality));
    // An element of 0 means no skill changes it, and the icon is hidden.
    m_sElement->Object()->SetActive(element > 0);
    if (element > 0) m_sElement->sprite = UIDefine::GetElementIcon(static_cast<EElement>(element));
}
