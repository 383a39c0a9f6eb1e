// GachaDirSingle: one drawn result, staged on a card. An item shows its picture, trait, skills, stats and what it
// breaks down into, with a switch that breaks it down on receipt; a new character shows its picture and introduces
// itself; one that was owned already shows the candies that came instead. A certain kind first plays its certain
// animation, after which the swirl shows the true rarity.
#pragma once

#include "game/shop/gacha/gacha_dir_parts.h"

class EquipParamList;
class EquipSkillList;
class GachaModel;
class ItemBar;
class SkillMark;
class Sprite;

class GachaDirSingle : public GachaDirBase {
public:
    struct CommonInfo {
        Handle<Sprite> sCategoryIcon;
        Handle<Picture> txCharaFaceIcon;
        Handle<Label> sName;
        Handle<SceneObject> goRarityMarkRoot;
        List<Handle<SceneObject>> agoRarityMark;
        Handle<SceneObject> goNewMark;
        FIELDS(sCategoryIcon, txCharaFaceIcon, sName, goRarityMarkRoot, agoRarityMark, goNewMark)

        void Init(const ShopGachaLot::LotResult& result);
    };
    struct ItemInfo {
        Handle<SceneObject> goRoot;
        Handle<SceneObject> goRoot2;
        Handle<Picture> txIcon;
        Handle<SceneObject> sItemBarGrid;
        List<Handle<ItemBar>> vItemBarList;
        Handle<SceneObject> goSkillRoot;
        Handle<SkillMark> sSkillMark;
        Handle<EquipSkillList> sSkillList;
        Handle<EquipParamList> sParamList;
        FIELDS(goRoot, goRoot2, txIcon, sItemBarGrid, goSkillRoot, sSkillMark, sSkillList, sParamList)
    };
    struct CharaInfo {
        Handle<SceneObject> goInfoRoot;
        Handle<Picture> txCharaAll;
        Handle<SceneObject> go3DRoot;
        Handle<SceneObject> trModelRoot;
        Handle<SceneObject> goModelPrefab;
        Handle<GachaModel> sModel;
        Handle<SceneObject> goLimitbreakItemRoot;
        Handle<Picture> txLimitbreakItem;
        Handle<Label> sLimitbreakNum;
        FIELDS(goInfoRoot, txCharaAll, go3DRoot, trModelRoot, goModelPrefab, goLimitbreakItemRoot, txLimitbreakItem,
               sLimitbreakNum)
    };

    static constexpr const char* kEntrance = "DirGacha_Result_Once_In";
    static constexpr const char* kEntranceRare = "DirGacha_Result_Once_In_Lv3";
    // A new character's model waits out of sight until it has loaded, then stands on this layer.
    static constexpr Vec3 kParking{9999, 0, 0};
    static constexpr int kModelLayer = 27;

    Routine Play(Ref<ShopGachaLotResponse> data, Ref<ShopGachaLot::LotResult> result, EGachaResultKind kind);
    Routine PlayAfterDirection(Ref<ShopGachaLotResponse> data, Ref<ShopGachaLot::LotResult> result,
                               EGachaResultKind kind);
    Routine PlayDirection(Ref<ShopGachaLotResponse> data, Ref<ShopGachaLot::LotResult> result, EGachaResultKind kind);

    void Init(Ref<ShopGachaLotResponse> data, Ref<ShopGachaLot::LotResult> result, EGachaResultKind kind,
              bool certainDisable);
    List<Ref<ShopGachaLot::LotResult>> GetDecomposeList() const override;

    void OnSwitchMaterial();
    void OnCertainty();
    void PlayUzuSound();
    void OnDetail(Handle<ItemBar> target);

    bool IsDecompose() const { return m_bDecompose; }
    bool IsInitAnimEnd() const;
    const std::string& DebugStep() const { return m_sDebugLog; }

    Handle<GachaModel> Model() const { return m_sChara.sModel; }

    void OnWake() override;
    void OnDisable() override;

private:
    void ReleaseModel();
    Routine Play(float animationStartPoint);
    void InitItem();
    void InitChara();
    void InitMaterials();

    CommonInfo m_sCommon;
    ItemInfo m_sItem;
    CharaInfo m_sChara;
    List<Handle<SceneObject>> m_agoRareEffect;
    List<Handle<SceneObject>> m_agoRareEffect2;
    List<Handle<SceneObject>> m_agoRareEffectUzu;
    Handle<ClipPlayer> m_sCertainAnim;
    bool m_bCertain = false;
    int m_iUzuKind = 0;
    Ref<ShopGachaLotResponse> m_sResult;
    Ref<ShopGachaLot::LotResult> m_sData;
    bool m_bDecompose = false;
    bool m_bDirectionOnly = false;
    bool m_bRare = false;
    List<Handle<SceneObject>> m_vgoDefaultDisableObj;
    List<Handle<SceneObject>> m_vgoDefaultEnableObj;
    std::string m_sDebugLog;
};
