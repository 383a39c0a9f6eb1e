// GachaDirManager: the presentation of a draw, in its own scene. It shows the results one after the other, then the
// receipt, where the player chooses which results to break down into materials, and sends that receipt.
#pragma once

#include "engine/scene/routine.h"
#include "game/messages/home/gacha.h"
#include "game/messages/home/gacha_lot.h"
#include "game/ui/widgets/ui_list_view_base.h"

class ItemBar;
class Label;
class Toggle;

class GachaReceiptItem : public Component {
public:
    void Init(Ref<ShopGachaLot::LotResult> result);
    Ref<ShopGachaLot::LotResult> Result() const { return m_sResult; }
    bool IsDisassemble() const;

private:
    void OnTapItem(Handle<ItemBar> bar);

    Handle<SceneObject> m_goBarSlot;
    Handle<Toggle> m_sDisassemble;
    Handle<ItemBar> m_sItemBar;
    Ref<ShopGachaLot::LotResult> m_sResult;
};

class GachaReceiptList : public UIListViewBase<GachaReceiptItem> {};

class GachaDirManager : public Component {
public:
    static constexpr const char* kScene = "Dir_Gacha";

    // `df` is 0 and `sell` and `data` empty when a draw that the home entry handed back is settled.
    Routine Play(int df, Ref<ShopGachaLotResponse> result, Ref<GachaInfo::SellInfo> sell, Ref<GachaInfo::Data> data,
                 bool isAfterDirection);
    Ref<ShopGachaDisassembleResponse> DisassembleResponse() const { return m_sDisassembleResponse; }

    void OnNext() { m_bNext = true; }
    void OnSkip() { m_bSkip = true; }
    void OnReceive();

private:
    void ShowResult(const ShopGachaLot::LotResult& result, int index, int count);
    void OnDisassemble(Ref<ShopGachaDisassembleResponse> res);

    Handle<SceneObject> m_goResultRoot;
    Handle<SceneObject> m_goResultSlot;
    Handle<ItemBar> m_sResultBar;
    Handle<Label> m_sResultName;
    Handle<Label> m_sResultRank;
    Handle<Label> m_sResultCount;
    Handle<SceneObject> m_goReceiptRoot;
    Handle<GachaReceiptList> m_sReceipt;

    int m_iDF = 0;
    Ref<ShopGachaLotResponse> m_sResult;
    Ref<ShopGachaDisassembleResponse> m_sDisassembleResponse;
    bool m_bNext = false;
    bool m_bSkip = false;
    bool m_bReceiving = false;
    bool m_bDone = false;
};
