#include "game/shop/gacha/gacha_dir_manager.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/lookup.h"
#include "game/items/row/item_bar.h"
#include "game/net/api/network_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(GachaReceiptItem, Component, FIELDS(m_goBarSlot, m_sDisassemble))
COMPONENT(GachaReceiptList, UIListView)
COMPONENT(GachaDirManager, Component,
          FIELDS(m_goResultRoot, m_goResultSlot, m_sResultName, m_sResultRank, m_sResultCount, m_goReceiptRoot,
                 m_sReceipt),
          METHODS(OnNext, OnSkip, OnReceive))

// --- The receipt

void GachaReceiptItem::Init(Ref<ShopGachaLot::LotResult> result) {
    m_sResult = std::move(result);
    if (!m_sItemBar) m_sItemBar = ItemBar::Create(m_goBarSlot);
    m_sItemBar->Init(m_sResult->DF, m_sResult->QTY, m_sResult->TRT);
    m_sDisassemble->SetValue(false, Notify::No);
    m_sDisassemble->Object()->SetActive(!m_sResult->MAT.empty());
    // The picture answers a tap as its check does.
    m_sItemBar->SetEnableSelect(true);
    m_sItemBar->SetEnableClick(true);
    m_sItemBar->InitSelectEvent({this, &GachaReceiptItem::OnTapItem});
}

void GachaReceiptItem::OnTapItem(Handle<ItemBar>) {
    if (m_sDisassemble->Object()->IsActive()) m_sDisassemble->SetValue(!m_sDisassemble->Value());
}

bool GachaReceiptItem::IsDisassemble() const {
    return m_sDisassemble->Object()->IsActive() && m_sDisassemble->Value();
}

// --- The presentation

void GachaDirManager::ShowResult(const ShopGachaLot::LotResult& result, int index, int count) {
    if (!m_sResultBar) m_sResultBar = ItemBar::Create(m_goResultSlot);
    m_sResultBar->Init(result.DF, result.QTY, result.TRT);
    const Ref<MasterItem> row = FindRow(MasterData::Item, result.DF);
    m_sResultName->text = row ? std::string(row->NAME) : "";
    m_sResultRank->text = "品質 " + std::to_string(result.QTY);
    m_sResultCount->text = std::to_string(index + 1) + "/" + std::to_string(count);
    SystemSound::Play(eSoundID::menu_004);
}

Routine GachaDirManager::Play(int df, Ref<ShopGachaLotResponse> result, Ref<GachaInfo::SellInfo>, Ref<GachaInfo::Data>,
                              bool isAfterDirection) {
    m_iDF = df;
    m_sResult = std::move(result);
    m_sDisassembleResponse = nullptr;
    m_bDone = false;
    const List<Ref<ShopGachaLot::LotResult>> results =
        m_sResult->API ? m_sResult->API->LOT : List<Ref<ShopGachaLot::LotResult>>();

    m_goReceiptRoot->SetActive(false);
    m_bSkip = isAfterDirection;
    m_goResultRoot->SetActive(!m_bSkip);
    for (int i = 0; i < results.Count() && !m_bSkip; ++i) {
        ShowResult(*results[i], i, results.Count());
        m_bNext = false;
        co_await WaitUntil{[this] { return m_bNext || m_bSkip; }};
    }
    m_goResultRoot->SetActive(false);

    m_sReceipt->Clear();
    for (const Ref<ShopGachaLot::LotResult>& lot : results)
        if (lot) m_sReceipt->GetObject()->Init(lot);
    m_sReceipt->Reposition();
    m_goReceiptRoot->SetActive(true);
    SystemSound::Play(SystemSound::kOpen);
    co_await WaitUntil{[this] { return m_bDone; }};
}

void GachaDirManager::OnReceive() {
    if (m_bReceiving) return;
    m_bReceiving = true;
    List<Ref<GachaLotInfo>> broken;
    for (int i = 0; i < m_sReceipt->UseCount(); ++i) {
        const Handle<GachaReceiptItem> row = m_sReceipt->Get(i);
        if (row->IsDisassemble()) broken.Add(MakeRef(GachaLotInfo{row->Result()->NO, row->Result()->ID}));
    }
    SystemSound::Play(SystemSound::kDecide);
    NetworkManager::GachaDisassemble(m_iDF, broken, {this, &GachaDirManager::OnDisassemble});
}

void GachaDirManager::OnDisassemble(Ref<ShopGachaDisassembleResponse> res) {
    m_bReceiving = false;
    if (res->ERR != 0) return;
    m_sDisassembleResponse = res;
    m_bDone = true;
}
