// The panels of a character's stats ("UI/Equip/CharaParamList") and elements ("UI/Equip/CharaElementList"): the base
// value, what skills add to it, and how a previewed set of equipment would change the total.
#pragma once

#include "engine/scene/component.h"
#include "game/net/schema/stats.h"

class EquipmentElementParam;
class EquipmentParam;
class Grid;
struct CharaDetail;
struct InventoryInfo;

class EquipmentParamBase : public Component {
public:
    using Items = List<Ref<InventoryInfo>>;

    // Makes the rows, once.
    void Create();
    // Shows the character, and keeps the totals as what previews are compared with.
    void Init(const Ref<CharaDetail>& detail, const Items& inv);
    void InitDiff(const Ref<CharaDetail>& now, const Items& inv);

    // `rowSpec` is the character with main and sub equipment, `extraSpec` what all their skills add.
    static void CalcSpec(const Ref<CharaDetail>& detail, const Items& inv, CharaSpec& rowSpec, CharaSpec& extraSpec);

protected:
    virtual void CreateList() = 0;
    virtual void SetValue() = 0;
    virtual void SetDiffValue(const Ref<CharaDetail>& now, const Items& inv) = 0;

    Handle<Grid> m_sGrid;
    Handle<SceneObject> m_sPrefab;
    bool m_bInit = false;
    CharaSpec m_sRowSpec;
    CharaSpec m_sExtraSpec;
};

class EquipmentParamList : public EquipmentParamBase {
public:
    // In EParamKind order.
    static List<int> GetArray(const CharaSpec& spec) { return spec.GetDispParamArray(); }

private:
    void CreateList() override;
    void SetValue() override;
    void SetDiffValue(const Ref<CharaDetail>& now, const Items& inv) override;

    List<Handle<EquipmentParam>> m_sParams;
};

// The row template lies in the grid and serves as the first row.
class EquipmentElementList : public EquipmentParamBase {
private:
    void CreateList() override;
    void SetValue() override;
    void SetDiffValue(const Ref<CharaDetail>& now, const Items& inv) override;

    List<Handle<EquipmentElementParam>> m_sParams;
};
