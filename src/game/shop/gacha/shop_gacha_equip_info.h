// The information panels of the gacha's detail pages: the name, stars, caution and status of a featured item or
// character with its lineup, skill and note buttons; the lineup window of an item with what it is made of and the
// traits it can bring; the item rows of a featured coordinate; and the note about featured characters.
#pragma once

#include "engine/scene/routine.h"
#include "game/messages/home/gacha.h"
#include "game/ui/ui_window_base.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/ui_list_view_base.h"

class DialogActiveSkill;
class EquipAllStatus;
class EquipSkillItem;
class Grid;
class ItemBar;
class Label;
class LimitBreakMark;
class SkillMark;
class TableLayout;
class UIScrollListArrow;
class UITweenReset;

class ShopLineupMaterialItem : public Component {
public:
    void Init(int index, int id, int quality);
    int Index() const { return m_iIndex; }
    Handle<ItemBar> Bar() const { return m_sDetail; }

private:
    int m_iIndex = 0;
    Handle<ItemBar> m_sDetail;
};

// What an item is made of, by its recipe.
class ShopLineupMaterial : public UIListViewBase<ShopLineupMaterialItem> {
public:
    void Init(const Ref<ShopGachaShow::Item>& item);
    void OnDetail(int index);

private:
    Handle<SceneObject> m_trDetailWindowRoot;
    int m_iItemID = 0;
    Ref<ShopGachaShow::Item> m_sData;
};

class ShopLineupSkillItem : public Component {
public:
    void Init(int skillID);

private:
    Handle<SkillMark> m_sMark;
    Handle<Label> m_sDetail;
};

// The traits an item can come with.
class ShopLineupSkill : public UIListViewBase<ShopLineupSkillItem> {
public:
    void Init(const List<int>& skillList);
};

class ShopLineupWindow : public Component {
public:
    static constexpr const char* kTitle = "対象装備の内容物";

    void Init(const Ref<GachaInfo::Data>& info, const Ref<ShopGachaShow::Item>& detail);
    void OnClose();
    void OnCloseEnd();

private:
    void SetButtons(bool enabled);

    Handle<UITweenReset> m_sAnim;
    Handle<Label> m_sTitle;
    Handle<ShopLineupSkill> m_sSkillList;
    Handle<ShopLineupMaterial> m_sMaterialList;
    Handle<TableLayout> m_sTable;
    Handle<UIScrollListArrow> m_sArrow;
};

class ShopGachaCoordinateItem : public Component {
public:
    // A coordinate's piece that the pickups do not hold shows at this quality.
    static constexpr int kUnknownQuality = 90;

    void Init(const Ref<ShopGachaShow::Item>& info);
    void Init(int df);
    Ref<ShopGachaShow::Item> Info() const { return m_sInfo; }

private:
    Handle<ItemBar> Bar();

    Handle<ItemBar> m_sDetail;
    Ref<ShopGachaShow::Item> m_sInfo;
};

class ShopGachaCoordinateList : public UIListViewBase<ShopGachaCoordinateItem> {
public:
    void Init(const ShopGachaShow::Coordinate& detail, const Ref<ShopGachaShow::PickupInfo>& param);
    void OnDetail(Ref<ShopGachaShow::Item> item);

private:
    Handle<SceneObject> m_trItemDetailRoot;
};

class ShopGachaCharaInfoWindow : public UIWindowBase {
public:
    static constexpr const char* kMaxLevel = "__MAX_LEVEL__";
    void Init();

private:
    Handle<Label> m_sInfoTxt;
};

class ShopGachaEquipInfo : public Component {
public:
    static constexpr int kShownQuality = 100;
    static constexpr int kCharaStars = 6;
    static constexpr const char* kItemCaution = "品質100 Lv60の性能です";

    void Init(const Ref<GachaInfo::Data>& info, const Ref<ShopGachaShow::Item>& item);
    void Init(const Ref<ShopGachaShow::Chara>& chara);
    void Init(const ShopGachaShow::Coordinate&) {}
    void OnLineup();
    void OnCharaInfoWarning();
    void OnCharaSkill();
    void OnDetail(Handle<EquipSkillItem> target);

    void OnWake() override;

private:
    Routine DispSkillDetail(Handle<DialogActiveSkill> diag);
    void ShowLights(int count);

    Handle<SceneObject> m_goItemRoot;
    Handle<Label> m_sItemName;
    Handle<LimitBreakMark> m_sItemLimitbreakMark;
    List<Handle<SceneObject>> m_agoItemLimitbreakMarkLight;
    Handle<Grid> m_sLightGrid;
    Handle<SceneObject> m_goCharaRoot;
    Handle<Label> m_sCharaName;
    Handle<SceneObject> m_goCharaWarning;
    Handle<Label> m_sCautionText;
    Handle<EquipAllStatus> m_sStatus;
    Handle<ShopLineupWindow> m_sLineupWindow;
    SpawnPrefabData m_sSkillWindow;
    Handle<ShopGachaCharaInfoWindow> m_sCharaWarningWindow;
    Ref<GachaInfo::Data> m_sInfo;
    Ref<ShopGachaShow::Item> m_sDetail;
    Ref<ShopGachaShow::Chara> m_sChara;
};
