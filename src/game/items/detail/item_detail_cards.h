// The cards of the item popup: ItemDetailBase for an item, and the ones for equipment and for an enemy.
#pragma once

#include "engine/scene/component.h"

class AnimationController;
class Button;
class EquipParamList;
class EquipSkillList;
class Label;
class LimitBreakMark;
class Picture;
class SkillMark;
class Toggle;
struct ActiveSkill;
struct EnemyInfo;
struct InventoryInfo;

class ItemDetailBase : public Component {
public:
    // How an item that nobody owns is shown.
    static constexpr int kSampleLevel = 1;
    static constexpr int kSampleQuality = 50;

    // `exist` shows the lock toggle, which needs the record.
    void Init(Ref<InventoryInfo> inv, bool exist);
    void Init(int itemID, int lv, int quality, int trt, bool exist);
    void InitRecipe(int df);
    virtual void Init(int itemID, int lv, int quality, int trt, bool recipe, int fav, bool exist);

    virtual void InitLimitBreak(int quality);
    void InitSkill(const List<Ref<ActiveSkill>>& skillList);
    void InitSpecialSkill(int id);
    // Shows the trait, if there is one, as still undecided.
    void SetPendingSkill();
    void SetEnableRecipe(bool recipe);
    void SetEnableCloseButton(bool shown);

    // The owned record that it shows, or null.
    Ref<InventoryInfo> Info() const { return m_sInventory; }

    void Bringin();
    void Dismiss();

protected:
    Handle<Label> m_sName;
    Handle<Label> m_sDetail;
    Handle<Picture> m_txPicture;

private:
    void OnSwitchFav();
    void ShowFav(int fav);

    Handle<Button> m_sCloseButton;
    Handle<Toggle> m_sFavToggle;
    Handle<Label> m_sAlterLevel;
    Handle<Label> m_sQuarity;
    List<Handle<SceneObject>> m_agoRecipeInfo;
    List<Handle<SceneObject>> m_agoInventoryInfo;
    Handle<EquipSkillList> m_sSkillList;
    Handle<SceneObject> m_goExtraSkillNone;
    Handle<SkillMark> m_sExtraSkill;
    Handle<SkillMark> m_sExtraSkillPending;
    Handle<LimitBreakMark> m_sLimitBreak;
    Handle<AnimationController> m_sAnim;

    Ref<InventoryInfo> m_sInventory;
};

class ItemDetailEquipment : public ItemDetailBase {
public:
    enum class EStatusKind { ePARAM, eELEMENT };

    using ItemDetailBase::Init;
    void Init(int itemID, int lv, int quality, int trt, bool recipe, int fav, bool exist) override;

private:
    void OnChangeStatus();
    void ShowStatus(EStatusKind kind);

    Handle<EquipParamList> m_sParam;
    Handle<EquipParamList> m_sElement;
    // By kind: the heading of its list.
    List<Handle<SceneObject>> m_agoStatusHeading;
    EStatusKind m_eStatusKind = EStatusKind::ePARAM;
};

class ItemDetailEnemy : public ItemDetailBase {
public:
    using ItemDetailBase::Init;
    void Init(const Ref<EnemyInfo>& enemy);

private:
    Handle<Label> m_sCategoryName;
    Handle<EquipParamList> m_sElement;
};
