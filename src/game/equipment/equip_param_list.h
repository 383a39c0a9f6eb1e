// EquipParamList: the stats ("UI/Equip/ParamList") or the elements ("UI/Equip/ElementList") of an item or a character.
#pragma once

#include "game/equipment/equip_param_item.h"
#include "game/ui/widgets/ui_list_view_base.h"

struct CharaDetail;
struct CharaSpec;
struct EquipParam;
struct ParamBase;

// A null argument leaves it empty.
class EquipParamList : public UIListViewBase<EquipParamItem> {
public:
    // A row for each stat above 0.
    void Init(const Ref<EquipParam>& param);
    void Init(const Ref<CharaSpec>& spec);
    // By level and food, without equipment.
    void Init(const Ref<CharaDetail>& param);

    // All six elements of an EquipParam or a CharaSpec.
    void InitElement(const Ref<ParamBase>& param);

private:
    void ShowStats(const List<int>& values);
};
