// SkillListWindow: a character's detail window, with tabs for the skills of its equipment, its own skills and its stats
// ("UI/Party/SkillListWindow"). One Init fills and shows it; it destroys itself when it has closed.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

class EquipParamList;
class EquipWeaponList;
class Grid;
class Label;
class Picture;
class ScrollView;
class SkillCharaListItem;
class SkillListItem;
class TableLayout;
class Toggle;
class UIScrollListArrow;
class UITweenReset;
struct CharaDetail;
struct InventoryInfo;
struct PartyMember;

class SkillListCharaParam : public Component {
public:
    void Init(const Ref<CharaDetail>& chara);

private:
    Handle<EquipParamList> m_sParam;
    Handle<EquipWeaponList> m_sEnableEquip;
};

class SkillListWindow : public Component {
public:
    using Items = List<Ref<InventoryInfo>>;

    // One of the player's characters: all three tabs.
    void InitCharaStatus(const Ref<PartyMember>& mem);
    // A character that the player need not own: its stats and its skills.
    void InitCharaParam(int charaDF, int lv);
    // `inv` may be null.
    void InitCharaSkillOnly(const Ref<CharaDetail>& chara, const Items& inv);
    // The two skill tabs.
    void Init(const Ref<CharaDetail>& chara, const Items& inv);

    void OnChangeEquip() { ShowTab(m_tglEquipSkill); }
    void OnChangeChara() { ShowTab(m_tglCharaSkill); }
    void OnChangeCharaParam() { ShowTab(m_tglCharaParam); }
    void OnDissmis();
    void OnClose();

private:
    static constexpr int ciTAB_GROUP = 12;

    void OnInit(const Ref<CharaDetail>& chara, const Items& inv);
    void Reset();
    void InitEquip(const Ref<CharaDetail>& chara, const Items& inv);
    void InitChara(const Ref<CharaDetail>& chara);
    // Offers those tabs, and opens on the first.
    void Open(const List<Handle<Toggle>>& offered);
    void ShowTab(Handle<Toggle> tab);
    void ShowStatusHeadings(bool owned);

    Handle<Picture> m_txCharaFace;
    Handle<Label> m_sCharaName;
    Handle<Label> m_sCharaLevel;
    Handle<SceneObject> m_goSkillTitle;
    Handle<SceneObject> m_goStatusLVMAX;
    Handle<SceneObject> m_goStatusNow;
    Handle<TableLayout> m_sTable;
    Handle<SceneObject> m_goEquipSkillPrefab;
    Handle<SceneObject> m_goCharaSKillPrefab;
    Handle<SkillListCharaParam> m_sCharaParam;
    Handle<UITweenReset> m_sAnim;
    Handle<UIScrollListArrow> m_scrArrow;
    Handle<ScrollView> m_scrView;
    Handle<Toggle> m_tglCharaSkill;
    Handle<Toggle> m_tglEquipSkill;
    Handle<Toggle> m_tglCharaParam;
    Handle<Grid> m_tglGrid;

    List<Handle<SkillListItem>> m_vEquipSkillList;
    List<Handle<SkillCharaListItem>> m_vCharaSKillList;
    bool m_bInit = false;
};
