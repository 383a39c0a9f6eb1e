/*
 * Turns an array of numbers into list rows, with the index in the array deciding which stat or
 * element a row stands for. The Init overloads differ only in where the array comes from and meet
 * in ShowStats, where a null source gives no rows.
 */
#include "game/equipment/equip_param_list.h"

#include "engine/scene/component_type.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/net/schema/chara.h"

COMPONENT(EquipParamList, UIListView)

void EquipParamList::Init(const Ref<EquipParam>& param) {
    ShowStats(param ? param->GetDispParamArray() : nullptr);
}

void EquipParamList::Init(const Ref<CharaSpec>& spec) {
    ShowStats(spec ? spec->GetDispParamArray() : nullptr);
}

void EquipParamList::Init(const Ref<CharaDetail>& param) {
    ShowStats(param ? GameUtil::GetCharaParamRow(param).GetDispParamArray() : nullptr);
}

void EquipParamList::InitElement(const Ref<ParamBase>& param) {
    Clear();
    if (!param) return;
    const List<int> values = (param->ELM ? *param->ELM : ElementPower()).GetArray();
    // The row call numbers elements from 1, so values[0] is passed with 1. Zeros get a row here,
    // unlike in ShowStats.
    for (int i = 0; i < values.Count(); ++i) GetObject()->SetValue(values[i], i + 1);
    Reposition();
}

void EquipParamList::ShowStats(const List<int>& values) {
    Clear();
    for (int kind = 0; kind < values.Count(); ++kind)
        if (values[kind] > 0) GetObject()->Init(static_cast<EParamKind>(kind), values[kind], 0);
    Reposition();
}
