/*
 * Shows one ingredient by name and category icon, and holds it with the items picked for it. Init
 * stores both and fills the widgets, and Modity runs Init again with the stored ingredient. OnWake
 * adds the tween that Init replays for a new ingredient.
 */
#include "game/alchemy/alter_keyword_material_info.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/core/util/ui_define.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/reward.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(AlterKeywordMaterialInfo, Component,
          FIELDS(m_sName, m_sNeedNum, m_sCategoryIcon, m_goNotUseObject, m_goUseObject))

// The motion is the panel's own: group 0 of its object and its children.
void AlterKeywordMaterialInfo::OnWake() {
    m_sAnim = Object()->Add<UITweenReset>();
    m_sAnim->m_tweenGroup = 0;
    m_sAnim->m_inChildren = true;
}

void AlterKeywordMaterialInfo::Init(Ref<Ingredient> ingredient, List<Ref<InventoryInfo>> list, bool update) {
    m_sIngredient = std::move(ingredient);
    // A null list is stored as an empty one, so a reader of Materials() can walk it without a
    // test.
    m_vMaterials = list.IsNull() ? List<Ref<InventoryInfo>>::Empty() : std::move(list);
    const Ref<MasterItem> item = m_sIngredient ? MasterData::Item->Load(m_sIngredient->DF) : nullptr;
    // An ingredient whose master row is not found is treated like none: the panel goes blank and
    // does not move.
    if (!item) {
        if (m_sName) m_sName->text.clear();
        if (m_sCategoryIcon) m_sCategoryIcon->sprite.clear();
        return;
    }
    if (m_sName) m_sName->text = item->NAME;
    if (m_sCategoryIcon) m_sCategoryIcon->sprite = UIDefine::GetCategoryIconName(item->ICON);
    if (update && m_sAnim) m_sAnim->ResetTweenForward();
}

void AlterKeywordMaterialInfo::Modity(List<Ref<InventoryInfo>> list) {
    Init(m_sIngredient, std::move(list), false);
}
