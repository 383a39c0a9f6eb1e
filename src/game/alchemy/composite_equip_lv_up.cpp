/*
 * Compares a piece of equipment's parameters from before and after a level-up and builds one row
 * for each listed stat that rose. The list drops the rows of its previous call, spawns new ones
 * from the prefab, lets each fill its own labels, and lays out the grid last.
 */
#include "game/alchemy/composite_equip_lv_up.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "game/core/util/util.h"
#include "game/net/schema/stats.h"

COMPONENT(CompositeEquipLvUpState, Component, FIELDS(m_sName, m_sNameSub, m_sNum, m_sNumSub))
COMPONENT(CompositeEquipLvUp, Component, FIELDS(m_prfStateItem, m_itemRoot))

namespace {

void SetText(const Handle<Label>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

void CompositeEquipLvUpState::Init(EParamKind kind, int param, int add) {
    Object()->SetActive(true);
    const UIDefine::EquipParamInfo& info = UIDefine::cvPARAM_INFO.At(kind);
    SetText(m_sName, info.sName);
    SetText(m_sNameSub, info.sSubName);
    SetText(m_sNum, std::to_string(param));
    SetText(m_sNumSub, "[28F1BDFF](＋" + std::to_string(add) + ")");
}

void CompositeEquipLvUp::Init(const Ref<EquipParam>& befor, const Ref<EquipParam>& after) {
    for (const Handle<CompositeEquipLvUpState>& row : m_oldObjList)
        if (row) Destroy(row->Object());
    m_oldObjList.Clear();
    if (befor && after && m_prfStateItem && m_itemRoot) {
        const List<int> now = befor->GetDispParamArray(), next = after->GetDispParamArray();
        for (const EParamKind kind : scPARAM_KIND_LIST) {
            const int k = static_cast<int>(kind);
            // Both arrays are indexed by the kind's numeric value, so a kind beyond the end of
            // either is skipped, as is a stat that stayed or fell: 120 to 120 gives no row, 120 to
            // 125 gives one with 125 and a gain of 5.
            if (!now.HasIndex(k) || !next.HasIndex(k) || next[k] - now[k] < 1) continue;
            const Handle<CompositeEquipLvUpState> row = Util::InstantiateInChildren<CompositeEquipLvUpState>(
                m_prfStateItem, m_itemRoot->Object(), false, false, true);
            if (!row) continue;
            row->Object()->SetLocalScale(Vec3(1));
            row->Init(kind, next[k], next[k] - now[k]);
            m_oldObjList.Add(row);
        }
    }
    if (m_itemRoot) m_itemRoot->LayOut();
}
