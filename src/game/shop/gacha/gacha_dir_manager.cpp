/*
 * Runs a draw from opening to receipt as one chain of routines. Play stages the result, waits for
 * the panel to finish, then passes the panel's choice of items to Decompose, which sends the
 * receipt. A further draw goes through Retry, which buys, downloads what the results need and
 * starts Play again inside the first one. Replies arrive through callbacks that clear m_bSending,
 * on which the routines wait, and raise m_bExit on an error.
 */
#include "game/shop/gacha/gacha_dir_manager.h"

#include "engine/scene/component_type.h"
#include "game/assets/asset_downloader.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/api/network_manager.h"
#include "game/shop/gacha/gacha_dir_multi.h"
#include "game/shop/gacha/gacha_dir_parts.h"
#include "game/shop/gacha/gacha_dir_single.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/loading_manager.h"

COMPONENT(GachaDirManager, Component, FIELDS(m_s3DAnim, m_goSingle, m_goMulti))

std::string GachaDirManager::ReceiptMessage(const List<Ref<ShopGachaLot::LotResult>>& lot, int decomposed) {
    // Only non-null results that are not characters are counted. With 8 of them, breaking down 8
    // gives the text for materials alone, and 7 the text for materials and equipment. The
    // character prefix is added first and the candy prefix after it, so candy is read first when
    // both apply.
    const int items = lot.FindAll([](const auto& result) { return result && !result->IsChara(); }).Count();
    std::string text = decomposed == items ? "材料を受け取りました。" : "材料と装備を受け取りました。";
    if (lot.Exists([](const auto& result) { return result && result->IsChara() && !result->IsLimitbreak(); }))
        text = "キャラと" + text;
    if (lot.Exists([](const auto& result) { return result && result->IsLimitbreak(); })) text = "キャンディと" + text;
    return text;
}

Routine GachaDirManager::Play(int df, Ref<ShopGachaLotResponse> data, Ref<GachaInfo::SellInfo> price,
                              Ref<GachaInfo::Data> info, bool isAfterDirection) {
    Sound_Manager& sound = *Sound_Manager::GetInst();
    // Track and position are read before the gacha music replaces them. They are locals, so a Play
    // nested through Retry restores what it found and the outermost one restores the player's
    // music last.
    const eMusicID music = sound.GetPlayMusicID();
    const float musicTime = sound.GetNowMusicTime();
    sound.PlayMusic(eMusicID::Town_Archaeologist, true);

    m_bExit = false;
    m_iProductID = df;
    m_sPrice = std::move(price);
    m_sResponse = std::move(data);
    // An empty draw replaces a missing one, so LOT can be read without a check; with no results
    // the multi panel is used.
    m_sResult = m_sResponse->API ? m_sResponse->API : MakeRef<ShopGachaLot>();
    m_sInfo = std::move(info);
    m_bOnlyDecompose = isAfterDirection;
    // A draw again reuses these panels, and the previous run leaves its panel active.
    m_goMulti->Object()->SetActive(false);
    m_goSingle->Object()->SetActive(false);

    const List<Ref<ShopGachaLot::LotResult>> lot = m_sResult->LOT;
    const List<EGachaResultKind> kinds = GachaDirUtil::GetResultKindList(lot, !m_bOnlyDecompose);
    Object()->SetActive(true);
    // A routine runs only on an active object: each panel is shown before it is played.
    if (!m_bOnlyDecompose) {
        m_s3DAnim->Object()->SetActive(true);
        co_await m_s3DAnim->StartRoutine(m_s3DAnim->Play(m_sResult, kinds));
    }

    if (lot.Count() == 1) {
        m_goSingle->Object()->SetActive(true);
        if (m_bOnlyDecompose)
            co_await m_goSingle->StartRoutine(m_goSingle->PlayAfterDirection(m_sResponse, lot[0], kinds[0]));
        else
            co_await m_goSingle->StartRoutine(m_goSingle->Play(m_sResponse, lot[0], kinds[0]));
        co_await StartRoutine(Decompose(m_goSingle->GetDecomposeList()));
    } else {
        m_goMulti->Object()->SetActive(true);
        if (m_bOnlyDecompose)
            co_await m_goMulti->StartRoutine(m_goMulti->PlayAfterDirection(m_sResponse, kinds, m_sPrice, m_sInfo));
        else
            co_await m_goMulti->StartRoutine(m_goMulti->Play(m_sResponse, kinds, m_sPrice, m_sInfo));
        co_await StartRoutine(Decompose(m_goMulti->GetDecomposeList()));
        // The multi panel may have moved on to another price of the group; Retry buys with that
        // one.
        m_sPrice = m_goMulti->PriceInfo();
        // A draw again waits for its receipt: after a receipt that failed the player is not charged again.
        if (m_goMulti->IsRetry() && !m_bExit) co_await StartRoutine(Retry());
    }

    List<int> characters = List<int>::Empty();
    // After a Retry m_sResult is the newest draw. A character drawn twice is listed once.
    for (const Ref<ShopGachaLot::LotResult>& result : m_sResult->LOT)
        if (result && result->IsChara() && !characters.Contains(result->DF)) characters.Add(result->DF);
    if (!characters.empty()) sound.LoadSystemVoice(characters);
    sound.StopSoundAll();
    sound.PlayMusic(music, true, musicTime);
}

Routine GachaDirManager::Decompose(List<Ref<ShopGachaLot::LotResult>> decomposeList) {
    // The tutorial sends no receipt and shows no dialog.
    if (TutorialManager::Instance()->IsExec()) co_return;
    List<Ref<GachaLotInfo>> request = List<Ref<GachaLotInfo>>::Empty();
    for (const Ref<ShopGachaLot::LotResult>& result : decomposeList)
        request.Add(MakeRef(GachaLotInfo{result->NO, result->ID}));
    const std::string message = ReceiptMessage(m_sResult->LOT, decomposeList.Count());

    // Sent also when nothing is broken down: it is the receipt of the draw as a whole.
    m_bSending = true;
    // The flag is raised before the request, so a reply that came within the call would still end
    // the wait.
    NetworkManager::GachaDisassemble(m_iProductID, request, {this, &GachaDirManager::OnDecompose});
    co_await WaitUntil{[this] { return !m_bSending; }};
    // A failed receipt ends here without a dialog and leaves sGachaLotResult in place; m_bExit
    // also keeps Play from calling Retry.
    if (m_bExit) co_return;

    if (!decomposeList.empty()) {
        m_bDialogOpen = true;
        DialogCommon::CreateOKDialog(message, {this, [this](EButtonKind) { m_bDialogOpen = false; }});
    }
    if (m_bOnlyDecompose) GameStateManager::Instance()->sGachaLotResult = nullptr;
    // Passes at once when no dialog was opened.
    co_await WaitUntil{[this] { return !m_bDialogOpen; }};
}

Routine GachaDirManager::Retry() {
    m_bSending = true;
    NetworkManager::GachaLot(m_iProductID, m_sPrice->SELLID, {this, &GachaDirManager::OnGachaLot});
    co_await WaitUntil{[this] { return !m_bSending; }};
    if (m_bExit) co_return;

    Sound_Manager::GetInst()->PlaySound(eSoundID::menu_009);
    LoadingManager::Enable(kFade);
    // The screen is black before the downloads start, so the old board is not seen while the
    // player waits for them.
    co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};

    List<Ref<VersionData>> downloads = List<Ref<VersionData>>::Empty();
    for (const Ref<ShopGachaLot::LotResult>& result : m_sResult->LOT)
        if (result)
            downloads.AddRange(result->IsChara() ? GameUtil::GetDownloadCharaAssetList(result->DF)
                                                 : GameUtil::GetDownloadItemAssetList(result->DF));
    if (!downloads.empty()) {
        const Handle<AssetDownloader> downloader = Object()->Add<AssetDownloader>();
        downloader->Execute(downloads, AssetDownloader::kConcurrency);
        // The wait also ends if the downloader component itself has gone.
        co_await WaitUntil{[downloader] { return !downloader || downloader->IsEnd(); }};
        if (downloader) Destroy(downloader);
    }
    LoadingManager::Disable(kFade);
    m_sPrice->AddLottery();
    // Passing false stages the new draw in full, even if the outer Play only settled one.
    co_await StartRoutine(Play(m_iProductID, m_sResponse, m_sPrice, m_sInfo, false));
}

void GachaDirManager::OnGachaLot(Ref<ShopGachaLotResponse> res) {
    // Cleared on errors too, or the waiting routine would never go on. On an error the previous
    // response and result stay.
    m_bSending = false;
    if (res->ERR != 0) {
        m_bExit = true;
        return;
    }
    m_sResponse = res;
    m_sResult = res->API ? res->API : MakeRef<ShopGachaLot>();
}

void GachaDirManager::OnDecompose(Ref<ShopGachaDisassembleResponse> res) {
    // As in OnGachaLot, the wait is released before the error is looked at, and m_bExit tells
    // Decompose which way it went.
    m_bSending = false;
    if (res->ERR != 0) {
        m_bExit = true;
        return;
    }
    m_asDecomposeResult = res->API;
    m_sDisassembleResoponse = res;
}
