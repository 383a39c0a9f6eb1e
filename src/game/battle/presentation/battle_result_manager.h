// The victory result: the coins of the battle counted into the player's total, one experience bar per party member,
// one opened chest per dropped item, and the button that leaves the battle.
#pragma once

class MultiPlay_BattleData;

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class BattleResultExpList;
class BattleResultItemIcon;
class Grid;
class Label;
class Sound_Loop;
class UITweenReset;
struct BattleFinish;
struct BattleResultCharaInfo;
struct BattleUseSkill;
struct InventoryInfo;

// The animated panel: it counts, opens and fills once its entry motion has run.
class BattleResultInfo : public Component {
public:
    static constexpr float kCountSeconds = 0.7f;
    static constexpr int kFramesPerIcon = 3;

    Handle<UITweenReset> m_sInAnim;
    Handle<Label> m_sGetCoin;
    Handle<Label> m_sTotalCoin;
    Handle<SceneObject> m_goItemIconPrefab;
    Handle<Grid> m_sItemListRoot;
    Handle<BattleResultExpList> m_sExp;
    // The ether figures, and the note shown in their place after a practice battle, which pays none.
    Handle<SceneObject> m_goCoins;
    Handle<SceneObject> m_goPracticeNote;

    void Init(List<Ref<InventoryInfo>> dropItem, Ref<BattleFinish> result, List<Ref<BattleUseSkill>> useSkillList);
    void Skip();
    // True while the entry motion still plays.
    bool IsAnimEnd() const;
    // While the panel fades and grows in, before it stands whole.
    bool IsComingIn() const;
    int LoopSoundCount() const { return m_vLoopSound.Count(); }
    void StartUpdateCoin();
    void StartUpdateItem();
    void StartUpdateEXP();
    void ModifyCoinValue(int getcoin, int totalcoin);
    void ShowPractice(bool practice);
    const List<Handle<BattleResultItemIcon>>& DispItemIcons() const { return m_vDispItemIcon; }
    int SkillRate() const { return m_skillRate; }

private:
    void ResetItemIcon();
    Handle<BattleResultItemIcon> GetItemIcon(Ref<InventoryInfo> dropItem, int boxKind);
    Routine Perform();
    Routine UpdateCoin();
    Routine UpdateItem();
    Routine UpdateEXP();
    void StopLoopSounds();

    bool m_bSkip = false;
    // The entry motion, while it plays; the counts it starts may run on after it.
    int m_performing = 0;
    int m_iGetCoin = 0;
    int m_iTotalCoin = 0;
    int m_skillRate = 1;
    Ref<BattleFinish> m_Result;
    List<Ref<InventoryInfo>> m_vsGetItemList = List<Ref<InventoryInfo>>::Empty();
    List<Handle<BattleResultItemIcon>> m_vReserveItemIcon = List<Handle<BattleResultItemIcon>>::Empty();
    List<Handle<BattleResultItemIcon>> m_vDispItemIcon = List<Handle<BattleResultItemIcon>>::Empty();
    List<Handle<Sound_Loop>> m_vLoopSound = List<Handle<Sound_Loop>>::Empty();
};

class BattleResultManager : public Component {
public:
    static constexpr const char* kTemplate = "Game/UI/BattleArea/UI_BA_Result";

    Handle<SceneObject> m_trInfoRoot;
    Handle<SceneObject> m_goInfo;
    Handle<SceneObject> m_goEndButton;
    List<Handle<SceneObject>> m_goDisableObjArray = List<Handle<SceneObject>>::Empty();
    Handle<SceneObject> m_goABInfo;

    void Init();
    void DispStart(List<Ref<InventoryInfo>> dropItem, Ref<BattleFinish> ResultInfo,
                   List<Ref<BattleUseSkill>> useSkillList, Callback<> callback);
    // After one of the practice wood's scripted battles: their result is canned and the server pays nothing for
    // them, so the panel says so instead of counting no ether and filling no gauge.
    void ShowAsPractice();
    // The advent battle's score in place of the victory result.
    void ABDispStart(Ref<BattleFinish> ResultInfo, Ref<MultiPlay_BattleData> battleData);
    void SetEnableAB(bool sw);
    void ABEnd();
    bool IsEnd() const { return m_bEnd; }
    bool IsAnimEnd() const;
    // While the victory's panel or the advent battle's score is up.
    bool IsShown() const;
    void SetEnable(bool sw);
    int LevelUpCount() const { return m_LevelUpCount; }
    int LevelUpWindowsOpened() const { return m_LevelUpWidCount; }
    Handle<SceneObject> AdventPanel() const { return m_ABResult; }
    void OnSkipButton();
    void OnEndButton();
    Handle<BattleResultInfo> Info() const { return m_sInfo; }

private:
    Routine PerfEnd();
    Routine KeepChatUnderPanel();
    Routine LevelUp(int index);
    void OpenDropInventory();
    Routine End();
    void HideHudPieces(bool sw);

    Handle<BattleResultInfo> m_sInfo;
    // The HUD's speed switch, item box and zone panel that the result covered, shown again when it closes.
    List<Handle<SceneObject>> m_coveredHud = List<Handle<SceneObject>>::Empty();
    Handle<SceneObject> m_sSkipButton;
    Callback<> m_sEndCallback;
    bool m_bEnd = false;
    bool m_bStart = false;
    bool m_bEndBtn = false;
    Ref<BattleFinish> m_bBattleFinishInfo;
    Handle<class LevelUpManager> m_LevelUpWindow;
    int m_LevelUpWidCount = 0;
    int m_LevelUpCount = 0;
    Handle<SceneObject> m_ABResult;
};

// One dropped item: a chest that springs open and shows the item's row.
class BattleResultItemIcon : public Component {
public:
    List<Handle<class Sprite>> m_asBox = List<Handle<class Sprite>>::Empty();
    Handle<SceneObject> m_goRareEffect;
    Handle<SceneObject> m_trItemBarRoot;
    Handle<SceneObject> m_trDetailRoot;
    Handle<UITweenReset> m_sAnim;

    void Init(Ref<InventoryInfo> dropItem, int boxKind, int rate);
    void AnimStart();
    void AnimEnd();
    // The revealed row's tap or long press: the item's popup, made once and reused.
    void OnDetail(Handle<class ItemBar> target);
    bool IsOpened() const { return m_bOpened; }
    Ref<InventoryInfo> Item() const { return m_sInventoryInfo; }
    int BoxKind() const { return m_boxKind; }
    Handle<class ItemBar> Row() const { return m_sDetail; }
    Handle<class ItemDetailWindow> Popup() const { return m_sDetailWindow; }

protected:
    // A popup left open goes with the icon.
    void OnDisable() override;

private:
    void WriteCount();

    Ref<InventoryInfo> m_sInventoryInfo;
    Handle<class ItemBar> m_sDetail;
    Handle<class ItemDetailWindow> m_sDetailWindow;
    int m_skillRate = 1;
    int m_boxKind = 1;
    bool m_bOpened = false;
};

// One party member's row: name, level, cap and the experience bar that fills towards the level after the battle.
class BattleResultCharaExpInfo : public Component {
public:
    Handle<Label> m_sName;
    Handle<Label> m_sLv;
    Handle<Label> m_sMaxLv;
    Handle<class ProgressBar> m_sExpGauge;
    Handle<SceneObject> m_goLvUp;
    Handle<class Picture> m_txFaceIcon;
    int count = 0;

    // Equal thresholds read as a full bar.
    static float Fraction(float exp, int high, int low);
    void Init(Ref<BattleResultCharaInfo> data, int charaDF);
    void SetStartLV(int nowLV, int lvcap);
    void SetStartExp(float exp, int nowEXPcap_H, int nowEXPcap_L);
    void Lerp(float start, float end, float time, int nowLV, int beforeLV, int nowEXPcap_H, int nowEXPcap_L,
              int beforeEXPcap_H, int beforeEXPcap_L);
    void SetSkip(Ref<BattleResultCharaInfo> data, int charaDF);

private:
    void ShowFace(int charaDF);
};

class BattleResultExpList : public Component {
public:
    Handle<SceneObject> m_goRowPrefab;
    Handle<Grid> m_sGrid;

    void Init(Ref<BattleFinish> result);
    void Lerp(float time);
    void SetSkip();
    int RowCount() const { return m_rows.Count(); }
    Handle<BattleResultCharaExpInfo> Row(int index) const { return m_rows.At(index); }

private:
    static int CharaDF(int index, const BattleResultCharaInfo& row);

    Ref<BattleFinish> m_result;
    List<Ref<BattleResultCharaInfo>> m_data = List<Ref<BattleResultCharaInfo>>::Empty();
    List<Handle<BattleResultCharaExpInfo>> m_rows = List<Handle<BattleResultCharaExpInfo>>::Empty();
};
