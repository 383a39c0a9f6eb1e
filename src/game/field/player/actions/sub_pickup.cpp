#include "game/field/player/actions/sub_pickup.h"

#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_get_item_effect.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"

Handle<Game_Item_PickUp_Base> Game_Chara_MA_Player::SubPickup::Pickup() const {
    return m_scrGimmick ? m_scrGimmick->Object()->Get<Game_Item_PickUp_Base>() : nullptr;
}

void Game_Chara_MA_Player::SubPickup::Update() {
    SubBase::Update();
    const Handle<Game_Item_PickUp_Base> item = Pickup();
    if (!m_scrPlayer) return;
    if (!item && m_eSubStep < eSubStep::Last) m_eSubStep = eSubStep::Last;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    switch (m_eSubStep) {
        case eSubStep::MakeSure_Init:
            m_iSpotNo = item->GetItemSpotNo();
            m_eSubStep = eSubStep::API_Init;
            break;
        case eSubStep::MakeSure_Wait: m_eSubStep = eSubStep::API_Init; break;
        case eSubStep::API_Init:
            if (m_iSpotNo < 1) {
                player.m_isEndAPI = true;
            } else {
                player.m_isEndAPI = false;
                player.m_isErrorAPI = false;
                const Ref<bool> alive = m_alive;
                const Handle<Game_Chara_MA_Player> owner = m_scrPlayer;
                SubPickup* self = this;
                NetworkManager::SpotPick(m_iSpotNo, 0, {owner.Get(), [alive, self](Ref<APISpotPickResponse> res) {
                                                            if (*alive) self->OnAPI_FieldPick(res);
                                                        }});
            }
            m_eSubStep = eSubStep::API_Wait;
            break;
        case eSubStep::API_Wait:
            if (!player.m_isEndAPI) break;
            m_eSubStep = player.m_isErrorAPI ? eSubStep::Last : eSubStep::Start;
            break;
        case eSubStep::Start:
            item->LoadEffect();
            item->StartCaputure();
            m_eSubStep = eSubStep::First;
            break;
        case eSubStep::First: First(); break;
        case eSubStep::Pick_Wait1:
            if (m_fWaitSec_Now >= 0) break;
            m_fWaitSec_Now = Game_Item_PickUp_Base::GetToolWaitSec(item->GetPickUpToolKind());
            m_eSubStep = eSubStep::Pick_Init;
            break;
        case eSubStep::Pick_Init:
            if (m_fWaitSec_Now >= 0 || !item->IsLoadEffect()) break;
            if (m_iSpotNo > 0 && m_bGotItems) {
                const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
                if (hud && hud->m_gotItemBaloon) hud->m_gotItemBaloon->SetItemList(m_clsItemArray);
                Game_GetItemEffect::Play(item->GetRootPosition());
                item->SetCaptured_PickUp();
                m_fWaitSec_Now = 0.3f;
            }
            m_eSubStep = eSubStep::Pick_Wait2;
            break;
        case eSubStep::Pick_Wait2:
            if (m_fWaitSec_Now >= 0) break;
            m_fWaitSec_Now = 0.6f;
            m_eSubStep = eSubStep::Pick_Wait3;
            break;
        case eSubStep::Pick_Wait3:
            if (m_fWaitSec_Now >= 0) break;
            item->SetCaptured_Last();
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::Rare_Init:
        case eSubStep::Rare_Wait:
        case eSubStep::OverCheck_Init:
        case eSubStep::OverCheck_Wait:
        case eSubStep::DispAcheive_Init:
        case eSubStep::DispAcheive_Wait:
        case eSubStep::Last: m_eSubStep = eSubStep::End; break;
        case eSubStep::End:
            *m_alive = false;
            Finish();
            break;
    }
}

void Game_Chara_MA_Player::SubPickup::First() {
    const Handle<Game_Item_PickUp_Base> item = Pickup();
    m_scrPlayer->SetAnimeTrigger_PickUp(item->GetPickUpToolKind(), 1);
    item->SetCaptured_First();
    m_scrPlayer->SetRotationY(item->GetRootPosition(), false);
    m_fWaitSec_Now = 0.3f;
    m_eSubStep = eSubStep::Pick_Wait1;
}

void Game_Chara_MA_Player::SubPickup::OnAPI_FieldPick(Ref<APISpotPickResponse> res) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    if (m_scrPlayer->m_isErrorAPI) return;
    m_bGotItems = res->INV_ADD && res->INV_ADD->All().Count() > 0;
    if (m_bGotItems) m_clsItemArray = res->INV_ADD->All();
    if (res->API && !res->API->SPT_UP.IsNull()) Game_Spawner_Manager::UpdatePK(res->API->SPT_UP);
}
