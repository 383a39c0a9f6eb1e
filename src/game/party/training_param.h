// TrainingParam: a character's stats, alone or before and after some training ("UI/Party/TrainingParam").
#pragma once

#include "game/equipment/equip_param_item.h"
#include "game/ui/widgets/ui_list_view_base.h"

struct CharaDetail;
struct CharaSpec;

// There is a row for each stat that is above 0 in `param`; null leaves the panel empty.
class TrainingParam : public UIListViewBase<EquipmentParam> {
public:
    void Init(const Ref<CharaDetail>& param);
    void Init(Ref<CharaSpec> param);
    // Shows `up`, and how it differs.
    void Init(const Ref<CharaDetail>& param, Ref<CharaSpec> up);
    void Init(Ref<CharaSpec> param, Ref<CharaSpec> up);

    // Counts from the one to the other in a second.
    void Apply();
    Routine ApplyParam();

private:
    List<int> ShownKinds() const;
    void ShowBetween(float t);

    Ref<CharaSpec> m_sBaseParam;
    Ref<CharaSpec> m_sNextParam;
};
