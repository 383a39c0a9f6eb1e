// GachaDirMulti: a draw of several results on one board of slots. The slots are revealed one after the other; a
// result obtained for the first time opens the single-result panel before the reveal goes on. Then each item slot
// can be switched between keeping and breaking down, and the board closes by receiving or by drawing again.
#pragma once

#include "game/shop/gacha/gacha_dir_parts.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class Button;
class GachaDirSingle;
class GachaMaterialList;
class LimitBreakMark;
class ParticleSystem;
class SkillMark;
class Sound_OneShot;

class GachaDirMultiItem : public Component {
public:
    struct ItemInfo {
        Handle<SceneObject> goRoot;
        Handle<Picture> txIcon;
        Handle<SkillMark> sSkillMark;
        Handle<LimitBreakMark> sLimitBreakMark;
        FIELDS(goRoot, txIcon, sSkillMark, sLimitBreakMark)
    };
    struct CharaInfo {
        Handle<SceneObject> goRoot;
        Handle<Picture> txCharaAll;
        Handle<SceneObject> goLimitbreakRoot;
        Handle<Picture> txLimitbreakItem;
        FIELDS(goRoot, txCharaAll, goLimitbreakRoot, txLimitbreakItem)
    };

    static constexpr const char* kReveal = "Get_Item_Bar";
    static constexpr const char* kRevealRare = "Get_Item_Bar_Lv3";

    void Init(Ref<ShopGachaLot::LotResult> data, EGachaResultKind kind);
    bool CertainPlay();
    void SkipCertainAnim();
    void Play();
    void SetAnimEnd();
    void SetDecompose(bool sw);
    void OnSwitchMaterial();
    void OnCertainty();
    void PlayUzuSound();
    void SetEnableButton(bool sw);

    bool IsCertainAnimEnd() const;
    bool IsInAnimEnd() const;
    bool IsDecompose() const { return m_bDecompose; }
    // An item that breaks down into nothing has no switch, as on the single card.
    bool CanDecompose() const { return m_sData && (m_sData->IsChara() || !m_sData->MAT.empty()); }
    Ref<ShopGachaLot::LotResult> Data() const { return m_sData; }
    EGachaResultKind ResultKind() const { return m_eResultKind; }
    Handle<Button> DetailButton() const { return m_sDetailButton; }

private:
    Handle<ClipPlayer> m_sAnim;
    Handle<Button> m_sDetailButton;
    ItemInfo m_sItem;
    CharaInfo m_sChara;
    Handle<SceneObject> m_goNewMark;
    List<Handle<SceneObject>> m_agoRareEffect;
    List<Handle<SceneObject>> m_agoRareEffectUzu;
    Handle<ClipPlayer> m_sCertainAnim;
    Handle<SceneObject> m_goItemInfo;
    Handle<SceneObject> m_goCertain;
    Handle<ParticleSystem> m_sPanParticle;
    Handle<Toggle> m_sDecomposeToggle;
    Handle<ToggledObjects> m_sDecomposeToggleObj;
    bool m_bCertain = false;
    int m_iUzuKind = 0;
    Ref<ShopGachaLot::LotResult> m_sData;
    bool m_bDecompose = false;
    EGachaResultKind m_eResultKind = EGachaResultKind::eNORMAL;
    bool m_bRare = false;
    Handle<Sound_OneShot> m_sCertainVoice;
};

class GachaDirMulti : public GachaDirBase {
public:
    static constexpr float kLoopSeconds = 1.0f;
    static constexpr float kRevealSeconds = 0.5f;

    Routine Play(Ref<ShopGachaLotResponse> data, List<EGachaResultKind> kind, Ref<GachaInfo::SellInfo> price,
                 Ref<GachaInfo::Data> info);
    Routine PlayAfterDirection(Ref<ShopGachaLotResponse> data, List<EGachaResultKind> resultKindList,
                               Ref<GachaInfo::SellInfo> price, Ref<GachaInfo::Data> info);
    List<Ref<ShopGachaLot::LotResult>> GetDecomposeList() const override;

    // The next sell of the same group that can still be drawn, by SELLID; the one just bought when there is none.
    static Ref<GachaInfo::SellInfo> NextPrice(const GachaInfo::Data& info, const Ref<GachaInfo::SellInfo>& bought);

    Ref<GachaInfo::SellInfo> PriceInfo() const { return m_sPriceInfo; }
    bool IsRetry() const { return m_bRetry; }

    void OnAllMaterial();
    void OnAllEquip();
    void Once();
    void OnDetail(Handle<GachaDirMultiItem> target);

    void OnWake() override;

private:
    void SetParameter(Ref<ShopGachaLotResponse> data, Ref<GachaInfo::SellInfo> price, Ref<GachaInfo::Data> info);
    void SetUpSlots(const List<EGachaResultKind>& kind);
    void OpenBenefits();
    void UpdatePrice();
    Routine WaitingReceiveItem();
    Routine ReceiveConfirm();
    // The slots that show a result of this draw.
    int ShownSlots() const;

    Handle<GachaDirSingle> m_sSingleDir;
    List<Handle<GachaDirMultiItem>> m_asItem;
    SpawnPrefabData m_sSkillWindow;
    Handle<GachaMaterialList> m_sMaterialListWindow;
    Ref<GachaInfo::Data> m_sInfo;
    Ref<GachaInfo::SellInfo> m_sPriceInfo;
    Ref<ShopGachaLotResponse> m_sResult;
    bool m_bRetry = false;
    bool m_bExit = false;
    bool m_bConfirming = false;
};
