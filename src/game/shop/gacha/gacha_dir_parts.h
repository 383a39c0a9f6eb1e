// The small parts of a draw's presentation: the base of its panels, the button bar that every panel shares, the
// opening with one gem for each result, and the relay of a certain animation's event.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/home/gacha.h"
#include "game/messages/home/gacha_lot.h"
#include "game/shop/gacha/gacha_dir_util.h"

class ClipPlayer;
class ItemDetailWindow;
class Label;
class Picture;
class Toggle;
class ToggledObjects;

class GachaDirButton : public Component {
public:
    void Init(bool enableSkip);
    // Skipping is offered once the gacha's tutorial is done.
    void InitDirection(bool reset);
    void InitSingle(const ShopGachaLot::LotResult& data, bool okButton);
    void InitMulti(const Ref<GachaInfo::Data>& info, const Ref<GachaInfo::SellInfo>& price, bool restart);
    // A result that cannot be broken down offers no switch.
    void SetEnableDecompose(bool enable);
    void OnSkip() { m_bIsSkip = true; }
    bool IsSkip() const { return m_bIsSkip; }
    // What the draw-again button reads for `price` of `info`: its step in the group, or once more for the last.
    static std::string RetryComment(const GachaInfo::Data& info, const GachaInfo::SellInfo& price);

private:
    Handle<SceneObject> m_goSkipButton;
    Handle<SceneObject> m_goMultiReceiveButton;
    Handle<SceneObject> m_goSingleReceiveButton;
    Handle<SceneObject> m_goCharaGetButton;
    Handle<SceneObject> m_goOKButton;
    Handle<SceneObject> m_goRetryButton;
    Handle<Label> m_sWealthNum;
    List<Handle<Picture>> m_atxWealthIcon;
    Handle<Label> m_sPrice;
    Handle<Label> m_sRetryComment;
    Handle<Toggle> m_sSwitchDecomposeButton;
    Handle<ToggledObjects> m_sSwitchDecomposeToggle;
    Handle<SceneObject> m_sWarning;
    bool m_bIsSkip = false;
};

class GachaDirBase : public Component {
public:
    // Bound to the buttons that end the panel.
    virtual void OnNext();
    // The results that the player chose to break down.
    virtual List<Ref<ShopGachaLot::LotResult>> GetDecomposeList() const;

protected:
    // The panel's benefits for the draw: for each benefit of the draw, the presents that it names, in order.
    static List<Ref<PresentInfo>> BenefitPresents(const ShopGachaLotResponse& data);

    Handle<ClipPlayer> m_sAnim;
    Handle<GachaDirButton> m_sButton;
    Handle<SceneObject> m_trDetailRoot;
    bool m_bNext = false;
    Handle<ItemDetailWindow> m_sDetailWindow;
};

class GachaDirGem : public Component {
public:
    void Init(EGachaResultKind kind);

private:
    List<Handle<SceneObject>> m_agoModel;
};

class GachaDir3D : public GachaDirBase {
public:
    static constexpr int kLayer = 11;

    Routine Play(Ref<ShopGachaLot> data, List<EGachaResultKind> kind);

    void OnEnable() override;

private:
    List<Handle<SceneObject>> m_ago3DObject;
    List<Handle<GachaDirGem>> m_asGemList;
    List<Handle<SceneObject>> m_agoRingList;
    Handle<SceneObject> m_goRareParticle;
};

// Sits on a certain animation's object; the animation's event asks every component of the target to show its
// true rarity.
class GachaDirCertainAnim : public Component {
public:
    void OnEvent();

private:
    Handle<SceneObject> m_goTarget;
};
