// The stats that a forge's level-up raised, one row for each that grew, with its new value and the gain.
#pragma once

#include "engine/scene/component.h"
#include "game/core/util/ui_define.h"

class Grid;
class Label;
struct EquipParam;

class CompositeEquipLvUpState : public Component {
public:
    void Init(EParamKind kind, int param, int add);

    Handle<Label> m_sName;
    Handle<Label> m_sNameSub;
    Handle<Label> m_sNum;
    Handle<Label> m_sNumSub;
};

class CompositeEquipLvUp : public Component {
public:
    // The stats whose gains are listed, in their order.
    static constexpr std::array scPARAM_KIND_LIST{EParamKind::eATK, EParamKind::eATK_MGC, EParamKind::eDEF,
                                                  EParamKind::eDEF_MGC, EParamKind::eAGI};

    void Init(const Ref<EquipParam>& befor, const Ref<EquipParam>& after);
    const List<Handle<CompositeEquipLvUpState>>& Rows() const { return m_oldObjList; }

    Handle<SceneObject> m_prfStateItem;
    Handle<Grid> m_itemRoot;

private:
    List<Handle<CompositeEquipLvUpState>> m_oldObjList;
};
