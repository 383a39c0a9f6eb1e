/*
 * Fills two panels with rows, one for a character's stats and one for the elements, and compares a
 * previewed set with the current one. The base class drives both: Create makes the rows once, Init
 * calculates and stores the totals, and InitDiff shows a preview against those stored totals. The
 * subclasses supply the rows and copy array entries into them by index, so row order and array
 * order must agree. Init has to come before InitDiff, or the preview is compared with an empty
 * baseline.
 */
#include "game/equipment/equipment_param_list.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_param_item.h"
#include "game/net/schema/chara.h"

COMPONENT(EquipmentParamBase, Component, FIELDS(m_sGrid, m_sPrefab))
COMPONENT(EquipmentParamList, EquipmentParamBase)
COMPONENT(EquipmentElementList, EquipmentParamBase)

namespace {

// Takes eDARK as the last element and 1 as the first, so the value of eDARK is also the number of
// rows. ElementOfRow makes the matching shift: row 0 is element 1.
constexpr int kElementCount = static_cast<int>(EElement::eDARK);

EElement ElementOfRow(int row) {
    return static_cast<EElement>(row + 1);
}

}  // namespace

void EquipmentParamBase::Create() {
    // Init and InitDiff both call this on each use; without the guard they would add another set
    // of rows every time.
    if (m_bInit) return;
    m_sPrefab->SetActive(false);
    CreateList();
    m_sGrid->LayOut();
    m_bInit = true;
}

void EquipmentParamBase::Init(const Ref<CharaDetail>& detail, const Items& inv) {
    Create();
    CalcSpec(detail, inv, m_sRowSpec, m_sExtraSpec);
    SetValue();
    m_sGrid->LayOut();
}

void EquipmentParamBase::InitDiff(const Ref<CharaDetail>& now, const Items& inv) {
    Create();
    // The preview's totals stay local to SetDiffValue and do not replace the stored ones. A second
    // preview is therefore compared with the character from Init and not with the first preview.
    SetDiffValue(now, inv);
    m_sGrid->LayOut();
}

void EquipmentParamBase::CalcSpec(const Ref<CharaDetail>& detail, const Items& inv, CharaSpec& rowSpec,
                                  CharaSpec& extraSpec) {
    rowSpec = GameUtil::GetCharaParamRow(detail) + GameUtil::GetEquipParamRow(detail->EQU, inv) +
              GameUtil::GetEquipSubParamRow(detail->SUB, inv);
    // Defined as a difference, so the two parts always add up to the total: a character with 100,
    // main equipment with 30 and sub equipment with 10 give 140, and a total of 155 leaves 15 as
    // extra.
    extraSpec = GameUtil::GetTotalParam(detail, detail->EQU, detail->SUB, inv) - rowSpec;
}

void EquipmentParamList::CreateList() {
    for (int kind = 0; kind < static_cast<int>(EParamKind::eNUM); ++kind) {
        m_sParams.Add(Util::InstantiateInChildren<EquipmentParam>(m_sPrefab, m_sGrid->Object()));
        // Row i shows kind i, which is what lets SetValue index the arrays with the row number.
        m_sParams.back()->InitKind(static_cast<EParamKind>(kind));
    }
}

void EquipmentParamList::SetValue() {
    const List<int> row = GetArray(m_sRowSpec), extra = GetArray(m_sExtraSpec);
    for (int i = 0; i < m_sParams.Count(); ++i) m_sParams[i]->SetValue(row[i], extra[i], 0);
}

void EquipmentParamList::SetDiffValue(const Ref<CharaDetail>& now, const Items& inv) {
    CharaSpec rowSpec, extraSpec;
    CalcSpec(now, inv, rowSpec, extraSpec);
    // The old total is one number, while the new one stays split into base and extra: 155 before
    // against 150 + 20 now is a gain of 15.
    const List<int> prev = GetArray(m_sRowSpec + m_sExtraSpec), row = GetArray(rowSpec), extra = GetArray(extraSpec);
    for (int i = 0; i < m_sParams.Count(); ++i) m_sParams[i]->SetValue(prev[i], row[i], extra[i], 0);
}

void EquipmentElementList::CreateList() {
    // The template is already row 0, so the loop adds one copy fewer than there are elements.
    m_sParams = {m_sPrefab->Get<EquipmentElementParam>()};
    while (m_sParams.Count() < kElementCount)
        m_sParams.Add(Util::InstantiateInChildren<EquipmentElementParam>(m_sPrefab, m_sGrid->Object()));
}

void EquipmentElementList::SetValue() {
    const List<int> row = m_sRowSpec.ELM->GetArray(), extra = m_sExtraSpec.ELM->GetArray();
    for (int i = 0; i < m_sParams.Count(); ++i) m_sParams[i]->SetValue(ElementOfRow(i), row[i], extra[i]);
}

void EquipmentElementList::SetDiffValue(const Ref<CharaDetail>& now, const Items& inv) {
    CharaSpec rowSpec, extraSpec;
    CalcSpec(now, inv, rowSpec, extraSpec);
    const List<int> prev = (m_sRowSpec + m_sExtraSpec).ELM->GetArray();
    const List<int> row = rowSpec.ELM->GetArray(), extra = extraSpec.ELM->GetArray();
    for (int i = 0; i < m_sParams.Count(); ++i) m_sParams[i]->SetValue(ElementOfRow(i), prev[i], row[i], extra[i]);
}
