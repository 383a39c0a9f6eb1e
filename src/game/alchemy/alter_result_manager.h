// The presentation around a synthesis: the preview of the product, the window with the result, and the window that
// shows a higher alchemy level.
#pragma once

#include "engine/scene/component.h"
#include "game/items/row/item_marks.h"
#include "game/messages/party/alchemy.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class ItemDetailWindow;
class Label;
class ParticleSystem;
class LimitBreakMark;
class Sprite;
class UITweenReset;
struct ActiveSkill;
struct MasterItem;

// One skill of the product.
class AlterExecuteResultSkillItem : public Component {
public:
    void Init(const Ref<ActiveSkill>& skill);

private:
    Handle<Label> m_sName;
};

// One trait that the product may receive, with its chance.
class AlterCandidateSkillItem : public SkillMark {
public:
    // `denominator` is the number of candidates: a trait is certain when its weight reaches it.
    void Init(const Ref<AlchemyConfirm::CandidateSkill>& skill, int denominator);

private:
    Handle<Label> m_sRate;
    Handle<SceneObject> m_goRankUp;
    Handle<SceneObject> m_goFIX;
};

// The list of the traits that the product may receive.
class AlterCandidateSkillList : public UIListViewBase<AlterCandidateSkillItem> {
public:
    void Init(const List<Ref<AlchemyConfirm::CandidateSkill>>& candidates);
    virtual void Bringin();
    virtual void OnClose();
    virtual void OnCloseEnd();

private:
    Handle<UITweenReset> m_sAnim;
};

// The trait that the product may receive.
class AlterExecuteResultExtraSkill : public Component {
public:
    void Init(Ref<AlchemyConfirm::Item> detail);
    void OnCandidateSkillList();

private:
    Handle<AlterExecuteResultSkillItem> m_sFixSkill;
    Handle<SceneObject> m_goMultiBar;
    Handle<SceneObject> m_goNonText;
    Handle<SceneObject> m_goMultiButton;
    Handle<AlterCandidateSkillList> m_sCandidateSkill;
    Handle<SceneObject> m_goRankUp;
    Handle<SkillMark> m_skillMark;
    Ref<AlchemyConfirm::Item> m_sDetail;
};

// The preview: the product's name, its expected quality and skills, and the trait.
class AlterExecuteResultInfo : public UIListViewBase<AlterExecuteResultSkillItem> {
public:
    void InitNone(const MasterItem& master);
    void Init(const Ref<AlchemyConfirm::Item>& data);
    // The trait section alone, from a record of its own.
    void ShowTrait(const Ref<AlchemyConfirm::Item>& data);

private:
    void ShowSkills(const MasterItem& master, int quality);

    Handle<Label> m_sName;
    Handle<SceneObject> m_goNoneText;
    Handle<AlterExecuteResultExtraSkill> m_sExtraSkill;
    Handle<LimitBreakMark> m_sLimitBreak;
};

// The product's mark that pops up while a synthesis runs.
class AlterExecuteResultIcon : public Component {
public:
    // `icon` is the product's GEN, which names its category mark.
    void Init(int icon, bool greatSuccess);

private:
    Handle<Label> m_sQuarity;
    Handle<Sprite> m_sIcon;
    Handle<SceneObject> m_goGreatSuccessEffect;
    Handle<UITweenReset> m_sAnim;
};

// Sparks at the ingredients, the ether and the extra item while a synthesis runs, and a burst for its outcome.
class AlterExecuteEffect : public Component {
public:
    void Init();
    void Action(int ingredientNum, bool extra, bool greatSuccess);
    Handle<ParticleSystem> PlayEffect(Handle<ParticleSystem> particle, int index);
    int IngredientEffectCount() const { return m_vIngredientEffects.Count(); }
    // The mark of a great success stands over the result, and goes when the result closes.
    void HideGreatSuccess();

private:
    Handle<SceneObject> m_goIngredientPrefab;
    List<Handle<SceneObject>> m_atrIngredient;
    List<Handle<ParticleSystem>> m_asResult;
    Handle<ParticleSystem> m_sMana;
    Handle<ParticleSystem> m_sFree;
    Handle<SceneObject> m_goSuccessEffect;
    List<Handle<ParticleSystem>> m_vIngredientEffects;
};

// The rank's caption, for equipment or for an item.
class AlterResultText : public Component {
public:
    void Init(bool isEquip);

private:
    Handle<SceneObject> m_goEquip;
    Handle<SceneObject> m_goItem;
};

class AlterResultManager : public Component {
public:
    void Init(Ref<InventoryInfo> inv, int alterLV, int64_t totalPoint, Callback<> onClose);
    void OnClose();
    void OnCloseEnd();
    bool IsAnim();

protected:
    void OnUpdate() override;

private:
    Handle<AnimationController> m_sAnim;
    Handle<SceneObject> m_trDetailRoot;
    List<Handle<Sprite>> m_asLimitBreak;
    List<Handle<AlterResultText>> m_asText;
    Handle<SceneObject> m_goEquipBlackFilter;
    Handle<SceneObject> m_goItemBlackFilter;
    Handle<Label> m_sGetPoint;
    Handle<Label> m_sTotalPoint;
    Handle<SceneObject> m_sOKButton;
    Handle<ItemDetailWindow> m_sDetailWindow;
    Callback<> m_sOnClose;
    bool m_bClose = false;
};

class AlterLvUpWindow : public Component {
public:
    void Init(int beforLv, int curLv, Callback<> onClose);
    void OnDismiss();
    void OnClose();

private:
    Handle<Label> m_beforeLv;
    Handle<Label> m_curLv;
    Handle<UITweenReset> m_sAnim;
    Callback<> m_sOnClose;
};
