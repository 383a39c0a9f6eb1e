// The gacha menu's list of gachas, the detail of the selected one, and its price buttons: one for the sell that each
// group offers now.
#pragma once

#include <map>

#include "engine/scene/routine.h"
#include "game/hud/game_ui_status.h"
#include "game/messages/home/gacha.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class Button;
class Label;
class Picture;
class ShopGachaCoordinateList;
class ShopGachaEquipInfo;
class ShopModel;
class Sprite;
class UIPageGrid;
class UITweenReset;

class ShopGachaListItem : public Component {
public:
    void Init(Ref<GachaInfo::Data> info);
    void Select(bool select, bool immidiate);
    Ref<GachaInfo::Data> Info() const { return m_sInfo; }

private:
    Handle<Label> m_sName;
    Handle<SceneObject> m_goEvent;
    Handle<SceneObject> m_goSelectMark;
    Ref<GachaInfo::Data> m_sInfo;
};

class ShopGachaPriceItem : public Component {
public:
    // The tag of a limited sell; empty for none.
    static std::string LimitText(const GachaInfo::SellInfo& sell, int step);

    void Init(Ref<GachaInfo::SellInfo> sell, int step);
    bool IsTicket() const;
    void SetLimitText(int step);

    int Step() const { return m_iStep; }
    int Count() const { return m_sSellInfo->LOTCNT; }
    int Price() const { return m_sSellInfo->WTHCNT; }
    int WealthKind() const { return m_sSellInfo->WTHDF; }
    bool IsCompensation() const { return m_sSellInfo->PAYONLY > 0; }
    int SellId() const { return m_sSellInfo->SELLID; }
    Ref<GachaInfo::SellInfo> Info() const { return m_sSellInfo; }

    void OnUpdate() override;

private:
    Handle<Label> m_sCount;
    Handle<SceneObject> m_goWealthRoot;
    Handle<Label> m_sPrice;
    Handle<SceneObject> m_goTicketRoot;
    Handle<Label> m_sTikectPrice;
    Handle<Label> m_sTikectNum;
    Handle<SceneObject> m_goLimitWindow;
    Handle<Sprite> m_sLimitWinBase;
    Handle<Label> m_sLimit;
    List<Handle<Picture>> m_atxPriceIcon;
    Handle<SceneObject> m_goCompensationMark;
    Handle<Button> m_sButton;
    Ref<GachaInfo::SellInfo> m_sSellInfo;
    int m_iStep = 1;
};

class ShopGachaPriceList : public UIListViewBase<ShopGachaPriceItem> {
public:
    // The sell that each group offers, with its step: the first still available by SELLID.
    struct Offer {
        Ref<GachaInfo::SellInfo> sell;
        int step = 1;
    };
    static List<Offer> Offers(const List<Ref<GachaInfo::SellInfo>>& sells);

    void Init(const List<Ref<GachaInfo::SellInfo>>& sells);
    void Create(Ref<GachaInfo::SellInfo> sell, int step);
};

// The selected gacha's pages: its banner, then each featured coordinate, item and character on the stand, turning
// every 18 seconds or at a tap or swipe; below them its prices.
class ShopGachaDetail : public Component {
public:
    enum class EKind { eBANNER, eCOODINATE, eITEM, eCHARA };
    static constexpr float kPageSeconds = 18;
    static constexpr const char* kBannerFolder = "Banner/02_Gacha/";

    struct PageInfo {
        EKind kind = EKind::eBANNER;
        std::string banner;
        Ref<ShopGachaShow::Coordinate> coordinate;
        Ref<ShopGachaShow::Item> item;
        Ref<ShopGachaShow::Chara> chara;
    };

    void Init();
    void Init(Ref<GachaInfo::Data> info, Ref<ShopGachaShow> detail);
    // The label of a gacha's end, or empty once it is over.
    static std::string EndText(std::string_view end);
    void Bringin();
    void Dismiss();
    bool IsAnimationEnd() const;
    void UpdatePrice();
    void OnNext(bool next);
    void InitNextInfo();
    void UpdatePage();
    void UpdatePage(const Ref<ShopGachaShow::Chara>& chara);
    void UpdatePage(const Ref<ShopGachaShow::Coordinate>& coordinate);
    void UpdatePage(const Ref<ShopGachaShow::Item>& item);
    void InitLineup(EKind kind);

    int Page() const { return m_iPage; }
    const List<PageInfo>& Pages() const { return m_pageList; }

    void OnUpdate() override;

private:
    Handle<Label> m_sName;
    Handle<Label> m_sPeriod;
    Handle<Picture> m_txBannerL;
    Handle<ShopModel> m_sModel;
    Handle<ShopGachaPriceList> m_sPrice;
    Handle<ShopGachaCoordinateList> m_sCoordinate;
    Handle<ShopGachaEquipInfo> m_sEquipInfo;
    Handle<UIPageGrid> m_sPage;
    Handle<SceneObject> m_sNextPageCollider;
    Handle<Picture> m_txCharaAllTexture;
    Handle<UITweenReset> m_sChangeAnim;
    Handle<SceneObject> m_goBannerRoot;
    Handle<SceneObject> m_goCharaRoot;
    Handle<SceneObject> m_goPickupRoot;
    List<Handle<SceneObject>> m_agoInfoObject;
    Handle<AnimationController> m_sAnim;
    float m_fWaitTime = 0;
    Ref<GachaInfo::Data> m_sInfo;
    Ref<ShopGachaShow> m_sDetail;
    List<PageInfo> m_pageList = List<PageInfo>::Empty();
    int m_iPage = -1;
    bool m_bNextDir = true;
};

// The player's gems, the paid and the free part apart, counting towards what is held.
class ShopGachaCallNum : public Game_UI_Status_Base {
public:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Measure();

    Handle<Label> m_sFree;
    Handle<Label> m_sCompensation;
    int m_iFree = 0;
    int m_iDispFree = 0;
    int m_iCompensation = 0;
    int m_iDispCompensation = 0;
};

class ShopGachaList : public UIListViewBase<ShopGachaListItem> {
public:
    void Init(Ref<GachaInfoList> info);
    void OnSelect(Handle<ShopGachaListItem> target);
    void UpdateDetail();
    void UpdatePrice();
    Handle<ShopGachaListItem> SelectItem() const { return m_sCenterObj; }

    // A detail that came while the menu was hidden, as a lesson's canned one can, shows once the menu is brought in.
    void OnEnable() override;
    void OnDisable() override {
        m_sCenterObj = nullptr;
        m_vShowList.clear();
    }

    // Before the gacha's lesson is done a gacha's detail is canned, and comes as the list does (ShopMenuGacha).
    static Routine TutorialWait(int df, Callback<Ref<ShopGachaShowResponse>> onReply);

private:
    void ReceiveDetailInfo(int df, Ref<ShopGachaShowResponse> res);
    Routine DispDetail();

    Handle<ShopGachaDetail> m_sDetail;
    Ref<GachaInfoList> m_sInfo;
    std::map<int, Ref<ShopGachaShow>> m_vShowList;
    Handle<ShopGachaListItem> m_sCenterObj;
};
