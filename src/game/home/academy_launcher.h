// AcademyLauncher: the home's main menu, with the player's name, the banners and the badges. It decides when each
// screen may open, which server action comes first, and what is refreshed when the screen closes.
#pragma once

#include "game/audiofx/sound_ids.h"
#include "game/hud/launcher_base.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class HomeBannerManager;
class Picture;
struct HomeEnter;
struct HuntStatus;
struct InventoryList;
struct ResponseDataCommon;

class AcademyLauncher : public LauncherBase {
public:
    void Init(const Ref<ResponseDataCommon>& common, const Ref<HomeEnter>& res, const Ref<HuntStatus>& hunt);

    // The whole launcher, open or closed, comes and goes with these.
    void Bringin();
    void Dismiss();
    void DismissEnd() { Object()->SetActive(false); }

    // The open menu has music of its own, except in a tutorial.
    void Open() override;
    void Close() override;
    void ForceAllClose() override;

    // The buttons.
    void OnInventory();
    void OnContainer();
    void OnComposite();
    void OnAlchemy();
    void OnPartyMenu();
    void OnEventQuest();
    void OnOpenShop();
    void OnOpenGacha();
    void OnProduct() override;
    void OnOpenPresent();
    void OnOpenNews();
    void OnRanking();
    void OnTreasure();
    void OnOtherMenu();
    void OnGotoField();
    void OnFloorChange();

    void OnFairyPick(Callback<Ref<InventoryList>> onClose);
    // Presents a draw again that the player has not settled.
    void RestartGachaDirection();

    // Screens call these as they close.
    void OnCloseQuest(bool update, int presentNum, bool gotoShop) override;
    void OnCloseParty();
    void OnCharaEditExit(bool update);

    void UpdateQuestBadge() override;
    void UpdatePresentBadge() override;
    void UpdateTreasureBadge(const Ref<HuntStatus>& stat);

protected:
    void OnDestroy() override;

private:
    // Destroys the large screens other than the one about to open.
    void ReleaseMenu(const SpawnPrefabData& current);
    void OpenGacha(bool restart);
    void OnCloseShop();
    void OnClosePresent(int presentNum);
    void OnCloseTreasure(Ref<HuntStatus> stat);
    void ShowLevel(int level);
    void ShowFace();
    // Leaves for the field unless the server refuses or the player carries too much.
    Routine API_GateInfo();

    SpawnPrefabData m_sShop;
    SpawnPrefabData m_sPresent;
    SpawnPrefabData m_sCharaEdit;
    SpawnPrefabData m_sOtherMenu;
    SpawnPrefabData m_sFairyPick;
    SpawnPrefabData m_sRanking;
    SpawnPrefabData m_sTreasure;
    SpawnPrefabData m_sContainer;

    Handle<Label> m_sPlayerName;
    Handle<Label> m_sPlayerLevel;
    Handle<Picture> m_txPlayerFace;
    Handle<AnimationController> m_sAnimInOut;
    Handle<SceneObject> m_goMoveUIRoot;
    Handle<HomeBannerManager> m_sBanner;
    Handle<Label> m_sPresentNum;
    Handle<SceneObject> m_goEventQuest;
    Handle<SceneObject> m_goGachaBadge;
    Handle<Label> m_sTreasureCompleteNum;
    Handle<SceneObject> m_goTreasureComplete;

    RoutineHandle m_cAPI;
    // What played before the menu opened.
    eMusicID m_ePrevBGMKind = eMusicID::None;
    float m_fPrevBGMTime = 0;
    // The quest board sent the player to the shop, and is opened again afterwards.
    bool m_bGotoShop = false;
};
