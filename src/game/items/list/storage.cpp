/*
 * Buying room runs through three steps joined by callbacks: OfferExpansion fetches the terms,
 * Confirm shows them with the price, and Expand orders the purchase and writes the new capacity
 * into the player's inventory. A reply without usable terms ends the chain silently.
 */
#include "game/items/list/storage.h"

#include "engine/base/format.h"
#include "game/core/state/game_state_manager.h"
#include "game/messages/party/strage_expand_info.h"
#include "game/net/api/network_manager.h"
#include "game/quests/guide_manager.h"
#include "game/shop/dialog_buy_confrim.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

namespace Storage {
namespace {

// Init runs on each access, so that no caller here reads the inventory before it.
Ref<InventoryList> Inventory() {
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    inventory->Init();
    return inventory;
}

// API and ENL are tested besides ERR, since the callers go on to dereference both.
bool HasTerms(const ResponseData<StrageExpandInfo>& reply) {
    return reply.ERR == 0 && reply.API && reply.API->ENL;
}

// What was paid for is booked even if the screen has gone meanwhile.
void Expand(EBoxKind box, Callback<int> onExpanded) {
    const auto onReply = [box, onExpanded](Ref<InventoryEnlargeResponse> res) {
        if (!HasTerms(*res)) return;
        const int capacity = res->API->ENL->NOW;
        // Booked before onExpanded runs, so that a callback which reads Capacity finds the new
        // value.
        Capacity(box)->SZ = capacity;
        onExpanded(capacity);
        GuideManager::Instance()->Init(Name(box) + "の収納上限が拡張されました。", eSoundID::system_011);
    };
    NetworkManager::ExpandStrage(box == EBoxKind::eRUCK, Unowned(onReply));
}

void Confirm(EBoxKind box, const StrageExpandInfo::Info& terms, Callback<int> onExpanded) {
    // At the limit no purchase is offered. Below it, a CNT of 3 with a MAX of 10 is shown as 7
    // more.
    if (terms.CNT >= terms.MAX) {
        DialogCommon::CreateDialog("これ以上の拡張は行えません。", nullptr);
        return;
    }
    const auto onAnswer = [box, onExpanded](EButtonKind answer) {
        if (answer == EButtonKind::eDECIDE) Expand(box, onExpanded);
    };
    DialogBuyConfrim::Create(Format::Composite("収納上限を拡張しますか？\r\n(あと{0}回可能です)\r\n\r\n{1}　⇒　{2}",
                                               terms.MAX - terms.CNT, terms.NOW, terms.NEXT),
                             EWealthKind::eCALL, terms.PRC, Unowned(onAnswer), false);
}

}  // namespace

std::string Name(EBoxKind box) {
    return box == EBoxKind::eRUCK ? "リュック" : "コンテナ";
}

const InventoryList::Items& Items(EBoxKind box) {
    return box == EBoxKind::eRUCK ? Inventory()->RCK : Inventory()->CON;
}

Ref<InventoryList::Have> Capacity(EBoxKind box) {
    return box == EBoxKind::eRUCK ? Inventory()->INFO->RCK : Inventory()->INFO->CON;
}

void OfferExpansion(EBoxKind box, Callback<int> onExpanded) {
    const auto onReply = [box, onExpanded](Ref<StrageShowResponse> res) {
        // Without a callback nothing is offered, so Expand can call it untested.
        if (HasTerms(*res) && onExpanded) Confirm(box, *res->API->ENL, onExpanded);
    };
    NetworkManager::ExpandStrageStatus(box == EBoxKind::eRUCK, Unowned(onReply));
    SystemSound::Play(SystemSound::kPress);
}

}  // namespace Storage
