// EquipmentSkillList: the equipment screen's panel of the skills of a character and of what it wears, in two tabs
// ("UI/Equip/SkillPanel").
#pragma once

#include "game/party/skill_list_item.h"
#include "game/ui/widgets/tab_item.h"

class ScrollView;
class TableLayout;

NAMED_ENUM(EEquipSkillTab, eCHARA, eEQUIP)

class EquipmentSkillTab : public TabItem<EEquipSkillTab> {};

class EquipmentSkillEquipItem : public SkillListItem {
public:
    int64_t InventoryID() const;
    void Select(bool sw);

private:
    Handle<SceneObject> m_goSelect;
};

class EquipmentSkillList : public Component {
public:
    // The distance from one equipment row to the next.
    static constexpr float kEquipRowStep = 185.94228f;

    Ref<CharaDetail> m_sChara;

    // Back to the equipment tab; the rows stay until the next InitTab.
    void Reset();
    void Init(Ref<CharaDetail> chara);
    void InitTab();
    void OnChangeTab(EEquipSkillTab select);
    // Frames the row of that item and scrolls to it; a hidden panel scrolls when it is shown.
    void SelectEquip(int64_t target);

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    void InitEquip();
    void InitChara();
    void ScrollToCursor();
    void ResetView();

    Handle<SceneObject> m_goCharaSkillPrefab;
    Handle<SceneObject> m_goEquipSkillPrefab;
    List<Handle<EquipmentSkillTab>> m_asTab;
    Handle<ScrollView> m_sScroll;
    Handle<TableLayout> m_sTable;

    EEquipSkillTab m_eKind = EEquipSkillTab::eEQUIP;
    List<Handle<SkillCharaListItem>> m_vCharaList;
    List<Handle<EquipmentSkillEquipItem>> m_vEquipList;
    bool m_bUpdateSelect = false;
    float m_fDefaultCursor = 0;
};
