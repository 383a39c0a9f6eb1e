// Leaving a page of the party menu in the field brings the room's record of the party up to date with what its pages
// changed.
#include <gmock/gmock.h>

#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/field/game_manager.h"
#include "game/hud/area_name_text.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/equipment.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"
#include "game/net/schema/stats.h"
#include "support/road_fixture.h"

namespace {

class PartyRoomSync : public RoadTest {
protected:
    void EnterTheFieldWithTheParty() {
        EnterLakeside();
        Game().WaitUntil(
            [] {
                return PhotonView_MultiPlay::CurrentCharaData() &&
                       PhotonView_MultiPlay::CurrentCharaData()->MemberList.Count() > 0;
            },
            "the party in the field");
    }
};

TEST_F(PartyRoomSync, AChangedWeaponEmptiesItsGaugeAndTheNewEquipmentSetsTheMaximumHp) {
    EnterTheFieldWithTheParty();
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const Ref<PartyMember> member = party->GetMember(party->FRM[0]->DF);
    ASSERT_TRUE(member && member->EQU && member->EQU->WR != 0) << "the first member carries a weapon";
    const Ref<MultiPlay_CharaMemberData> record =
        PhotonView_MultiPlay::CurrentCharaData()->GetCharaMemberDataFromDF(member->DF);
    ASSERT_TRUE(record);
    record->SetSP0(60);
    record->SetSP1(40);
    record->SetHP(record->HPMax());

    // The place's name, shown again as the menu opens, does not stay over the party menu.
    const Handle<AreaNameText> banner = Game_UI_MA_Manager::GetInst()->m_areaName;
    const auto bannerShown = [&] {
        return banner->GetAllInChildren<AreaNameUI>(Inactive::Include).Exists([](const auto& ui) {
            return ui->IsActive();
        });
    };
    Do("tap メニュー\nseconds 1");
    banner->Play("湖畔", "", AreaNameText::eUIKind::Large);
    ASSERT_TRUE(bannerShown());
    Do("tap パーティ");
    EXPECT_FALSE(bannerShown());
    Do("wait メンバー編成");
    Do("seconds 1\ntap アイテム設定\nwait 手動アイテム");
    // What a page does when the weapon is taken off; the record follows when the player leaves the page. The page's
    // replies have replaced the party's records meanwhile.
    const Ref<PartyMember> shown = GameStateManager::Instance()->sParty->GetMember(member->DF);
    shown->EQU->WR = 0;
    EXPECT_EQ(record->SP0(), 60);
    Do("back\nwait メンバー編成\nseconds 1");

    EXPECT_EQ(record->SP0(), 0) << "the weapon changed";
    EXPECT_EQ(record->SP1(), 40) << "the shield did not";
    const auto detail = MakeRef<CharaDetail>();
    detail->DF = shown->DF;
    detail->EQU = shown->EQU;
    detail->STT = MakeRef<CharaStatus>(CharaStatus{.LV = shown->LV, .FDM = shown->FDM});
    const int hpMax = GameUtil::GetTotalParam(detail, shown->EQU, List<Ref<SubEquip>>::Empty(),
                                              GameStateManager::Instance()->Inventory()->All())
                          .HP;
    EXPECT_EQ(record->HPMax(), hpMax);
    EXPECT_EQ(record->HP(), hpMax) << "a full member stays within the new maximum";
}

// A new leader, saved by a page, is the one the avatar shows once the player leaves the page.
TEST_F(PartyRoomSync, ANewLeaderLeadsTheAvatarOnceThePageIsLeft) {
    EnterTheFieldWithTheParty();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const int before = own->LeaderDF();
    Do("tap メニュー\nseconds 1\ntap パーティ\nwait メンバー編成\nseconds 1\ntap アイテム設定\nwait 手動アイテム");
    // What the formation page saves when slots 1 and 2 trade places.
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const Ref<FormationInfo> first = party->FRM.Find([](const auto& entry) { return entry->NO == 1; });
    const Ref<FormationInfo> second = party->FRM.Find([](const auto& entry) { return entry->NO == 2; });
    ASSERT_TRUE(first && second);
    std::swap(first->DF, second->DF);
    const int leader = UIDefine::GetCharaID(first->DF);
    ASSERT_NE(leader, before);
    Do("back\nwait メンバー編成\nseconds 1");
    EXPECT_EQ(own->LeaderDF(), leader);
}

}  // namespace
