#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/system/system_time_manager.h"
#include "game/scripts/cinema/cinema_battle.h"
#include "game/scripts/cinema/cinema_manager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "battle_fixture.h"
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "engine/base/unicode.h"
#include "engine/device/screen.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/content_source.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image_widget.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_camera.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/ui_tree.h"
#include "engine/widgets/widget.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/battle/engine/battle_room_calls.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_continue.h"
#include "game/battle/presentation/hud/battle_escape_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/battle_join_dialog.h"
#include "game/battle/presentation/hud/battle_skill_chain_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"
#include "game/battle/presentation/hud/battle_target_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/battle/presentation/hud/game_ui_skill_name.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/field/population/game_enemy_base.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/progress.h"
#include "game/party/level_up_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/information_manager.h"
#include "play/battle_crowd.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/proxied_sandbox.h"
#include "support/records.h"
#include "support/sounds_heard.h"
#include "support/wealth.h"
#include "support/writable_content.h"

namespace {

// The local player's battle on its stage, with the battle HUD as the field loads it.
class BattleHudTest : public BattleTest, protected ProxiedSandbox {
protected:
    BattleHudTest() {
        SyncData_MultiPlay::m_playerID = 1;
        AddPlayer(1, 2);
    }

    // Four skills of two members and two items: more reservations than the queue holds at its usual spacing.
    void QueueSix() {
        const auto queue = hud->m_skillReserveManager;
        for (int i = 0; i < 4; ++i) queue->AddReserveSkill(Member(0, 1, i % 2), i / 2, i);
        queue->AddReserveItem(m_battle->CharaList.At(1), 10200001, 0);
        queue->AddReserveItem(m_battle->CharaList.At(1), 10200001, 1);
    }

    void Open(std::initializer_list<int> enemies = {1, 2}) {
        StartBattle(enemies);
        room = SceneObject::Create("Room")->Add<PhotonView_MultiPlay>();
        stage = SceneObject::Create("BattleArea")->Add<Game_BattleArea_MultiPlay>();
        stage->LoadObj();
        // The opening's cinema is not played here: the HUD stays as the turns show it.
        stage->m_mainStep = Game_BattleArea_Base::eMainStep::End;
        hud = Game_UI_BA_Manager::GetInst();
        ASSERT_TRUE(hud);
        Step();
    }

    // The lens where the battle's camera stands between its swings, `yaw` degrees to the party's right: as near and as
    // high as the battle's own rig rests for this battle, looking where it looks, where a player sees the crowd from.
    static void FrameAsTheRig(const Handle<Camera>& lens, float yaw) {
        const Handle<Game_BA_CameraManager> rig = Game_BA_CameraManager::GetInst();
        ASSERT_TRUE(rig);
        const Vec3 rest = rig->m_normal_Child_Pos;
        lens->Object()->SetPosition(
            Vec3(rest.z * std::sin(glm::radians(yaw)), rest.y, rest.z * std::cos(glm::radians(yaw))));
        lens->Object()->LookAt(rig->m_centerPosition);
    }

    // The battle opened under its camera, framed as it stands between its swings, before the party's right; returns
    // the lens.
    Handle<Camera> OpenUnderTheCamera(std::initializer_list<int> enemies = {1, 2}) {
        const Handle<Game_BA_CameraManager> rig =
            Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
        Open(enemies);
        rig->Initialize();
        const Handle<Camera> lens = rig->GetEnableCamera();
        EXPECT_TRUE(lens);
        if (lens) FrameAsTheRig(lens, 42);
        return lens;
    }

    // That, with every combatant standing as the body of the kit (the sample models come from bundles that these
    // tests do not serve) and no dialog in front. With `ownEnemies` every enemy stands as its own sample model, read
    // from the content's folder of bundles: it hangs its name and bar from a node of its own, as the kit's body does
    // not.
    Handle<Camera> OpenOnKitBodies(bool ownEnemies = false, std::initializer_list<int> enemies = {1, 2}) {
        const Handle<Camera> lens = OpenUnderTheCamera(enemies);
        if (!lens) return lens;
        FolderSource bundles(Files::ContentFolder() / "bundles");
        for (const auto& [key, combatant] : m_battle->MemberList) {
            if (!combatant->BattleObject) continue;
            if (const Handle<Game_Enemy_Base> enemy = combatant->BattleObject->Get<Game_Enemy_Base>())
                DestroyImmediate(enemy);
            if (!ownEnemies || !combatant->IsEnemy()) {
                Resources::Instantiate("Game/Chara/Kit/Body", combatant->BattleObject);
                continue;
            }
            const char* model =
                combatant->Name() == "ワタウサギ" ? "Game/Enemy/Body/Enemy002_01" : "Game/Enemy/Body/Enemy031_01";
            const Handle<SceneObject> shape = bundles.LoadTemplate(model);
            EXPECT_TRUE(shape) << model;
            if (shape) Instantiate(shape, combatant->BattleObject);
        }
        for (const Handle<DialogCommon>& dialog : SceneObject::FindAll<DialogCommon>())
            DestroyImmediate(dialog->Object());
        StepSeconds(1);
        return lens;
    }

    // Where a box of the world is seen on the HUD, in the units of `space` (of the HUD's root without one).
    static Box SeenBox(const Bounds& bounds, const Handle<SceneObject>& space = nullptr) {
        Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 at((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                          (corner & 4) ? bounds.max.z : bounds.min.z);
            const Vec3 hud = BattleHud::HudPosition(at);
            const Vec2 seen(space ? space->ToLocal(hud) : hud);
            box.min = glm::min(box.min, seen);
            box.max = glm::max(box.max, seen);
        }
        return box;
    }

    // Where a part of a body is drawn on the HUD: round the corners of its mesh, not round its bounds, whose box
    // reaches well past a hat's tip or a slanted arm.
    static Box OutlineBox(const MeshRenderer& part, const Handle<SceneObject>& space) {
        Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        if (!part.mesh) return box;
        for (const Mesh::Vertex& vertex : part.mesh->Vertices()) {
            const Vec3 hud = BattleHud::HudPosition(part.Object()->ToWorld(vertex.position));
            box.min = glm::min(box.min, Vec2(space->ToLocal(hud)));
            box.max = glm::max(box.max, Vec2(space->ToLocal(hud)));
        }
        return box;
    }

    // Where a combatant's body is seen, its shadow on the ground left out.
    static Box BodyBox(const Handle<SceneObject>& body, const Handle<SceneObject>& space = nullptr) {
        Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        for (const Handle<MeshRenderer>& part : body->GetAllInChildren<MeshRenderer>())
            if (part->Object()->Name() != "chara_shadow") {
                const Box seen = SeenBox(part->WorldBounds(), space);
                box.min = glm::min(box.min, seen.min);
                box.max = glm::max(box.max, seen.max);
            }
        return box;
    }

    // What a life gauge draws, part by part: its name, level, bars and marks, not its frame, whose lower half is empty,
    // nor the balloons and the lock-on mark, which come and go over the others.
    static List<Box> DrawnOf(const Handle<SceneObject>& gauge) {
        List<Box> parts = List<Box>::Empty();
        for (const Handle<UiRect>& part : gauge->GetAllInChildren<UiRect>()) {
            if (!part->Get<Label>() && !part->Get<ImageWidget>() && !part->Get<ProgressBar>()) continue;
            bool passing = false;
            for (Handle<SceneObject> at = part->Object(); at && at != gauge; at = at->Parent())
                passing |= at->Name() == "Serif" || at->Name() == "Serifs" || at->Name() == "LockOn";
            if (!passing) parts.Add(BoxOf(*part));
        }
        return parts;
    }
    static bool AnyOverlaps(const List<Box>& some, const List<Box>& others) {
        return std::ranges::any_of(some, [&](const Box& a) {
            return std::ranges::any_of(others, [&](const Box& b) { return a.Overlaps(b); });
        });
    }

    // The battle opened under its camera; returns where the leader's life gauge hangs in the world.
    Vec3 OpenFramed() {
        if (!OpenUnderTheCamera()) return Vec3(0);
        StepSeconds(1);
        const auto member = Member(0, 1, 0);
        EXPECT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
        const Handle<SceneObject> node = member->BattleCharaData->GetNode_LifeGauge();
        const Handle<SceneObject> body = member->BattleCharaData->GetNode_Body();
        EXPECT_TRUE(node || body);
        return node ? node->Position() : body->Position() + member->BattleCharaData->lifeGaugeBase->m_offset3D;
    }

    Handle<BattleContinue> Continue() {
        const Handle<BattleContinue> screen = Resources::Instantiate<BattleContinue>(BattleContinue::kTemplate);
        return screen;
    }

    static std::string TextOf(const Handle<Label>& label) { return label ? label->text : std::string("(none)"); }

    // The effect holder is named for its path.
    Handle<SceneObject> ZoneEffect() const {
        for (const Handle<SceneObject>& child : hud->m_zoneRoot->Children())
            if (child->Name() == "Effect/Particle/FX_Zone_Fluff") return child;
        return nullptr;
    }

    Handle<PhotonView_MultiPlay> room;
    Handle<Game_BattleArea_MultiPlay> stage;
    Handle<Game_UI_BA_Manager> hud;
};

// --- The continue screen

TEST_F(BattleHudTest, AHostWithoutATicketOrGemsCanOnlyGiveUpAndSeesTheFeeItCanPay) {
    PartyMember(1, 0)->SetLevel(12);
    PartyMember(1, 1)->SetLevel(8);
    HoldWealth(EWealthKind::eCALL, 9);
    HoldWealth(EWealthKind::eETHER, 30);
    Open();
    const Handle<BattleContinue> screen = Continue();
    screen->Init();
    Step(2);
    EXPECT_EQ(screen->Scene(), BattleContinue::ContinueScene::GiveUp);
    EXPECT_EQ(screen->LostEther(), 400) << "20 for each level of the host's own party";
    EXPECT_FALSE(screen->m_button1->Object()->IsActive()) << "nothing to go back to";
    EXPECT_EQ(TextOf(screen->m_costAfter), "30") << "the fee never exceeds the ether owned";
    EXPECT_EQ(TextOf(screen->m_costBefore), "30");
    EXPECT_EQ(TextOf(screen->m_title), "Retire");
    EXPECT_EQ(TextOf(screen->m_continueBefore), "3");
    EXPECT_EQ(TextOf(screen->m_continueAfter), "2");
}

TEST_F(BattleHudTest, TheHostsScenesFollowTheTicketAndTheGemsAndTheCountdownGivesUp) {
    HoldWealth(EWealthKind::eREVIVETICKET, 1);
    HoldWealth(EWealthKind::eCALL, 5);
    Open();
    const Handle<BattleContinue> screen = Continue();
    screen->Init();
    Step(2);
    ASSERT_EQ(screen->Scene(), BattleContinue::ContinueScene::ReviveItem);
    screen->m_button1->Click();
    Step(2);
    ASSERT_EQ(screen->Scene(), BattleContinue::ContinueScene::GiveUp) << "5 gems do not pay for a revive";
    EXPECT_TRUE(screen->m_button1->Object()->IsActive()) << "a ticket is still there to go back to";
    screen->m_button1->Click();
    Step(2);
    EXPECT_EQ(screen->Scene(), BattleContinue::ContinueScene::ReviveItem);
    StepSeconds(60.5f);
    EXPECT_EQ(TextOf(screen->m_timeLimit), "29");
    EXPECT_EQ(screen->m_timeLimit->color, BattleContinue::kWarningColor);
    EXPECT_FALSE(screen->IsContinueSelect());
}

// A host without a ticket but with gems is asked to pay ten of them, confirms, and may step back to the give-up and
// forth again; each scene says its own question and amounts, and the revive is asked for once.
TEST_F(BattleHudTest, AHostWithGemsConfirmsTheRevivePaidInGems) {
    PartyMember(1, 0)->SetLevel(3);
    PartyMember(1, 1)->SetLevel(4);
    // A guest's party in the same battle pays no part of the host's fee.
    AddPlayer(2, 1);
    PartyMember(2, 0)->SetLevel(50);
    HoldWealth(EWealthKind::eCALL, 10);
    HoldWealth(EWealthKind::eETHER, 500);
    Open();
    const Handle<BattleContinue> screen = Continue();
    screen->Init();
    Step(2);
    using S = BattleContinue::ContinueScene;
    const auto tap = [&](const Handle<Button>& button) {
        button->Click();
        Step(2);
        return screen->Scene();
    };
    ASSERT_EQ(screen->Scene(), S::ReviveCall);
    EXPECT_EQ(TextOf(screen->m_title), "Continue");
    EXPECT_EQ(TextOf(screen->m_sentence), "「10ジェム」でコンティニューしますか？");
    EXPECT_EQ(TextOf(screen->m_costBefore), "10") << "exactly the price";
    EXPECT_EQ(TextOf(screen->m_costAfter), "10");
    EXPECT_EQ(TextOf(screen->m_haveText), "所持ジェム");
    EXPECT_EQ(TextOf(screen->m_lostText), "消費ジェム");
    // The question shows the continues left now and after this one; the confirmation shows neither count.
    const auto counters = [&](bool shown) {
        EXPECT_EQ(screen->m_continueConf->IsActive(), !shown);
        for (const Handle<SceneObject>& counter :
             {screen->m_continueBefore->Object(), screen->m_continueAfter->Object(), screen->m_continueArrow,
              screen->m_continueRem})
            EXPECT_EQ(counter->IsActive(), shown) << counter->Name();
    };
    counters(true);

    ASSERT_EQ(tap(screen->m_button2), S::ReviveCallConf);
    counters(false);
    ASSERT_EQ(tap(screen->m_button1), S::ReviveCall) << "not confirmed";
    counters(true);
    ASSERT_EQ(tap(screen->m_button1), S::GiveUp);
    EXPECT_EQ(TextOf(screen->m_sentence),
              "コンティニューをあきらめて復帰地点に戻りますか？\n(救助料としてエーテルを消費します)");
    EXPECT_EQ(TextOf(screen->m_costAfter), "140") << "20 for each of the host's 3 and 4 levels";
    EXPECT_EQ(TextOf(screen->m_haveText), "所持エーテル");
    EXPECT_TRUE(screen->m_button1->Object()->IsActive()) << "the gems still pay for a revive";
    ASSERT_EQ(tap(screen->m_button1), S::ReviveCall);
    ASSERT_EQ(tap(screen->m_button2), S::ReviveCallConf);
    EXPECT_TRUE(m_proxy.Exchanges("battle/Revive").empty()) << "nothing asked before the confirmation";
    screen->m_button2->Click();
    screen->m_button2->Click();
    screen->DidTapCallConfYes();
    StepSeconds(2);
    EXPECT_EQ(m_proxy.Exchanges("battle/Revive").size(), 1u) << "asked once, while the first asking waits";
}

// A guest may leave or wait for the host, and from waiting go back to the question.
TEST_F(BattleHudTest, AGuestChoosesBetweenLeavingAndWaitingForTheHost) {
    AddPlayer(2, 1);
    Open();
    SyncData_MultiPlay::m_playerID = 2;
    const Handle<BattleContinue> screen = Continue();
    screen->InitJoin();
    Step(2);
    using S = BattleContinue::ContinueScene;
    const auto firstLabel = [&] { return TextOf(screen->m_button1->Object()->FindChild("Btn_01_Lab")->Get<Label>()); };
    ASSERT_EQ(screen->Scene(), S::GiveUpJoin);
    EXPECT_EQ(TextOf(screen->m_title), "Retire");
    EXPECT_EQ(TextOf(screen->m_sentence),
              "戦闘から離脱し、復帰点に戻りますか？\n(いいえを選んだ場合バトルホストのコンティニューを待ちます)");
    EXPECT_EQ(firstLabel(), "いいえ");
    EXPECT_TRUE(screen->m_button2->Object()->IsActive());
    screen->m_button1->Click();
    Step(2);
    ASSERT_EQ(screen->Scene(), S::WaitJoin);
    EXPECT_EQ(TextOf(screen->m_title), "Continue");
    EXPECT_EQ(TextOf(screen->m_sentence), "バトルホストの復帰待ち中...");
    EXPECT_EQ(firstLabel(), "キャンセル");
    EXPECT_FALSE(screen->m_button2->Object()->IsActive()) << "nothing to decide while waiting";
    screen->m_button1->Click();
    Step(2);
    EXPECT_EQ(screen->Scene(), S::GiveUpJoin);
    EXPECT_EQ(firstLabel(), "いいえ") << "named again";
    EXPECT_TRUE(screen->m_button2->Object()->IsActive());
    EXPECT_FALSE(screen->IsContinueSelect());
}

TEST_F(BattleHudTest, AReviveIsPaidBeforeAnyClientRevivesAndARefusedPaymentOffersTheChoiceAgain) {
    HoldWealth(EWealthKind::eREVIVETICKET, 1);
    Open();
    const Handle<BattleContinue> screen = Continue();
    screen->Init();
    Step(2);
    m_proxy.Spoil("battle/Revive", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 1})));
    screen->m_button2->Click();
    StepSeconds(2);
    EXPECT_EQ(m_proxy.Exchanges("battle/Revive").size(), 1u) << "the host asks the server first";
    EXPECT_FALSE(screen->IsContinueSelect()) << "nobody was revived";
    EXPECT_EQ(screen->Scene(), BattleContinue::ContinueScene::ReviveItem);
    ASSERT_FALSE(screen->m_button2->onClick.IsEmpty()) << "the scene is built again with its handlers";
}

// Once the server has taken the payment the button that asked is spent: a second tap asks for no second revive.
TEST_F(BattleHudTest, AnAnsweredReviveIsNotAskedForAgainByItsButton) {
    HoldWealth(EWealthKind::eREVIVETICKET, 2);
    Open();
    const Handle<BattleContinue> screen = Continue();
    screen->Init();
    Step(2);
    m_proxy.Spoil("battle/Revive", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 0})));
    screen->m_button2->Click();
    StepSeconds(2);
    ASSERT_EQ(m_proxy.Exchanges("battle/Revive").size(), 1u);
    screen->m_button2->Click();
    StepSeconds(2);
    EXPECT_EQ(m_proxy.Exchanges("battle/Revive").size(), 1u) << "a ticket spent for one revive only";
}

TEST_F(BattleHudTest, AContinueCallCountsOnlyFromTheHostAndOnlyForATicketOrGems) {
    Open();
    stage->m_isContinue = false;
    const Handle<BattleContinue> screen = Continue();
    screen->Init();
    // The driver's screen is the one it made; here the call reaches the stage, which needs its own.
    Step();
    for (const auto& [key, member] : m_battle->MemberList)
        if (member->IsChara()) member->SetHP(0);
    room->Func_BattleContinue(MessagePack::Encode(RpcBattleContinue{1, true, 0}), 1);
    room->Func_BattleContinue(MessagePack::Encode(RpcBattleContinue{1, true, 5}), 1);
    EXPECT_EQ(Member(0, 1, 0)->HP(), 0) << "a revive that names nothing paid is refused";
    AddPlayer(2, 1);
    m_battle->CharaList[2] = MakeRef<MultiPlay_BattleCharaData>(2);
    room->Func_BattleContinue(MessagePack::Encode(RpcBattleContinue{2, true, 11}), 2);
    EXPECT_EQ(Member(0, 1, 0)->HP(), 0) << "a guest cannot revive the party";
}

TEST_F(BattleHudTest, AGuestThatGivesUpTakesOnlyItsOwnParticipantAndMemberOut) {
    AddPlayer(2, 1);
    AddPlayer(3, 1);
    Open();
    SyncData_MultiPlay::m_playerID = 3;
    const Handle<BattleContinue> screen = Continue();
    screen->InitJoin();
    Step(2);
    EXPECT_EQ(screen->Scene(), BattleContinue::ContinueScene::GiveUpJoin);
    screen->Annihilated();
    EXPECT_TRUE(screen->IsContinueSelect());
    EXPECT_FALSE(screen->IsContinue());
    EXPECT_TRUE(m_battle->CharaList.Contains(2)) << "the other guest stays";
    EXPECT_FALSE(m_battle->CharaList.Contains(3));
    EXPECT_TRUE(Member(0, 2, 0));
    EXPECT_FALSE(Member(0, 3, 0));
    EXPECT_TRUE(Member(0, 1, 0)) << "the host's party stays";
}

// A give-up tells the server the items that this player used in the battle, a guest's as well as the host's.
TEST_F(BattleHudTest, AGiveUpNamesTheItemsThisPlayerUsed) {
    AddPlayer(2, 1);
    Open();
    m_battle->CharaList.At(1)->useItemList = {101, 4294967302};
    m_battle->CharaList.At(2)->useItemList = {201};
    const std::pair<int, const char*> players[] = {{2, "[[201]]"}, {1, "[[101],[4294967302]]"}};
    for (const auto& [player, used] : players) {
        SyncData_MultiPlay::m_playerID = player;
        const Handle<BattleContinue> screen = Continue();
        player == 1 ? screen->Init() : screen->InitJoin();
        Step(2);
        m_proxy.Spoil("battle/Annihilated", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 0})));
        screen->Annihilated();
        StepSeconds(1);
        const std::vector<FaultProxy::Exchange> sent = m_proxy.Exchanges("battle/Annihilated");
        ASSERT_FALSE(sent.empty()) << player;
        EXPECT_EQ(Json::Write(MessagePack::Decode<Value>(sent.back().Request())),
                  fmt::format("[{},{}]", m_battle->EnemyNO(), used))
            << player;
    }
}

// The items a host used leave its list only when the server took the give-up; a refusal kept them there.
class BattleGiveUpItems : public BattleHudTest {
protected:
    // The inventory after the host gave up, used item 101 and kept 102, and the server answered with `err`.
    Ref<InventoryList> GiveUpAnswered(int err) {
        Open();
        m_battle->CharaList.At(1)->useItemList = {101};
        const auto inventory = MakeRef<InventoryList>();
        inventory->Init();
        inventory->RCK = {MakeRef(InventoryInfo{.ID = 101, .DF = 1}), MakeRef(InventoryInfo{.ID = 102, .DF = 1})};
        GameStateManager::Instance()->SetInventory(inventory);
        const Handle<BattleContinue> screen = Continue();
        screen->Init();
        Step(2);
        m_proxy.Spoil("battle/Annihilated", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = err})));
        screen->Annihilated();
        StepSeconds(1);
        EXPECT_FALSE(m_proxy.Exchanges("battle/Annihilated").empty());
        EXPECT_TRUE(inventory->Find(102, false)) << "an item not used stays";
        return inventory;
    }
};

TEST_F(BattleGiveUpItems, ARefusedGiveUpKeepsTheUsedItems) {
    EXPECT_TRUE(GiveUpAnswered(1)->Find(101, false));
}

TEST_F(BattleGiveUpItems, ATakenGiveUpDropsTheUsedItems) {
    EXPECT_FALSE(GiveUpAnswered(0)->Find(101, false));
}

// The host's give-up alone ends the battle for everyone: a guest whose countdown runs out leaves it by itself.
TEST_F(BattleHudTest, AGuestWhoseTimeRunsOutLeavesTheBattleAloneAndTheHostStays) {
    RoomClient::SetOffline(true);
    RoomClient::JoinOrCreateRoom("solo", {});
    Step(2);
    // The room's own object carries the calls; the one the stage's set-up makes gives way to it.
    ASSERT_TRUE(RoomClient::InstantiateRoomObject(PhotonView_MultiPlay::sc_strTemplate, Vec3(0), Quat(1, 0, 0, 0)));
    Step(2);
    AddPlayer(2, 1);
    Open();
    m_battle->CharaList.At(1)->SetIsOwner(false);
    m_battle->CharaList.At(2)->SetIsOwner(true);
    ASSERT_FALSE(m_battle->IsOwner());
    for (const auto& [key, member] : m_battle->MemberList)
        if (member->IsChara()) member->SetHP(0);
    stage->StartRoutine(stage->ContinueScene());
    StepSeconds(92);
    EXPECT_FALSE(m_battle->CharaList.Contains(1)) << "the guest has left";
    EXPECT_FALSE(Member(0, 1, 0));
    EXPECT_TRUE(m_battle->CharaList.Contains(2)) << "the host's battle goes on";
    EXPECT_TRUE(Member(0, 2, 0));
}

TEST_F(BattleHudTest, ARevivedPartyStandsWithFullLifeSkillsAndItemsAndActsWithTheQuickest) {
    Open();
    BattleStart start;
    start.PT_ITEM = {MakeRef(ManualItemInfo{.NO = 1, .DF = 10200001})};
    ResponseDataCommon common;
    common.INV = MakeRef<InventoryList>();
    common.INV->RCK = {MakeRef(InventoryInfo{.ID = 1, .DF = 10200001, .QTY = 40}),
                       MakeRef(InventoryInfo{.ID = 2, .DF = 10200001, .QTY = 30})};
    hud->m_itemManager->Init(start, &common);
    const Handle<BattleItemListItem> button = hud->m_itemManager->Items().At(1);
    m_battle->SetBattleLogTurn(2);
    button->DidTapItem();
    hud->m_itemManager->Use(10200001, false, false, 1);
    ASSERT_EQ(button->Gauge(), 1) << "the item cools down";
    const Handle<BattleContinue> screen = Continue();
    screen->Init();
    // The quickest standing combatant waits 2; a fallen member's shorter wait does not count.
    for (const auto& [key, member] : m_battle->MemberList)
        if (member->IsChara()) {
            member->SetHP(0);
            member->SetState(1, 2);
            member->SetActionTime(0.001f * member->ActionSpeed());
        } else {
            member->SetActionTime((member->Index() == 0 ? 2.0f : 5.0f) * member->ActionSpeed());
        }
    m_battle->SetIsFinish(true);
    screen->Continue(BattleContinue::kReviveTicket);
    const auto member = Member(0, 1, 0);
    EXPECT_NEAR(member->ActionWait(), 2.0f, 1e-4);
    EXPECT_EQ(member->HP(), member->HPMax());
    EXPECT_EQ(member->SP0(), 100);
    EXPECT_FALSE(member->IsState(1));
    EXPECT_EQ(member->BattleCharaData->life_Now, member->HPMax());
    EXPECT_FALSE(m_battle->IsFinish());
    EXPECT_EQ(m_battle->ContinueLeft(), 2) << "the host spends one of the battle's continues";
    EXPECT_TRUE(screen->IsContinue());
    EXPECT_EQ(button->Gauge(), 0) << "the item is ready at once";
    EXPECT_FALSE(button->GrayFlag());
}

// A party that falls again after a revive meets the screen again, shown and counting down from the start.
TEST_F(BattleHudTest, ASecondDefeatAfterAReviveShowsTheScreenAgainWithTheWholeCountdown) {
    HoldWealth(EWealthKind::eREVIVETICKET, 2);
    Open();
    const Handle<BattleContinue> screen = Continue();
    screen->Init();
    StepSeconds(30.5f);
    m_battle->SetIsFinish(true);
    screen->Continue(BattleContinue::kReviveTicket);
    ASSERT_TRUE(screen->IsContinueSelect());
    screen->Object()->SetActive(false);  // as the stage puts it away

    screen->Init2();
    EXPECT_TRUE(screen->Object()->IsActive());
    EXPECT_FALSE(screen->IsContinueSelect());
    StepSeconds(0.5f);
    EXPECT_EQ(TextOf(screen->m_timeLimit), "89");
    EXPECT_EQ(TextOf(screen->m_continueBefore), "2") << "one of the three spent";
}

// --- Items

TEST_F(BattleHudTest, ItemButtonsTakeUnlockedRucksackItemsAndPassOverWhatTheyCannotShow) {
    Open();
    const auto own = m_battle->CharaList.At(1);
    const Handle<Widget> backing = hud->m_itemManager->Object()->Parent()->FindChild("Backing")->Get<Widget>();
    EXPECT_EQ(backing->Width(), 90) << "a battle lesson that builds no buttons shows no empty stretch either";
    BattleStart start;
    start.PT_ITEM = {MakeRef(ManualItemInfo{.NO = 1, .DF = 10200001}), nullptr,
                     MakeRef(ManualItemInfo{.NO = 2, .DF = 99999999})};
    ResponseDataCommon common;
    common.INV = MakeRef<InventoryList>();
    common.INV->RCK = {MakeRef(InventoryInfo{.ID = 1, .DF = 10200001, .QTY = 40}),
                       MakeRef(InventoryInfo{.ID = 2, .DF = 10200001, .QTY = 20, .HLD = 1}),
                       MakeRef(InventoryInfo{.ID = 3, .DF = 10200001, .QTY = 30})};
    hud->m_itemManager->Init(start, &common);
    ASSERT_EQ(hud->m_itemManager->Items().Count(), 1) << "a missing entry and an item without a row are passed over";
    const Handle<BattleItemListItem> button = hud->m_itemManager->Items().At(1);
    EXPECT_EQ(button->Count(), 2) << "the locked one stays out";
    EXPECT_EQ(backing->Width(), 90 + 80);
    BattleJoin empty;
    hud->m_itemManager->Init(empty, nullptr);
    EXPECT_TRUE(hud->m_itemManager->Items().empty()) << "a reply without items or a rucksack gives no buttons";
    EXPECT_EQ(backing->Width(), 90) << "no empty stretch of backing beside the carried kinds";
    (void)own;
}

TEST_F(BattleHudTest, AWithdrawnItemReservationLeavesItsButtonReadyForAnotherTap) {
    Open();
    BattleStart start;
    start.PT_ITEM = {MakeRef(ManualItemInfo{.NO = 1, .DF = 10200001})};
    ResponseDataCommon common;
    common.INV = MakeRef<InventoryList>();
    common.INV->RCK = {MakeRef(InventoryInfo{.ID = 1, .DF = 10200001, .QTY = 40})};
    hud->m_itemManager->Init(start, &common);
    const Handle<BattleItemListItem> button = hud->m_itemManager->Items().At(1);
    m_battle->SetBattleLogTurn(2);
    button->DidTapItem();
    EXPECT_EQ(button->Step(), BattleItemListItem::EItemGaugeStep::ReserveWait);
    EXPECT_TRUE(button->GrayFlag());
    hud->m_itemManager->Cancel(1);
    EXPECT_EQ(button->Step(), BattleItemListItem::EItemGaugeStep::Accept);
    EXPECT_FALSE(button->GrayFlag());
    EXPECT_EQ(button->Gauge(), 0);
}

// A tap greys the button until the item is used; then it is coloured again for as long as a copy is left, while its
// cooldown runs, and stays grey once the last copy is spent. It glows as ready only once the cooldown has run out.
TEST_F(BattleHudTest, AUsedItemsButtonIsColouredAgainWhileCopiesAreLeft) {
    Open();
    hud->m_itemManager->Object()->Parent()->SetActive(true);
    struct Case {
        const char* what;
        int copies;
        bool saved;
        bool grey;
    };
    for (const Case& c : {Case{"one of two spent", 2, false, false}, Case{"the last spent", 1, false, true},
                          Case{"the last saved", 1, true, false}}) {
        SCOPED_TRACE(c.what);
        BattleStart start;
        start.PT_ITEM = {MakeRef(ManualItemInfo{.NO = 1, .DF = 10200001})};
        ResponseDataCommon common;
        common.INV = MakeRef<InventoryList>();
        for (int i = 1; i <= c.copies; ++i)
            common.INV->RCK.Add(MakeRef(InventoryInfo{.ID = i, .DF = 10200001, .QTY = 40}));
        hud->m_itemManager->Init(start, &common);
        const Handle<BattleItemListItem> button = hud->m_itemManager->Items().At(1);
        ASSERT_TRUE(button->m_buttonColor);
        m_battle->SetBattleLogTurn(2);
        button->DidTapItem();
        StepSeconds(0.1f);
        EXPECT_EQ(button->m_buttonColor->color, button->m_grayColor) << "a reserved item waits grey";
        hud->m_itemManager->Use(10200001, c.saved, false, 1);
        StepSeconds(1);
        EXPECT_GT(button->Gauge(), 0) << "its cooldown runs";
        EXPECT_EQ(button->m_buttonColor->color, c.grey ? button->m_grayColor : button->m_defaultColor);
        ASSERT_TRUE(button->m_maxEffctObj);
        EXPECT_FALSE(button->m_maxEffctObj->IsActive()) << "no glow of a ready item while it cools down";
        StepSeconds(25);
        EXPECT_EQ(button->m_maxEffctObj->IsActive(), !c.grey) << "it glows once ready, while a copy is left";
        hud->m_itemManager->Delete();
    }
}

// A long press on an item describes its copy of the lowest quality, the one spent first: under the special skill its
// trait, or 特性なし where that copy has none, whatever the others hold.
TEST_F(BattleHudTest, ALongPressOnAnItemShowsTheTraitOfItsCopySpentFirst) {
    const auto trait = MakeRef<ActiveSkill>();
    trait->id = 9310;
    trait->name = "鋭気";
    MasterData::Skill->m_vList.Add(trait);
    ASSERT_TRUE(MasterData::Skill->MakeMap());
    Open();
    for (const bool lowestHasIt : {true, false}) {
        SCOPED_TRACE(lowestHasIt ? "the lowest copy holds the trait" : "another copy holds it");
        BattleStart start;
        start.PT_ITEM = {MakeRef(ManualItemInfo{.NO = 1, .DF = 10200001})};
        ResponseDataCommon common;
        common.INV = MakeRef<InventoryList>();
        common.INV->RCK = {MakeRef(InventoryInfo{.ID = 1, .DF = 10200001, .QTY = 40, .TRT = lowestHasIt ? 0 : 9310}),
                           MakeRef(InventoryInfo{.ID = 2, .DF = 10200001, .QTY = 30, .TRT = lowestHasIt ? 9310 : 0})};
        hud->m_itemManager->Init(start, &common);
        const Handle<BattleItemListItem> button = hud->m_itemManager->Items().At(1);
        button->OnLongTapStart();
        const Handle<SceneObject> special = button->Balloon()->FindChild("02_Item_Special_Skill");
        ASSERT_TRUE(special);
        const Handle<SceneObject> name = special->FindChild("Item_Special_Skill_Info_Lab");
        EXPECT_EQ(name->IsActive(), lowestHasIt);
        EXPECT_EQ(special->FindChild("None")->IsActive(), !lowestHasIt);
        if (lowestHasIt) EXPECT_EQ(name->Get<Label>()->text, "鋭気");
    }
}

// An item of which no copy is left describes nothing on a long press.
TEST_F(BattleHudTest, ALongPressOnAnItemWithNoCopyLeftShowsNoBalloon) {
    Open();
    BattleStart start;
    start.PT_ITEM = {MakeRef(ManualItemInfo{.NO = 1, .DF = 10200001})};
    ResponseDataCommon common;
    common.INV = MakeRef<InventoryList>();
    common.INV->RCK = List<Ref<InventoryInfo>>::Empty();
    hud->m_itemManager->Init(start, &common);
    const Handle<BattleItemListItem> button = hud->m_itemManager->Items().At(1);
    ASSERT_TRUE(button && button->Balloon());
    button->OnLongTapStart();
    EXPECT_FALSE(button->Balloon()->IsActive());
}

// The cooldown lasts 25 s of battle time over the largest ready-wit bonus of the own members, never their sum, and the
// advent pause holds it. A saved item keeps its count and still starts a cooldown.
TEST_F(BattleHudTest, AnItemsCooldownFollowsTheBestReadyWitInBattleTime) {
    for (const auto& [id, value] : {std::pair{9301, 1.5f}, {9302, 0.5f}}) {
        const auto wit = MakeRef<ActiveSkill>();
        wit->id = id;
        wit->effect = EBattleEffectKind::eREADY_WIT;
        wit->effectValue = value;
        MasterData::Skill->m_vList.Add(wit);
    }
    ASSERT_TRUE(MasterData::Skill->MakeMap());
    PartyMember(1, 0)->SetPassiveSkillID(0, 9301);
    PartyMember(1, 1)->SetPassiveSkillID(0, 9302);
    Open();
    BattleStart start;
    start.PT_ITEM = {MakeRef(ManualItemInfo{.NO = 1, .DF = 10200001})};
    ResponseDataCommon common;
    common.INV = MakeRef<InventoryList>();
    common.INV->RCK = {MakeRef(InventoryInfo{.ID = 1, .DF = 10200001, .QTY = 40}),
                       MakeRef(InventoryInfo{.ID = 2, .DF = 10200001, .QTY = 30})};
    hud->m_itemManager->Init(start, &common);
    hud->m_itemManager->Object()->Parent()->SetActive(true);
    const Handle<BattleItemListItem> button = hud->m_itemManager->Items().At(1);
    EXPECT_FLOAT_EQ(button->CutRate(), 2.5f);

    hud->m_itemManager->Use(10200001, false, false, 2);
    EXPECT_EQ(button->Count(), 1);
    EXPECT_EQ(button->Gauge(), 1);
    StepSeconds(5);
    EXPECT_NEAR(button->Gauge(), 0.5f, 0.02f) << "ten seconds for the whole cooldown";
    m_battle->IsAdventBattleStop = true;
    StepSeconds(2);
    EXPECT_NEAR(button->Gauge(), 0.5f, 0.02f) << "the pause holds it";
    m_battle->IsAdventBattleStop = false;
    stage->SetTimeScale(Game_BattleArea_Base::eTimeScaleKind::Main, 2.0f);
    StepSeconds(2);
    EXPECT_NEAR(button->Gauge(), 0.1f, 0.02f) << "double speed, double the battle time";
    stage->SetTimeScale(Game_BattleArea_Base::eTimeScaleKind::Main, 1.0f);
    StepSeconds(1.5f);
    EXPECT_EQ(button->Gauge(), 0) << "never below empty";

    hud->m_itemManager->Use(10200001, true, false, 1);
    EXPECT_EQ(button->Count(), 1) << "a saved item is not spent";
    EXPECT_EQ(button->Gauge(), 1);
}

// Skills and items together wait at most five at a time, and a slot already reserved and not withdrawn takes no tap.
TEST_F(BattleHudTest, AnItemTapIsTakenWithinTheLimitOfPendingReservationsAndOncePerSlot) {
    Open();
    BattleStart start;
    start.PT_ITEM = {MakeRef(ManualItemInfo{.NO = 1, .DF = 10200001})};
    ResponseDataCommon common;
    common.INV = MakeRef<InventoryList>();
    common.INV->RCK = {MakeRef(InventoryInfo{.ID = 1, .DF = 10200001, .QTY = 40})};
    hud->m_itemManager->Init(start, &common);
    const Handle<BattleItemListItem> button = hud->m_itemManager->Items().At(1);
    for (int i = 0; i < 4; ++i) m_battle->InterruptSkillList[i] = {0, Member(0, 1, 1)->UniqueID(), 1, false};
    m_battle->InterruptItemList[0] = {1, 1, 10200001, 1, false};
    button->DidTapItem();
    EXPECT_EQ(button->Step(), BattleItemListItem::EItemGaugeStep::Accept) << "five wait";
    m_battle->InterruptSkillList.Remove(3);
    button->DidTapItem();
    EXPECT_EQ(button->Step(), BattleItemListItem::EItemGaugeStep::Accept) << "the slot is already reserved";
    m_battle->InterruptItemList[0].cancel = true;
    button->DidTapItem();
    EXPECT_EQ(button->Step(), BattleItemListItem::EItemGaugeStep::ReserveWait);
}

TEST_F(BattleHudTest, TheBattlePoolIsRefilledWithTheLowestQualitiesWhileTenOrFewerAreUnused) {
    Open();
    const auto own = m_battle->CharaList.At(1);
    auto rucksack = List<Ref<InventoryInfo>>::Empty();
    for (int i = 0; i < 14; ++i) rucksack.Add(MakeRef(InventoryInfo{.ID = 100 + i, .DF = 7, .QTY = 50 - i}));
    BattleItems::Fill(*own, rucksack, 7);
    EXPECT_EQ(own->RckList.Count(), 10);
    EXPECT_TRUE(own->RckList.Contains(113)) << "quality 37, the lowest";
    EXPECT_FALSE(own->RckList.Contains(100));
    BattleItems::Fill(*own, rucksack, 7);
    EXPECT_EQ(own->RckList.Count(), 14) << "ten unused: the rest is added";
    BattleItems::Fill(*own, rucksack, 7);
    EXPECT_EQ(own->RckList.Count(), 14);
}

// --- Skills, targets, the queue and the tactics

TEST_F(BattleHudTest, ASkillTapIsTakenOnlyForAFullSlotWithinTheLimitOfPendingReservations) {
    Open();
    ASSERT_FALSE(hud->m_skillGaugeManager->Items().empty()) << "the owner's members have gauges";
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill());
    m_battle->SetStartSkillFlag(false);
    slot->DidTapSkill(false);
    EXPECT_EQ(slot->GetStep(), BattleSkillGaugeListItem::ESkillGaugeStep::Accept) << "the gauge is not full";
    Member(0, 1, 0)->SetSPFloat(0, 100);
    for (int i = 0; i < 5; ++i) m_battle->InterruptSkillList[i] = {0, Member(0, 1, 1)->UniqueID(), 1, false};
    slot->DidTapSkill(false);
    EXPECT_EQ(slot->GetStep(), BattleSkillGaugeListItem::ESkillGaugeStep::Accept) << "five already wait";
    m_battle->InterruptSkillList.Remove(4);
    slot->DidTapSkill(false);
    EXPECT_EQ(slot->GetStep(), BattleSkillGaugeListItem::ESkillGaugeStep::ReserveWait) << "four wait: taken";
}

// A player who has left a battle that goes on keeps its gauges until the stage clears them: with the battle no longer
// its own they reserve nothing, and a tactic that would use a skill reads no battle.
TEST_F(BattleHudTest, TheGaugesOfAPlayerWhoLeftABattleThatGoesOnReserveNothing) {
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    AddPlayer(2, 1);
    Open();
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill());
    m_battle->SetStartSkillFlag(false);
    m_battle->CharaList.At(1)->SetNowStrategy(static_cast<int>(eStrategyKind::eFullPower));
    Member(0, 1, 0)->SetSPFloat(0, 100);
    slot->ChangeStep(BattleSkillGaugeListItem::ESkillGaugeStep::Reserve, Member(0, 1, 0)->UniqueID(), 0);
    m_battle->CharaList.Remove(1);
    ASSERT_TRUE(Member(0, 1, 0)) << "its members still stand";
    Step(5);
    slot->DidTapSkill(false);
    Step(5);
    EXPECT_TRUE(m_battle->InterruptSkillList.empty());
    EXPECT_EQ(slot->GetStep(), BattleSkillGaugeListItem::ESkillGaugeStep::Reserve);
}

// The gauge keeps what it looked up of its member from frame to frame: whatever changes the records, a float the
// records do not count, another record in the member's place, a state or the table of states, shows in the next frame.
TEST_F(BattleHudTest, AGaugeShowsWhatChangedItsMembersRecordInTheNextFrame) {
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    Open();
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill());
    ASSERT_EQ(slot->GetMember(), Member(0, 1, 0));
    const Ref<BattleCharaData> shown = Member(0, 1, 0)->BattleCharaData;
    const auto expectShown = [&](float sp, bool grey, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FLOAT_EQ(shown->skill0_Now, sp);
        EXPECT_FLOAT_EQ(slot->m_slider->Value(), 1 - sp / 100);
        EXPECT_EQ(slot->Parts().color->color, grey ? slot->m_grayColor : slot->m_defaultColor);
    };
    Step(3);
    PartyMember(1, 0)->SetSP0(40);
    Step();
    expectShown(40, false, "a gauge value set elsewhere");
    Step(3);
    PartyMember(1, 0)->SetSP0(70);
    Step();
    expectShown(70, false, "and again");

    const auto other = MakeRef<MultiPlay_CharaMemberData>();
    other->UpdateFromDictionary(PartyMember(1, 0)->Values());
    other->SetSP0(25);
    Step(3);
    expectShown(70, false, "a record not yet in the member's place");
    SyncData_MultiPlay::m_charaList.At(1)->MemberList[0] = other;
    Step();
    expectShown(25, false, "the record in its place");

    Member(0, 1, 0)->SetState(3020, 2);
    Step(3);
    expectShown(25, false, "a state the table does not know");
    SetTable(MasterData::AbnormalEffect, "[{id: 1003, group: 1, value: 1}]");
    SetTable(MasterData::AbnormalState, "[{id: 3020, turn: 3, effectlist: [1003]}]");
    Step();
    expectShown(25, true, "a state that bars skills");
    Member(0, 1, 0)->SetState(3020, 0);
    Step();
    expectShown(25, false, "the bar lifted");
    other->SetHP(0);
    Step();
    EXPECT_FLOAT_EQ(slot->m_slider->Value(), 1) << "a fallen member's gauge is empty";
    EXPECT_EQ(slot->Parts().color->color, slot->m_grayColor);
}

// A slot's bar grows bright with its skill's SP, so that the ready mark of a full slot stands over a full bar, where a
// bar drawn from its value, which counts what is still to fill, emptied as the skill filled.
TEST_F(BattleHudTest, ASlotsBarGrowsWithItsSkillAndIsFullWhenTheSkillIsReady) {
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    Open();
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill() && slot->m_slider && slot->Parts().maxObj);
    const Handle<ImageWidget> front = slot->m_slider->foreground.As<ImageWidget>();
    ASSERT_TRUE(front);
    const auto bright = [](const ImageWidget& part) {
        return 0.3f * part.color.r + 0.59f * part.color.g + 0.11f * part.color.b > 0.3f;
    };
    // The share of the bar that shows bright: the front where it is bright, else what it leaves of a bright part under
    // it.
    const auto brightShare = [&] {
        if (bright(*front)) return front->fillAmount;
        for (const Handle<ImageWidget>& part : slot->m_slider->Object()->GetAllInChildren<ImageWidget>())
            if (part != front && part->Object() != slot->m_slider->Object() && bright(*part))
                return 1 - front->fillAmount;
        return 0.0f;
    };
    for (const float sp : {0.0f, 25.0f, 100.0f}) {
        SCOPED_TRACE(sp);
        PartyMember(1, 0)->SetSP0(sp);
        Step(2);
        EXPECT_NEAR(brightShare(), sp / 100, 0.001f);
        EXPECT_EQ(slot->Parts().maxObj->IsActive(), sp >= 100);
    }
}

TEST_F(BattleHudTest, TacticsReserveASlotByThemselvesOnceItIsFull) {
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    Open();
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill());
    m_battle->SetStartSkillFlag(false);
    m_battle->CharaList.At(1)->SetNowStrategy(static_cast<int>(eStrategyKind::eFullPower));
    PartyMember(1, 0)->SetSP0(99.9f);
    Step(3);
    EXPECT_EQ(slot->GetStep(), BattleSkillGaugeListItem::ESkillGaugeStep::Accept) << "not full";
    PartyMember(1, 0)->SetSP0(100);
    Step();
    EXPECT_EQ(slot->GetStep(), BattleSkillGaugeListItem::ESkillGaugeStep::ReserveWait);
}

// A gauge fills by its skill's SP a second, times the member's rate for skills, only from the second turn and while
// no chain, escape or join, pause or start skill holds the battle.
TEST_F(BattleHudTest, ASkillGaugeFillsOnlyWhileTheTurnsRunFreeAndByTheMembersRate) {
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    Open();
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill());
    const float spAdd = slot->Skill()->spAdd;
    ASSERT_GT(spAdd, 0);
    const Ref<BattleCharaData> shown = Member(0, 1, 0)->BattleCharaData;
    SetTable(MasterData::Skill, R"([
        {id: 9601, type: ePASSIVESKILL, effect: eSTATUS_RATE, effectTarget: eSKILL, trigger: eANYTIME, effectValue: 1}])");
    const struct {
        const char* what;
        int turn;
        bool chain, escape, pause, startSkill, doubled;
        float rate;
    } cases[] = {
        {"the first turn", 1, false, false, false, false, false, 0},
        {"the second", 2, false, false, false, false, false, 1},
        {"a chain", 3, true, false, false, false, false, 0},
        {"an escape or join", 4, false, true, false, false, false, 0},
        {"a pause", 5, false, false, true, false, false, 0},
        {"a start skill", 6, false, false, false, true, false, 0},
        {"a passive that doubles", 7, false, false, false, false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PartyMember(1, 0)->SetPassiveSkillID(0, c.doubled ? 9601 : 0);
        m_battle->SetBattleLogTurn(c.turn);
        m_battle->SetSkillChainCount(c.chain ? 1 : 0);
        m_battle->SetIsEscapeOrJoin(c.escape);
        m_battle->IsAdventBattleStop = c.pause;
        m_battle->SetStartSkillFlag(c.startSkill);
        PartyMember(1, 0)->SetSP0(c.turn);
        Step();
        const float before = shown->skill0_Now;
        StepSeconds(1);
        EXPECT_NEAR(shown->skill0_Now - before, spAdd * c.rate, spAdd * 0.05f);
    }
}

// What a gauge gains stays on top of a value the record takes elsewhere, is dropped when the record is emptied, and is
// written to the record once when the battle ends. A full record shows the full mark and gains nothing more.
TEST_F(BattleHudTest, AGaugesGainStaysOnTopOfTheRecordAndIsKeptOnceAtTheEnd) {
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    Open();
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill());
    const float spAdd = slot->Skill()->spAdd;
    m_battle->SetStartSkillFlag(false);
    m_battle->SetBattleLogTurn(2);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(PartyMember(1, 0)->SP0(), 0) << "the gain stays with the gauge";
    PartyMember(1, 0)->SetSP0(40);
    Step();
    EXPECT_NEAR(PartyMember(1, 0)->SP0(), 40 + spAdd, spAdd * 0.1f);
    StepSeconds(1);
    PartyMember(1, 0)->SetSP0(0);
    Step();
    EXPECT_FLOAT_EQ(PartyMember(1, 0)->SP0(), 0) << "an emptied slot drops the gain";
    StepSeconds(1);
    m_battle->SetIsFinish(true);
    Step(5);
    EXPECT_NEAR(PartyMember(1, 0)->SP0(), spAdd, spAdd * 0.1f) << "kept once";
    m_battle->SetIsFinish(false);
    PartyMember(1, 0)->SetSP0(100);
    Step(2);
    EXPECT_TRUE(slot->Parts().maxObj->IsActive());
    // A full gauge gains nothing while it stays full: a value taken from elsewhere then starts afresh.
    StepSeconds(2);
    PartyMember(1, 0)->SetSP0(50);
    Step();
    EXPECT_NEAR(PartyMember(1, 0)->SP0(), 50, spAdd * 0.1f);
}

// A reserved slot is cancelled by a tap only under the tactics that leave skills to the player, never by the tactics
// themselves; the same slot is not reserved twice. The lesson takes a tap only while it waits for one.
TEST_F(BattleHudTest, AReservationIsCancelledByHandOnlyUnderTheTacticsThatLeaveSkillsToThePlayer) {
    using S = BattleSkillGaugeListItem::ESkillGaugeStep;
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    Open();
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill());
    m_battle->SetStartSkillFlag(false);
    const auto hero = Member(0, 1, 0);
    hero->SetSPFloat(0, 100);
    m_battle->InterruptSkillList[0] = {0, hero->UniqueID(), 1, false};
    slot->DidTapSkill(false);
    EXPECT_EQ(slot->GetStep(), S::Accept) << "already waiting";
    m_battle->InterruptSkillList[0].cancel = true;
    slot->DidTapSkill(false);
    EXPECT_EQ(slot->GetStep(), S::ReserveWait) << "the cancelled one does not count";
    m_battle->InterruptSkillList[0].cancel = false;

    for (const auto [strategy, cancels] : {std::pair{eStrategyKind::eFullPower, false},
                                           {eStrategyKind::eItemBan, false},
                                           {eStrategyKind::eInochiDaiji, false},
                                           {eStrategyKind::eSkillBan, true},
                                           {eStrategyKind::eNormalAttack, true}}) {
        SCOPED_TRACE(static_cast<int>(strategy));
        m_battle->CharaList.At(1)->SetNowStrategy(static_cast<int>(strategy));
        slot->ChangeStep(S::Reserve, hero->UniqueID(), 0);
        slot->DidTapSkillOut(hero->ID(), 0);
        EXPECT_EQ(slot->GetStep(), S::Reserve) << "not by the tactics";
        slot->DidTapSkill(false);
        EXPECT_EQ(slot->GetStep(), cancels ? S::CancelWait : S::Reserve);
    }
    // The cancel's answer frees the slot a fifth of a second later; one that starts the skill, once it is spent.
    slot->ChangeStep(S::WaitMoment, hero->UniqueID(), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(slot->GetStep(), S::CancelWait);
    StepSeconds(0.2f);
    EXPECT_EQ(slot->GetStep(), S::Accept);
    slot->ChangeStep(S::Reserve, hero->UniqueID(), 0);
    slot->ChangeStep(S::Accept, hero->UniqueID(), 0);
    Step(3);
    EXPECT_EQ(slot->GetStep(), S::Reserve) << "still full";
    hero->SetSPFloat(0, 0);
    Step();
    EXPECT_EQ(slot->GetStep(), S::Accept);

    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, false);
    m_battle->InterruptSkillList.Clear();
    hero->SetSPFloat(0, 100);
    slot->DidTapSkill(false);
    EXPECT_EQ(slot->GetStep(), S::Accept) << "the lesson waits for no tap";
    slot->DidTapSkillOut(hero->ID(), 0);
    EXPECT_EQ(slot->GetStep(), S::ReserveWait) << "the lesson's own tap";
}

// In the practice's lesson battles, where a tap on a skill does nothing unless the lesson asks for it, a full slot
// glows only while the lesson waits for its button; once the lessons are over every full slot glows. The player's own
// skills glowed turn after turn of the second lesson battle and took no tap.
class BattleLessonTest : public BattleHudTest, protected WritableContent {};

TEST_F(BattleLessonTest, OnlyTheSkillTheLessonAsksForGlows) {
    // The teacher's skill first, whom this party lacks, then the hero's.
    Write(eTutorial::Main04_Battle010_2, R"([{eKind: Button, strParamList: [Skill_Btn026, "1"]},
                                             {eKind: Button, strParamList: [Skill_Btn011, "1"]}])");
    Open();
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, false);
    m_battle->SetStartSkillFlag(false);
    const List<Handle<BattleSkillGaugeListItem>> slots = hud->m_skillGaugeManager->Items();
    int full = 0;
    for (const Handle<BattleSkillGaugeListItem>& slot : slots)
        if (slot->Skill() && slot->GetMember()) {
            slot->GetMember()->SetSPFloat(slot->Index(), 100);
            ++full;
        }
    ASSERT_GE(full, 2);
    const auto glowing = [&] {
        std::vector<std::string> names;
        for (const Handle<BattleSkillGaugeListItem>& slot : slots)
            if (slot->Parts().maxObj && slot->Parts().maxObj->IsActiveInHierarchy())
                names.push_back(slot->Parts().mainObj->Name());
        return names;
    };
    Step(2);
    EXPECT_THAT(glowing(), testing::IsEmpty()) << "between the lessons";
    for (const Handle<BattleSkillGaugeListItem>& slot : slots) {
        slot->DidTapSkill(false);
        EXPECT_EQ(slot->GetStep(), BattleSkillGaugeListItem::ESkillGaugeStep::Accept) << "a tap that does nothing";
    }
    ASSERT_TRUE(TutorialManager::Instance()->ExecTutorial(eTutorial::Main04_Battle010_2, {}, true));
    ASSERT_TRUE(StepUntil([] { return TutorialManager::Instance()->IsRequestButtonNow("Skill_Btn026"); }, 300));
    Step(2);
    EXPECT_THAT(glowing(), testing::IsEmpty()) << "while the lesson asks for another's";
    ASSERT_TRUE(TutorialManager::Instance()->ClickedButton("Skill_Btn026"));
    ASSERT_TRUE(StepUntil([] { return TutorialManager::Instance()->IsRequestButtonNow("Skill_Btn011"); }, 300));
    Step(2);
    // The hero's first skill: both heroes' here, whose buttons are named alike.
    const std::vector<std::string> asked = glowing();
    EXPECT_FALSE(asked.empty());
    EXPECT_THAT(asked, testing::Each(testing::Eq("Skill_Btn011"))) << "while the lesson asks for it";
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    Step(2);
    EXPECT_EQ(static_cast<int>(glowing().size()), full) << "after the lessons";
}

// While a lesson waits for a skill's button, a tap on an enemy's model aims at nobody, as a tap anywhere else but the
// button does nothing; once the button is pressed, the same tap aims again.
TEST_F(BattleLessonTest, ATapOnAnEnemysModelAimsAtNothingWhileALessonWaitsForItsButton) {
    Write(eTutorial::Main04_Battle010_2, R"([{eKind: Button, strParamList: [Skill_Btn026, "1"]}])");
    const Handle<Game_BA_CameraManager> rig =
        Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
    Open({1});
    hud->m_targetManager->Init();
    rig->Initialize();
    const Handle<Camera> lens = rig->GetEnableCamera();
    ASSERT_TRUE(lens);
    const MultiPlay_BattleData::Member enemy = Member(1, 1, 0);
    DestroyImmediate(enemy->BattleObject->Get<Game_Enemy_Base>());
    Resources::Instantiate("Game/Chara/Kit/Body", enemy->BattleObject);
    // The party's models are not served either: the dialog that says so would take the taps.
    const auto tap = [&](Vec2 pixel) {
        for (const Handle<DialogCommon>& dialog : SceneObject::FindAll<DialogCommon>())
            DestroyImmediate(dialog->Object());
        UiDriver::TapPixels(pixel);
    };
    const Vec3 at = enemy->BattleObject->Position();
    const auto frame = [&] {
        lens->Object()->SetPosition(at + Vec3(0, 3, -9));
        lens->Object()->LookAt(at + Vec3(0, 1, 0));
    };
    frame();
    Step(2);
    frame();
    Bounds box;
    for (const Handle<MeshRenderer>& part : enemy->BattleObject->GetAllInChildren<MeshRenderer>())
        box.Encapsulate(part->WorldBounds());
    const Vec2 pixel = Vec2(lens->WorldToViewport(box.Center())) * Screen::Size();
    ASSERT_TRUE(hud->m_targetManager->PickAt(pixel));
    const Ref<MultiPlay_BattleCharaData> own = m_battle->CharaList.At(1);

    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, false);
    ASSERT_TRUE(TutorialManager::Instance()->ExecTutorial(eTutorial::Main04_Battle010_2, {}, true));
    ASSERT_TRUE(StepUntil([] { return TutorialManager::Instance()->IsRequestButtonNow("Skill_Btn026"); }, 300));
    tap(pixel);
    frame();
    Step();
    EXPECT_EQ(own->LockOnMember(), 0) << "while the lesson waits";

    ASSERT_TRUE(TutorialManager::Instance()->ClickedButton("Skill_Btn026"));
    ASSERT_TRUE(StepUntil([] { return !TutorialManager::Instance()->IsExec(); }, 300));
    tap(pixel);
    frame();
    Step();
    EXPECT_EQ(own->LockOnMember(), enemy->UniqueID()) << "once the button is pressed";
}

// While one slot waits for its reservation, the icons of the others grey, and its own shows its mark.
TEST_F(BattleHudTest, AWaitingReservationGreysTheOtherSlots) {
    Open();
    const Handle<BattleSkillGaugeListItem> mine = hud->m_skillGaugeManager->Items()[0];
    const Handle<BattleSkillGaugeListItem> other = hud->m_skillGaugeManager->Items()[2];
    ASSERT_TRUE(mine->Skill());
    ASSERT_TRUE(other->Skill());
    ASSERT_EQ(other->GetMember(), Member(0, 1, 1));
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    m_battle->CharaList.At(1)->SetNowStrategy(static_cast<int>(eStrategyKind::eSkillBan));
    m_battle->InterruptSkillList[0] = {0, Member(0, 1, 0)->UniqueID(), 1, false};
    mine->ChangeStep(BattleSkillGaugeListItem::ESkillGaugeStep::Reserve, Member(0, 1, 0)->UniqueID(), 0);
    other->ChangeStep(BattleSkillGaugeListItem::ESkillGaugeStep::Reserve, Member(0, 1, 1)->UniqueID(), 0);
    Member(0, 1, 0)->SetSPFloat(0, 100);
    Member(0, 1, 1)->SetSPFloat(0, 100);
    Step();
    EXPECT_EQ(other->Parts().color->color, other->m_grayColor);
    EXPECT_TRUE(mine->Parts().gaugeRec->IsActive());
    EXPECT_EQ(mine->Parts().color->color, mine->m_defaultColor);
}

// A healing skill is used by the tactics once a party member's life falls to three fifths, or three quarters when
// life comes first: its own for a skill on the user, anyone's in the party for one on one or all, never an enemy's.
TEST_F(BattleHudTest, TacticsHealOnceAPartyMembersLifeFallsToTheirThreshold) {
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    Open();
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill());
    const Ref<ActiveSkill> heal = slot->Skill();
    heal->effect = EBattleEffectKind::eHP_RECOVERY;
    m_battle->SetStartSkillFlag(false);
    using E = EBattleTargetAreaDefine;
    // HP of 500; the HP rate is a float, so 300 of 500 stands a little above three fifths.
    const struct {
        eStrategyKind strategy;
        E scope;
        int self, ally, enemy;
        bool heals;
    } cases[] = {
        {eStrategyKind::eFullPower, E::eUSER, 299, 500, 500, true},
        {eStrategyKind::eFullPower, E::eUSER, 300, 500, 500, false},
        {eStrategyKind::eFullPower, E::eUSER, 500, 100, 500, false},
        {eStrategyKind::eInochiDaiji, E::eUSER, 375, 500, 500, true},
        {eStrategyKind::eInochiDaiji, E::eUSER, 376, 500, 500, false},
        {eStrategyKind::eItemBan, E::eALL, 500, 250, 500, true},
        {eStrategyKind::eFullPower, E::eONE, 500, 250, 500, true},
        {eStrategyKind::eFullPower, E::eALL, 500, 500, 10, false},
        {eStrategyKind::eSkillBan, E::eUSER, 100, 500, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.strategy) << " scope " << static_cast<int>(c.scope)
                                        << " at " << c.self << "/" << c.ally << "/" << c.enemy);
        heal->targetScope = c.scope;
        m_battle->CharaList.At(1)->SetNowStrategy(static_cast<int>(c.strategy));
        Member(0, 1, 0)->SetSPFloat(0, 0);
        slot->ChangeStep(BattleSkillGaugeListItem::ESkillGaugeStep::Accept, Member(0, 1, 0)->UniqueID(), 0);
        Step();
        ASSERT_EQ(slot->GetStep(), BattleSkillGaugeListItem::ESkillGaugeStep::Accept);
        m_battle->InterruptSkillList.Clear();
        PartyMember(1, 0)->SetHP(c.self);
        PartyMember(1, 1)->SetHP(c.ally);
        Enemy(0)->SetHPMax(500);
        Enemy(0)->SetHP(c.enemy);
        Member(0, 1, 0)->SetSPFloat(0, 100);
        Step();
        EXPECT_EQ(slot->GetStep() != BattleSkillGaugeListItem::ESkillGaugeStep::Accept, c.heals);
    }
}

// A petrified member's gauge stands empty and grey and does not fill; a petrified enemy's SP does not grow either,
// while another's grows by its skills' SP a second.
TEST_F(BattleHudTest, APetrifiedMembersAndEnemysGaugesDoNotFill) {
    TutorialManager::Instance()->SetFlag(eTutorial::End_ForceTutorial, true);
    Open();
    const Handle<BattleSkillGaugeListItem> slot = hud->m_skillGaugeManager->Items()[0];
    ASSERT_TRUE(slot->Skill());
    m_battle->SetStartSkillFlag(false);
    m_battle->SetBattleLogTurn(2);
    PartyMember(1, 0)->SetSP0(50);
    Member(0, 1, 0)->SetState(10, 3);
    const auto stoned = Member(1, 1, 0);
    const auto free = Member(1, 1, 1);
    stoned->SetState(10, 3);
    ASSERT_FALSE(free->ActiveSkillList().empty());
    const float enemySpAdd = free->ActiveSkillList()[0]->spAdd;
    ASSERT_GT(enemySpAdd, 0);
    const float stonedBefore = stoned->GetSP(0), freeBefore = free->GetSP(0);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(slot->m_slider->Value(), 1);
    EXPECT_EQ(slot->Parts().color->color, slot->m_grayColor);
    EXPECT_FLOAT_EQ(stoned->GetSP(0), stonedBefore);
    EXPECT_NEAR(free->GetSP(0) - freeBefore, enemySpAdd, enemySpAdd * 0.05f);
}

TEST_F(BattleHudTest, ASkillsBalloonNamesItsPowerElementTypeAndRange) {
    ActiveSkill heal;
    heal.effect = EBattleEffectKind::eHP_RECOVERY;
    heal.effectValue = 0.3f;
    heal.targetScope = EBattleTargetAreaDefine::eALL;
    heal.targetTeam = 0;
    EXPECT_EQ(BattleSkillGaugeListItem::GetSkillText(heal), "威力：30%\n属性：無\nタイプ：-\n範囲：味方全体");
}

TEST_F(BattleHudTest, TargetsStandInTheirSlotOrderOnABackingThatFollowsTheStandingEnemies) {
    Open({1, 1, 1, 1, 1});
    hud->m_targetManager->Init();
    Step();
    const auto& items = hud->m_targetManager->Items();
    ASSERT_EQ(items.Count(), 5);
    const Handle<SceneObject> backing = hud->m_targetManager->Object()->FindDescendant("Base_Change_Widget");
    EXPECT_EQ(backing->Get<Widget>()->Width(), 5 * 53 + 72);
    List<std::string> names;
    for (const auto& [index, item] : items) names.Add(item->Object()->Name());
    EXPECT_EQ(names, (List<std::string>{"3", "5", "1", "4", "2"}));
    for (int i = 1; i < 5; ++i) Enemy(i)->SetHP(0);
    Step();
    EXPECT_EQ(backing->Get<Widget>()->Width(), 125);
    const Handle<SceneObject> caption = hud->m_targetManager->Object()->FindDescendant("Caption");
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->IsActive());
    Enemy(0)->SetHP(0);
    Step();
    EXPECT_FALSE(backing->IsActive());
    EXPECT_FALSE(caption->IsActive()) << "no caption over an empty selector";
}

// The finishing blow and the battle's end come in one step: the fallen enemy's button goes with it, and an enemy
// that still stands at an end by escape keeps its own.
TEST_F(BattleHudTest, AnEnemyThatFallsInTheFinishingStepTakesItsButtonAlong) {
    Open({1, 1});
    hud->m_targetManager->Init();
    Step(10);
    // A button is made again when its enemy's model has loaded, so each look asks for the current one.
    const auto button = [&](const Ref<MultiPlay_BattleMemberData>& enemy) {
        return hud->m_targetManager->Items().At(enemy->Index())->Object();
    };
    List<Ref<MultiPlay_BattleMemberData>> enemies;
    for (const auto& [index, item] : hud->m_targetManager->Items()) enemies.Add(item->Member());
    ASSERT_EQ(enemies.Count(), 2);
    const Handle<SceneObject> backing = hud->m_targetManager->Object()->FindDescendant("Base_Change_Widget");
    const Handle<SceneObject> caption = hud->m_targetManager->Object()->FindDescendant("Caption");
    ASSERT_TRUE(backing && caption);
    enemies[0]->SetHP(0);
    m_battle->SetIsFinish(true);
    Step();
    EXPECT_FALSE(button(enemies[0])->IsActive());
    EXPECT_TRUE(button(enemies[1])->IsActive());
    EXPECT_TRUE(backing->IsActive());
    EXPECT_EQ(backing->Get<Widget>()->Width(), 125);
    enemies[1]->SetHP(0);
    Step();
    EXPECT_FALSE(button(enemies[1])->IsActive());
    EXPECT_FALSE(backing->IsActive());
    EXPECT_FALSE(caption->IsActive());
}

TEST_F(BattleHudTest, ATapLocksOntoAnEnemyAndASecondTapReleasesIt) {
    Open();
    hud->m_targetManager->Init();
    const auto own = m_battle->CharaList.At(1);
    const Handle<BattleTargetItem> first = hud->m_targetManager->Items().At(0);
    const Handle<BattleTargetItem> second = hud->m_targetManager->Items().At(1);
    // Only the locking taps sound, and what they sound can be heard.
    EXPECT_THAT(HeardAfter([&] { first->DidTap(); }, 0), testing::Contains("menu_055"));
    const std::vector<std::int16_t>& blip = Resources::Load<AudioClip>("Sound/Sound/menu_055")->GetSamples().values;
    int loudest = 0;
    for (const std::int16_t value : blip) loudest = std::max(loudest, std::abs(int(value)));
    EXPECT_GT(loudest, 3000);
    EXPECT_THAT(HeardAfter([&] { second->DidTap(); }, 0), testing::Contains("menu_055"));
    EXPECT_EQ(own->LockOnMember(), Member(1, 1, 1)->UniqueID());
    EXPECT_THAT(HeardAfter([&] { second->DidTap(); }, 0), testing::Not(testing::Contains("menu_055")));
    EXPECT_EQ(own->LockOnMember(), 0);

    // An enemy that joins the battle gets its button and the lock is let go.
    first->DidTap();
    ASSERT_NE(own->LockOnMember(), 0);
    hud->m_targetManager->Add(Member(1, 1, 1));
    EXPECT_EQ(own->LockOnMember(), 0);
}

// The grid lays the buttons out by their names, so that the slots read 2, 4, 0, 3, 1 from the left; a fallen enemy
// gets no button.
TEST_F(BattleHudTest, TheTargetButtonsStandInTheOrderOfTheirNamesAndOnlyForTheStanding) {
    Open({1, 1, 1, 1, 1});
    Enemy(2)->SetHP(0);
    hud->m_targetManager->Init();
    EXPECT_FALSE(hud->m_targetManager->Items().Find(2)) << "the fallen";
    Enemy(2)->SetHP(100);
    hud->m_targetManager->Add(Member(1, 1, 2));
    Step(2);
    std::vector<std::pair<float, std::string>> placed;
    for (const auto& [index, item] : hud->m_targetManager->Items())
        placed.emplace_back(item->Object()->Position().x, item->Object()->Name());
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> names;
    for (const auto& [x, name] : placed) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

// Each enemy's button takes its slot's colour and a boss its own mark; only the locked one shows the lock-on mark and
// effect.
TEST_F(BattleHudTest, AnEnemysButtonShowsItsSlotItsRankAndTheLock) {
    Open({1, 2});
    Enemy(1)->SetIsBoss(true);
    hud->m_targetManager->Init();
    const auto& colours = hud->m_targetManager->casCOLOR;
    ASSERT_GE(colours.Count(), 5);
    const Handle<BattleTargetItem> items[] = {hud->m_targetManager->Items().At(0), hud->m_targetManager->Items().At(1)};
    const auto mark = [](const Handle<BattleTargetItem>& item) {
        return item->Object()->FindDescendant("Enemy_Mark_Color_Change")->Get<Sprite>();
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const int slot = Member(1, 1, i)->BattleCharaData->posId % 5;
        EXPECT_EQ(mark(items[i])->color, colours[slot]);
        EXPECT_EQ(mark(items[i])->sprite == "enemy_mark_02", i == 1) << "the boss's mark";
    }
    ASSERT_NE(Member(1, 1, 0)->BattleCharaData->posId % 5, Member(1, 1, 1)->BattleCharaData->posId % 5);

    items[0]->DidTap();
    Step();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->Object()->FindDescendant("LockOnMark")->IsActive(), i == 0);
        ASSERT_TRUE(items[i]->LockOnEffect());
        EXPECT_EQ(items[i]->LockOnEffect()->IsActive(), i == 0);
    }
}

// A tap on an enemy's model locks onto it as its button does, whatever the window's shape; a second tap releases it,
// and a point beside the models aims at nobody.
TEST_F(BattleHudTest, ATapOnAnEnemysModelLocksOntoItInAnyWindow) {
    const Handle<Game_BA_CameraManager> rig =
        Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
    Open({1, 2});
    hud->m_targetManager->Init();
    rig->Initialize();
    const Handle<Camera> lens = rig->GetEnableCamera();
    // The sample enemies come from bundles that this test does not serve: each stands as the body of the kit.
    for (int i = 0; i < 2; ++i) {
        DestroyImmediate(Member(1, 1, i)->BattleObject->Get<Game_Enemy_Base>());
        Resources::Instantiate("Game/Chara/Kit/Body", Member(1, 1, i)->BattleObject);
    }
    // Nor the party's: the dialog that says so would take the taps.
    const auto noDialog = [] {
        for (const Handle<DialogCommon>& dialog : SceneObject::FindAll<DialogCommon>())
            DestroyImmediate(dialog->Object());
    };
    ASSERT_TRUE(lens);
    const Ref<MultiPlay_BattleCharaData> own = m_battle->CharaList.At(1);
    const auto centre = [](const MultiPlay_BattleData::Member& enemy) {
        Bounds box;
        for (const Handle<MeshRenderer>& part : enemy->BattleObject->GetAllInChildren<MeshRenderer>())
            box.Encapsulate(part->WorldBounds());
        return box.Center();
    };
    // The lens looks at the enemies from behind the party, as the battle's framing does.
    const Vec3 between = (Member(1, 1, 0)->BattleObject->Position() + Member(1, 1, 1)->BattleObject->Position()) / 2.0f;
    const auto frame = [&] {
        lens->Object()->SetPosition(between + Vec3(0, 3, -9));
        lens->Object()->LookAt(between + Vec3(0, 1, 0));
    };
    for (const Vec2& size : {Vec2(1136, 640), Vec2(900, 560), Vec2(1280, 600), Vec2(800, 800)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::SetDisplaySize(int(size.x), int(size.y));
        frame();
        Step(2);
        frame();
        for (int i = 0; i < 2; ++i) {
            const MultiPlay_BattleData::Member enemy = Member(1, 1, i);
            const Vec3 seen = lens->WorldToViewport(centre(enemy));
            const Vec2 pixel = Vec2(seen) * Screen::Size();
            ASSERT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1 && seen.z > 0)
                << seen.x << ", " << seen.y << ", " << seen.z;
            ASSERT_TRUE(hud->m_targetManager->PickAt(pixel)) << pixel.x << ", " << pixel.y;
            EXPECT_EQ(hud->m_targetManager->PickAt(pixel)->Member(), enemy);
            noDialog();
            UiDriver::TapPixels(pixel);
            frame();
            Step();
            EXPECT_EQ(own->LockOnMember(), enemy->UniqueID()) << i;
        }
        noDialog();
        UiDriver::TapPixels(Vec2(lens->WorldToViewport(centre(Member(1, 1, 1)))) * Screen::Size());
        Step();
        EXPECT_EQ(own->LockOnMember(), 0) << "the second tap releases";
        EXPECT_FALSE(hud->m_targetManager->PickAt(Vec2(2, Screen::Height() / 2)));
    }
}

// A tap in the middle of a lens that looks straight at an enemy, along the axes, aims at that enemy.
TEST_F(BattleHudTest, ATapStraightAheadAlongTheAxesAimsAtTheEnemyThere) {
    const Handle<Game_BA_CameraManager> rig =
        Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
    Open({1});
    hud->m_targetManager->Init();
    rig->Initialize();
    const Handle<Camera> lens = rig->GetEnableCamera();
    ASSERT_TRUE(lens);
    const MultiPlay_BattleData::Member enemy = Member(1, 1, 0);
    DestroyImmediate(enemy->BattleObject->Get<Game_Enemy_Base>());
    Resources::Instantiate("Game/Chara/Kit/Body", enemy->BattleObject);
    Screen::SetDisplaySize(1136, 640);
    Bounds box;
    for (const Handle<MeshRenderer>& part : enemy->BattleObject->GetAllInChildren<MeshRenderer>())
        box.Encapsulate(part->WorldBounds());
    const auto frame = [&] {
        lens->Object()->SetPosition(box.Center() + Vec3(0, 0, -9));
        lens->Object()->SetRotation(Quat(1, 0, 0, 0));
    };
    frame();
    Step(2);
    frame();
    const Handle<BattleTargetItem> aimed = hud->m_targetManager->PickAt(Screen::Size() / 2.0f);
    ASSERT_TRUE(aimed);
    EXPECT_EQ(aimed->Member(), enemy);
}

TEST_F(BattleHudTest, TheQueueShowsSkillsBeforeItemsAndMarksTheNext) {
    Open();
    const auto queue = hud->m_skillReserveManager;
    queue->AddReserveItem(m_battle->CharaList.At(1), 10200001, 0);
    queue->AddReserveSkill(Member(0, 1, 0), 0, 0);
    queue->AddReserveSkill(Member(0, 1, 1), 0, 1);
    const auto marked = [&] {
        for (const Handle<SceneObject>& entry : queue->Entries())
            if (entry->Get<BattleSkillReserveItem>()->NextMark()->IsActive()) return entry->Name();
        return std::string();
    };
    EXPECT_EQ(marked(), "0001") << "the first skill, though the item came first";
    queue->DeleteReserve();
    EXPECT_EQ(marked(), "0002");
    // The entry carried out slides away without its mark, which the next one has taken over.
    Step();
    int marks = 0;
    for (const Handle<BattleSkillReserveItem>& entry : queue->Object()->GetAllInChildren<BattleSkillReserveItem>())
        if (entry->NextMark() && entry->NextMark()->IsActiveInHierarchy()) ++marks;
    EXPECT_EQ(marks, 1) << "two entries carry the next mark";
    queue->CancelReserveSkill(Member(0, 1, 1), 0, 1);
    EXPECT_EQ(marked(), "1000") << "only the item is left";
}

// A friend's reservation that comes in as a shared battle is torn down is shown no more in the next battle, where it
// stood at the head of the queue, named for a player far away.
TEST_F(BattleHudTest, AReservationThatCameAfterTheLastBattleEndedIsNotInTheNextBattlesQueue) {
    AddPlayer(2, 2);
    Open();
    const auto queue = hud->m_skillReserveManager;
    stage->m_mainStep = Game_BattleArea_Base::eMainStep::Last_Init;
    Step();
    m_battle->InterruptSkillList[0] = {0, Member(0, 2, 0)->UniqueID(), 1, false};
    Step();
    ASSERT_EQ(queue->Entries().Count(), 1) << "the late reservation reaches the queue of the battle torn down";

    SyncData_MultiPlay::m_charaList.Remove(2);
    StartBattle({1});
    stage->Battle_Initialize();
    stage->m_mainStep = Game_BattleArea_Base::eMainStep::End;
    Step();
    EXPECT_TRUE(queue->Entries().empty());
    m_battle->InterruptSkillList[0] = {0, Member(0, 1, 0)->UniqueID(), 2, false};
    Step();
    ASSERT_EQ(queue->Entries().Count(), 1);
    EXPECT_EQ(TextOf(BattleHud::LabelOf(queue->Entries()[0], "Player_Name_Lab")), PartyMember(1, 0)->Name());
}

// An entry still sliding away as the battle ends goes with the rest of its queue, rather than slide on in the next.
TEST_F(BattleHudTest, AnEntrySlidingAwayAsTheBattleEndsIsNotInTheNextBattle) {
    Open();
    const auto queue = hud->m_skillReserveManager;
    queue->AddReserveSkill(Member(0, 1, 0), 0, 0);
    queue->AddReserveSkill(Member(0, 1, 1), 0, 1);
    StepSeconds(0.5f);
    queue->DeleteReserve();
    stage->m_mainStep = Game_BattleArea_Base::eMainStep::Last_Init;
    Step();
    StartBattle({1});
    stage->Battle_Initialize();
    stage->m_mainStep = Game_BattleArea_Base::eMainStep::End;
    Step();
    EXPECT_TRUE(queue->Entries().empty());
    EXPECT_TRUE(queue->Object()->GetAllInChildren<BattleSkillReserveItem>(Inactive::Include).empty());
}

TEST_F(BattleHudTest, AnItemEntryNamesTheOwnersFirstStandingMemberOrAnotherPlayersLeaderAndIsTakenBackWithoutOne) {
    AddPlayer(2, 2);
    Open();
    const auto queue = hud->m_skillReserveManager;
    const auto text = [&](int entry, const char* label) {
        return TextOf(BattleHud::LabelOf(queue->Entries()[entry], label));
    };
    ASSERT_TRUE(m_battle->CharaList.At(1)->IsOwner());
    PartyMember(1, 0)->SetHP(0);
    queue->AddReserveItem(m_battle->CharaList.At(1), 10200001, 0);
    SyncData_MultiPlay::m_charaList.At(2)->SetLeaderDF(PartyMember(2, 1)->CharaID());
    queue->AddReserveItem(m_battle->CharaList.At(2), 10200001, 1);
    EXPECT_EQ(text(0, "Player_Name_Lab"), PartyMember(1, 1)->Name()) << "the first who stands";
    EXPECT_EQ(text(1, "Player_Name_Lab"), PartyMember(2, 1)->Name()) << "the other player's leader";
    EXPECT_EQ(text(1, "Item_Name_Lab"), std::string(MasterData::Item->Find(10200001)->NAME));
    const auto fairy = [&](int entry) { return queue->Entries()[entry]->FindDescendant("Fairy_Mark")->Get<Sprite>(); };
    EXPECT_EQ(fairy(0)->sprite, "fairy_mark_01");
    EXPECT_EQ(fairy(1)->sprite, "fairy_mark_02");
    EXPECT_FALSE(queue->Entries()[1]->FindDescendant("Icon_Skill_Texture")->IsActive());

    // Nobody of the party stands: the player's own reservation is taken back and its button is ready again.
    BattleStart start;
    start.PT_ITEM = {MakeRef(ManualItemInfo{.NO = 1, .DF = 10200001})};
    ResponseDataCommon common;
    common.INV = MakeRef<InventoryList>();
    common.INV->RCK = {MakeRef(InventoryInfo{.ID = 1, .DF = 10200001, .QTY = 40})};
    hud->m_itemManager->Init(start, &common);
    const Handle<BattleItemListItem> button = hud->m_itemManager->Items().At(1);
    m_battle->SetBattleLogTurn(2);
    button->DidTapItem();
    ASSERT_EQ(button->Step(), BattleItemListItem::EItemGaugeStep::ReserveWait);
    PartyMember(1, 1)->SetHP(0);
    queue->AddReserveItem(m_battle->CharaList.At(1), 10200001, 1);
    EXPECT_FALSE(queue->Entries()[2]->IsActive());
    EXPECT_EQ(button->Step(), BattleItemListItem::EItemGaugeStep::Accept);
}

TEST_F(BattleHudTest, TheTacticsListShowsTheOtherFourAndTheChoiceReachesTheRecord) {
    Open();
    const Handle<Game_UI_Strategy_Manager> menu = hud->m_strategyManager;
    ASSERT_TRUE(menu);
    menu->SetStrategyKind(eStrategyKind::eSkillBan, false);
    menu->OpenList();
    List<std::string> captions;
    const Handle<SceneObject> grid = menu->m_listitem_Child->Parent();
    for (const Handle<SceneObject>& item : grid->Children())
        if (item->IsActive() && item != menu->m_listitem_Child)
            captions.Add(item->Get<Game_UI_Strategy_Button>()->m_textLabel_StrategyName->text);
    EXPECT_EQ(captions, (List<std::string>{"全力で行こう！", "攻撃だけだよ！", "アイテムＮＧ！", "いのちを大事に！"}));
    EXPECT_EQ(GameStateManager::Instance()->Strategy(), eStrategyKind::eSkillBan);
    EXPECT_EQ(Game_UI_Strategy_Manager::GetStrategyName(eStrategyKind::eNone), "");
}

// The open tactics list and a queue of four reservations stand apart, the queue below the list and above the skill
// gauges, in windows of several shapes, so that neither hides the other.
TEST_F(BattleHudTest, TheOpenTacticsListAndTheQueueOfReservationsStandApartAboveTheSkillGauges) {
    // The chat's button, which a shared room shows at the left edge in a battle too.
    const Handle<SceneObject> chat = Resources::Instantiate("UI/Chat/Chat");
    ASSERT_TRUE(chat);
    Open();
    const Handle<SceneObject> chatButton = chat->FindDescendant("ChatButton");
    ASSERT_TRUE(chatButton && chatButton->Get<UiRect>());
    const auto queue = hud->m_skillReserveManager;
    queue->AddReserveSkill(Member(0, 1, 0), 0, 0);
    queue->AddReserveSkill(Member(0, 1, 1), 0, 1);
    queue->AddReserveSkill(Member(0, 1, 0), 1, 2);
    queue->AddReserveItem(m_battle->CharaList.At(1), 10200001, 0);
    const Handle<Game_UI_Strategy_Manager> menu = hud->m_strategyManager;
    using Steps = Game_UI_Strategy_Manager::eMainStep;
    menu->m_mainButton->DecideButton();
    ASSERT_TRUE(StepUntil([&] { return menu->Step() == Steps::Visible; }));
    for (const Vec2& size : {Vec2(1136, 640), Vec2(1280, 720), Vec2(900, 560), Vec2(1280, 600), Vec2(800, 800)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::SetDisplaySize(int(size.x), int(size.y));
        Step(2);
        List<Box> choices = List<Box>::Empty();
        for (const Handle<SceneObject>& item : menu->m_listitem_Child->Parent()->Children())
            if (item->IsActive() && item != menu->m_listitem_Child) choices.Add(BoxOf(*item->Get<UiRect>()));
        ASSERT_EQ(choices.Count(), 4);
        // The chat's window keeps its place in the design's middle, so on a screen wider than the design's the button
        // stands in from the edge, where the list opens.
        if (size.x / size.y <= 1136.0f / 640.0f)
            for (const Box& choice : choices)
                EXPECT_FALSE(choice.Overlaps(BoxOf(*chatButton->Get<UiRect>()))) << "a choice under the chat's button";
        List<Box> rows = List<Box>::Empty();
        const Handle<SceneObject> gaugeRows = hud->m_skillGaugeManager->Object()->FindChild("Rows");
        ASSERT_TRUE(gaugeRows);
        for (const Handle<SceneObject>& row : gaugeRows->Children())
            if (row->IsActive()) rows.Add(BoxOf(*row->Get<UiRect>()));
        ASSERT_GT(rows.Count(), 0);
        int entries = 0;
        for (const Handle<SceneObject>& entry : queue->Entries()) {
            if (!entry->IsActiveInHierarchy()) continue;
            ++entries;
            const Box shown = BoxOf(*entry->Get<UiRect>());
            for (const Box& choice : choices) EXPECT_FALSE(shown.Overlaps(choice)) << entry->Name();
            for (const Box& row : rows) EXPECT_FALSE(shown.Overlaps(row)) << entry->Name() << " on the skill gauges";
        }
        EXPECT_EQ(entries, 4);
    }
}

// More reservations than the room above the skill gauges holds at the usual spacing: the rows close up, the last
// stays above the gauges and every member's name still shows; the sixth waits out of sight.
TEST_F(BattleHudTest, AQueueOfSixStaysAboveTheSkillGaugesWithEveryNameInSight) {
    Open();
    const auto queue = hud->m_skillReserveManager;
    QueueSix();
    StepSeconds(0.5f);
    List<Box> rows = List<Box>::Empty();
    for (const Handle<SceneObject>& row : hud->m_skillGaugeManager->Object()->FindChild("Rows")->Children())
        if (row->IsActive()) rows.Add(BoxOf(*row->Get<UiRect>()));
    ASSERT_GT(rows.Count(), 0);
    ASSERT_EQ(queue->Entries().Count(), 6);
    List<Handle<SceneObject>> entries = queue->Entries();
    entries.RemoveAll([](const Handle<SceneObject>& entry) { return !entry->IsActiveInHierarchy(); });
    ASSERT_EQ(entries.Count(), BattleSkillReserveManager::kShownRows);
    EXPECT_EQ(entries.back()->Name(), "1004") << "the last item waits";
    for (int i = 0; i < entries.Count(); ++i) {
        const Box shown = BoxOf(*entries[i]->Get<UiRect>());
        for (const Box& row : rows) EXPECT_FALSE(shown.Overlaps(row)) << entries[i]->Name() << " on the skill gauges";
        const Box name = BoxOf(*entries[i]->FindDescendant("Player_Name_Lab")->Get<UiRect>());
        for (int j = i + 1; j < entries.Count(); ++j)
            EXPECT_FALSE(name.Overlaps(BoxOf(*entries[j]->Get<UiRect>())))
                << entries[i]->Name() << "'s name under " << entries[j]->Name();
    }
}

// The queue as the turns carry it out: an entry carried out gives its row up as it slides away, so that the rest move
// up to the top at the spacing of their own count, and one that waited out of sight comes in; no two rows cover each
// other's bar, icon or name. The spacing counted the entry sliding away as a row and kept it after it had gone.
TEST_F(BattleHudTest, TheQueuesRowsCloseUpForTheEntriesLeftAsEachIsCarriedOut) {
    Open();
    const auto queue = hud->m_skillReserveManager;
    QueueSix();
    StepSeconds(0.5f);
    const auto shown = [&] {
        List<Handle<SceneObject>> rows = List<Handle<SceneObject>>::Empty();
        for (const Handle<SceneObject>& child : queue->Object()->Children())
            if (child->IsActive()) rows.Add(child);
        rows.Sort([](const auto& a, const auto& b) { return a->Name() < b->Name(); });
        return rows;
    };
    const float top = shown()[0]->LocalPosition().y;
    const auto part = [](const Handle<SceneObject>& entry, std::string_view name) {
        return BoxOf(*entry->FindDescendant(name)->Get<UiRect>());
    };
    // After each carried out: the rows shown, and their names in order.
    const std::vector<std::vector<std::string>> after = {
        {"0001", "0002", "0003", "1004", "1005"}, {"0002", "0003", "1004", "1005"}, {"1004", "1005"}};
    const std::vector<int> carriedOut = {1, 1, 2};
    for (size_t step = 0; step < after.size(); ++step) {
        SCOPED_TRACE(testing::Message() << "after step " << step);
        for (int i = 0; i < carriedOut[step]; ++i) queue->DeleteReserve();
        StepSeconds(0.5f);
        const List<Handle<SceneObject>> rows = shown();
        std::vector<std::string> names;
        for (const Handle<SceneObject>& row : rows) names.push_back(row->Name());
        EXPECT_EQ(names, after[step]);
        ASSERT_FALSE(rows.empty());
        EXPECT_FLOAT_EQ(rows[0]->LocalPosition().y, top) << "the next stands at the top";
        for (int i = 0; i + 1 < rows.Count(); ++i) {
            const float pitch = rows[i]->LocalPosition().y - rows[i + 1]->LocalPosition().y;
            EXPECT_GE(pitch, 31.0f) << rows[i]->Name();
            if (rows.Count() <= BattleSkillReserveManager::kRoomyRows) EXPECT_FLOAT_EQ(pitch, 42.0f) << rows[i]->Name();
            for (const char* name : {"Plate", "Icon_Skill_Texture", "Player_Name_Lab"})
                EXPECT_FALSE(part(rows[i], name).Overlaps(part(rows[i + 1], name))) << rows[i]->Name() << "'s " << name;
        }
        for (const Handle<SceneObject>& row : rows)
            EXPECT_FLOAT_EQ(row->FindChild("Skill_Rec_Info_Tween")->LocalPosition().x, 0) << row->Name() << " slid in";
    }
}

// While an entry carried out or taken back slides away, no other row stands on it: the rows after it move up once it
// has gone. They closed up at once, and the one sliding away lay over the next, its name over the other's
// (「ガレンルカ」).
TEST_F(BattleHudTest, AnEntrySlidingAwayLiesOverNoOtherRow) {
    Open();
    const auto queue = hud->m_skillReserveManager;
    const std::pair<const char*, std::function<void()>> takings[] = {
        {"the head carried out", [&] { queue->DeleteReserve(); }},
        {"the second taken back", [&] { queue->CancelReserveSkill(Member(0, 1, 1), 0, 1); }},
        {"an item taken back", [&] { queue->CancelReserveItem(m_battle->CharaList.At(1)); }}};
    for (const auto& [name, take] : takings) {
        SCOPED_TRACE(name);
        queue->DeleteAllReserve();
        QueueSix();
        StepSeconds(0.5f);
        const float top = queue->Entries()[0]->LocalPosition().y;
        take();
        for (int frame = 0; frame < 8; ++frame) {
            Step();
            List<Box> names = List<Box>::Empty();
            for (const Handle<BattleSkillReserveItem>& entry :
                 hud->Object()->GetAllInChildren<BattleSkillReserveItem>())
                if (const Handle<SceneObject> label = entry->Object()->FindDescendant("Player_Name_Lab");
                    label && label->IsActiveInHierarchy())
                    names.Add(BoxOf(*label->Get<UiRect>()));
            ASSERT_GE(names.Count(), 4);
            for (int i = 0; i < names.Count(); ++i)
                for (int j = i + 1; j < names.Count(); ++j)
                    EXPECT_FALSE(names[i].Overlaps(names[j])) << "two names on each other in frame " << frame;
        }
        StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(queue->Entries()[0]->LocalPosition().y, top) << "the rows left move up once it has gone";
    }
}

TEST_F(BattleHudTest, TheTacticsStartAtFullPowerAndATapDuringTheOpeningSlideClosesTheListAfterIt) {
    Open();
    const Handle<Game_UI_Strategy_Manager> menu = hud->m_strategyManager;
    menu->Reset();
    EXPECT_EQ(menu->GetStrategyKind(), eStrategyKind::eFullPower) << "a first run, without the preference";
    EXPECT_EQ(menu->m_mainButton->m_textLabel_StrategyName->text, "全力で行こう！");
    menu->SetStrategyKind(eStrategyKind::eItemBan, false);
    EXPECT_EQ(menu->m_mainButton->m_textLabel_StrategyName->text, "アイテムＮＧ！");

    using Steps = Game_UI_Strategy_Manager::eMainStep;
    menu->m_mainButton->DecideButton();
    Step();
    ASSERT_EQ(menu->Step(), Steps::Slide_I);
    EXPECT_TRUE(menu->m_tweenAnim_Parent->IsActive());
    menu->m_mainButton->DecideButton();
    EXPECT_FALSE(menu->IsOpenRequested());
    // The slide in runs to its end; only then does the list slide out.
    List<Steps> seen{menu->Step()};
    EXPECT_TRUE(StepUntil([&] {
        if (menu->Step() != seen.back()) seen.Add(menu->Step());
        return menu->Step() == Steps::Wait;
    }));
    EXPECT_EQ(seen, (List<Steps>{Steps::Slide_I, Steps::Visible, Steps::Slide_O, Steps::Wait}));
    EXPECT_FALSE(menu->m_tweenAnim_Parent->IsActive());
    EXPECT_EQ(menu->GetStrategyKind(), eStrategyKind::eItemBan) << "opening and closing chooses nothing";
}

// A choice travels to the player's own battle record through the room; the battle's start also marks it as the one
// before. Outside a battle nothing is chosen.
TEST_F(BattleHudTest, TheTacticsChosenReachTheBattleRecordAndNothingIsChosenOutsideABattle) {
    RoomClient::SetOffline(true);
    RoomClient::JoinOrCreateRoom("solo", {});
    Step(2);
    ASSERT_TRUE(RoomClient::InstantiateRoomObject(PhotonView_MultiPlay::sc_strTemplate, Vec3(0), Quat(1, 0, 0, 0)));
    Step(2);
    Open();
    const Handle<Game_UI_Strategy_Manager> menu = hud->m_strategyManager;
    const Ref<MultiPlay_BattleCharaData> own = m_battle->CharaList.At(1);
    menu->SetStrategyKind(eStrategyKind::eInochiDaiji, true);
    Step(2);
    EXPECT_EQ(own->NowStrategy(), static_cast<int>(eStrategyKind::eInochiDaiji));
    EXPECT_EQ(own->BeforeStrategy(), static_cast<int>(eStrategyKind::eInochiDaiji));
    menu->SetStrategyKind(eStrategyKind::eSkillBan, false);
    Step(2);
    EXPECT_EQ(own->NowStrategy(), static_cast<int>(eStrategyKind::eSkillBan));
    EXPECT_EQ(own->BeforeStrategy(), static_cast<int>(eStrategyKind::eInochiDaiji))
        << "only a reset marks the one before";

    menu->Reset();
    Step(2);
    EXPECT_EQ(own->BeforeStrategy(), static_cast<int>(eStrategyKind::eSkillBan)) << "a battle's start marks it again";

    SyncData_MultiPlay::m_playerID = 9;  // a player in no battle
    menu->SetStrategyKind(eStrategyKind::eNormalAttack, false);
    Step(2);
    EXPECT_EQ(GameStateManager::Instance()->Strategy(), eStrategyKind::eSkillBan);
    EXPECT_EQ(own->NowStrategy(), static_cast<int>(eStrategyKind::eSkillBan));
}

// --- Escape and the advent battle's pause

TEST_F(BattleHudTest, TheEscapeGaugeDrainsFromTheSecondTurnInBattleTimeAndOnlyAnEmptyGaugeReserves) {
    Open();
    const Handle<BattleEscapeManager> escape = hud->m_escapeManager;
    ASSERT_TRUE(escape);
    escape->SetDraw(true);
    const Handle<SceneObject> icon = escape->Object()->FindDescendant("Escape_Icon1_On");
    ASSERT_TRUE(icon);
    const Handle<Button> button = escape->Object()->Get<Button>();
    ASSERT_TRUE(button);
    const Ref<MultiPlay_BattleCharaData> own = m_battle->CharaList.At(1);
    m_battle->SetBattleLogTurn(1);
    StepSeconds(3);
    EXPECT_EQ(escape->Gauge(), 1) << "the first turn keeps it full";
    EXPECT_FALSE(button->AcceptsClicks()) << "a full gauge shows the button locked";
    m_battle->SetBattleLogTurn(2);
    for (const auto& [chain, escapedOrJoined] : {std::pair{1, false}, {0, true}}) {
        m_battle->SetSkillChainCount(chain);
        m_battle->SetIsEscapeOrJoin(escapedOrJoined);
        StepSeconds(1);
        EXPECT_EQ(escape->Gauge(), 1) << "chain " << chain << ", escaped or joined " << escapedOrJoined;
    }
    m_battle->SetSkillChainCount(0);
    m_battle->SetIsEscapeOrJoin(false);
    stage->SetTimeScale(Game_BattleArea_Base::eTimeScaleKind::Main, 2.0f);
    StepSeconds(1);
    EXPECT_NEAR(escape->Gauge(), 0.6f, 0.02f) << "two seconds of battle time in one at double speed";
    stage->SetTimeScale(Game_BattleArea_Base::eTimeScaleKind::Main, 1.0f);
    StepSeconds(2.9f);
    ASSERT_GT(escape->Gauge(), 0);
    ASSERT_LT(escape->Gauge(), 0.05f);
    escape->ButtonClick();
    EXPECT_FALSE(own->EscapeReserve()) << "still locked at " << escape->Gauge();
    EXPECT_FALSE(icon->IsActive());
    EXPECT_FALSE(button->AcceptsClicks()) << "and looks it at " << escape->Gauge();
    StepSeconds(1);
    EXPECT_EQ(escape->Gauge(), 0) << "never below empty";
    EXPECT_TRUE(button->AcceptsClicks()) << "an empty gauge lights the button";
    escape->ButtonClick();
    EXPECT_TRUE(own->EscapeReserve());
    EXPECT_TRUE(icon->IsActive());
    escape->SetDraw(true);
    EXPECT_FALSE(button->AcceptsClicks()) << "the next battle's full gauge locks it again";
}

TEST_F(BattleHudTest, AnAdventBattleSwapsInThePauseWhoseWindowFreezesTheBattleUntilGoneOnOrRetired) {
    MasterData::AdventBattle = Record<MasterAdventBattle>(fmt::format(R"(
RankingList:
  - ID: 1
    EnemyList:
      - DF: 4
        ScoreList:
          - {{eKind: eUSE_CHAR, name: in the party, score: 200, border: {}}}
          - {{eKind: eUSE_CHAR, name: not in the party, score: 300, border: 999999}}
          - {{eKind: eTOTAL_DAMAGE, name: damage, score: 0.5, isDiapNum: true}}
          - {{eKind: eCHAR_DEAD, name: a fall, score: -100}})",
                                                                      PartyMember(1, 0)->DF()));
    Open({4});
    m_battle->IsAdventBattle = true;
    m_battle->AdventRankingID = 1;
    m_battle->AdventEnemyDF = 4;
    m_battle->AdventBattleInit();
    const Handle<BattleEscapeManager> escape = hud->m_escapeManager;
    escape->SetDraw(true);
    Step();
    EXPECT_FALSE(escape->Object()->IsActive());
    ASSERT_TRUE(escape->m_pause && escape->m_pause->IsActive());
    const Handle<BattlePauseManager> pause = escape->m_pause->Get<BattlePauseManager>();
    pause->ButtonClick();
    ASSERT_TRUE(pause->Window());
    EXPECT_TRUE(m_battle->IsAdventBattleStop);
    const auto rows = [&](const char* grid) {
        List<std::string> texts;
        for (const Handle<SceneObject>& row : pause->Window()->FindChild(grid)->Children())
            if (row->IsActive())
                texts.Add(BattleHud::LabelOf(row, "Achieve_Item_Lab")->text + " " +
                          BattleHud::LabelOf(row, "Score_Num_Lab")->text + " " +
                          BattleHud::LabelOf(row, "Achievement_Num_Lab")->text);
        return texts;
    };
    const List<std::string> upper = rows("Achieve_Wid/Scroll View/Grid");
    ASSERT_EQ(upper.Count(), 3);
    EXPECT_EQ(upper[0], "in the party 200 1");
    EXPECT_EQ(upper[1], "not in the party 0 0");
    EXPECT_EQ(upper[2].rfind("damage ", 0), 0u) << upper[2];
    const List<std::string> lower = rows("Achieve_Wid/Grid (1)");
    ASSERT_EQ(lower.Count(), 1);
    EXPECT_EQ(lower[0].rfind("a fall ", 0), 0u) << lower[0];
    // The penalties' rows stand in line with the rules' rows above them.
    Step();
    const auto leftOf = [&](const char* grid) {
        for (const Handle<SceneObject>& row : pause->Window()->FindChild(grid)->Children())
            if (row->IsActive()) return BoxOf(*row->Get<UiRect>()).min.x;
        return 0.f;
    };
    const Box rule = BoxOf(*pause->Window()->FindChild("Achieve_Wid/Scroll View/Grid")->Child(0)->Get<UiRect>());
    EXPECT_NEAR(leftOf("Achieve_Wid/Grid (1)"), leftOf("Achieve_Wid/Scroll View/Grid"),
                0.01f * (rule.max.x - rule.min.x))
        << "the penalties stand apart from the rules";
    // The rows read as one list: the box that takes the wheel and a drag for the rules' view covers the penalties too,
    // and leaves the buttons under them their own.
    const Handle<SceneObject> area = pause->Window()->FindChild("Achieve_Wid/Drag Area");
    const Handle<BoxCollider> taking = area->Get<BoxCollider>();
    const Vec3 low = area->ToWorld(taking->center - taking->size / 2.0f);
    const Vec3 high = area->ToWorld(taking->center + taking->size / 2.0f);
    const Box taken{glm::min(Vec2(low), Vec2(high)), glm::max(Vec2(low), Vec2(high))};
    for (const Handle<SceneObject>& row : pause->Window()->FindChild("Achieve_Wid/Grid (1)")->Children())
        if (row->IsActive()) EXPECT_TRUE(taken.Contains(BoxOf(*row->Get<UiRect>()))) << "a penalty";
    for (const char* button : {"Btn_01", "Btn_02"})
        EXPECT_FALSE(taken.Overlaps(BoxOf(*pause->Window()->FindDescendant(button)->Get<UiRect>()))) << button;

    pause->Retire();
    StepSeconds(1);
    UiDriver::Tap("いいえ");
    StepSeconds(1);
    EXPECT_TRUE(pause->Window()) << "a no keeps the window";
    EXPECT_TRUE(m_battle->IsAdventBattleStop);
    EXPECT_FALSE(m_battle->IsAdventBattleGiveup);
    pause->Retire();
    StepSeconds(1);
    UiDriver::Tap("はい");
    StepSeconds(1);
    EXPECT_FALSE(pause->Window());
    EXPECT_FALSE(m_battle->IsAdventBattleStop);
    EXPECT_TRUE(m_battle->IsAdventBattleGiveup);

    pause->ButtonClick();
    ASSERT_TRUE(pause->Window());
    m_battle->SetIsFinish(true);
    Step();
    EXPECT_FALSE(pause->Window()) << "the battle's end closes it";
    EXPECT_FALSE(m_battle->IsAdventBattleStop);
}

TEST_F(BattleHudTest, ThePartyLeadersSlotTakesTheLeadersColourOnTheTurnBar) {
    BattleCharaData leader("a", true);
    BattleCharaData other("b", true);
    other.posId = 3;
    BattleCharaData enemy("c", false);
    EXPECT_EQ(BattleTurnIconManger::GetColorIndex(leader), BattleTurnIconManger::ECharaKind::eLEADER);
    EXPECT_EQ(BattleTurnIconManger::GetColorIndex(other), BattleTurnIconManger::ECharaKind::ePARTY);
    EXPECT_EQ(BattleTurnIconManger::GetColorIndex(enemy), BattleTurnIconManger::ECharaKind::eENEMY);
}

// An icon rises into its slot; a window resized while it rises, or in the frame that the bar is moved, moves the slots,
// and the icons end where their slots are now.
TEST_F(BattleHudTest, TurnIconsEndInTheirSlotsWhenTheWindowChangesAsTheyRise) {
    Open();
    const Handle<BattleTurnIconManger> bar = hud->m_turnManager;
    bar->SetDrawEnable(true);
    ASSERT_EQ(bar->Icons().Count(), BattleTurnIconManger::kIcons);
    const auto expectInSlots = [&](const std::string& when) {
        for (int i = 0; i < bar->Icons().Count(); ++i)
            EXPECT_LT(glm::distance(bar->Icons()[i]->Object()->Position(), bar->m_atrIconRoot[i]->Position()), 1e-4f)
                << "icon " << i << " " << when;
    };
    const Vec3 before = bar->m_atrIconRoot[0]->Position();
    for (const auto& [width, height] : {std::pair(1024, 768), std::pair(1280, 640), std::pair(1136, 640)}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        bar->Move(m_battle->GetBattleActionTurnMemberList(true));
        Step(2);
        Screen::SetDisplaySize(width, height);
        Step();
        expectInSlots("in the frame of the resize to " + size);
        StepSeconds(0.5f);
        expectInSlots("after rising through a resize to " + size);
        Screen::SetDisplaySize(height == 640 ? 1024 : 1136, height == 640 ? 768 : 640);
        bar->Move(m_battle->GetBattleActionTurnMemberList(true));
        StepSeconds(0.5f);
        expectInSlots("after a resize in the frame of the move, from " + size);
        Screen::SetDisplaySize(width, height);
        Step();
    }
    EXPECT_LT(glm::distance(bar->m_atrIconRoot[0]->Position(), before), 1e-4f) << "back at the first size";
}

// Another player's name in a notice whose text may carry markup of its own: no colour codes of the player's, and no
// longer than the HUD has room for.
TEST(BattleHudNames, AnotherPlayersNameLosesItsColourCodesAndIsCut) {
    const struct {
        std::string typed, shown;
    } cases[] = {
        {"アン", "アン"},
        {"[ff0000]ローグ[-]", "ローグ"},
        {"[b]太字[/b]", "太字"},
        {"あいうえおかきくけこさしすせそ", "あいうえおかきくけこさし"},
    };
    for (const auto& c : cases) EXPECT_EQ(BattleHud::PlayerName(c.typed), c.shown) << c.typed;
}

TEST_F(BattleHudTest, TheJoinQuestionAnswersOnceAfterItHasClosedAndShowsAPlayersNameAsTyped) {
    RoomClient::SetOffline(true);
    RoomClient::JoinOrCreateRoom("solo", {});
    Step(2);
    ASSERT_EQ(RoomClient::MasterActorNumber(), 1);
    AddPlayer(2, 1);
    const auto host = SyncData_MultiPlay::m_charaList.At(2);
    host->SetName("[ff0000]とても長い名前のホストさん");
    const Handle<BattleJoinDialog> dialog = Resources::Instantiate<BattleJoinDialog>(BattleJoinDialog::kTemplate);
    ASSERT_TRUE(dialog);
    List<EButtonKind> answers;
    dialog->Init(host, Unowned([&answers](EButtonKind answer) { answers.Add(answer); }));
    EXPECT_FALSE(dialog->m_scrPlayerName->markup);
    EXPECT_EQ(dialog->m_scrPlayerName->text, Unicode::Substring(std::string(host->DispName()), 0, 12))
        << "the name the room shows, cut to its length";
    dialog->OnDecide();
    dialog->OnCancel();
    EXPECT_TRUE(answers.empty()) << "the answer waits for the closing motion";
    StepSeconds(1);
    EXPECT_EQ(answers, (List<EButtonKind>{EButtonKind::eDECIDE}));
    EXPECT_FALSE(dialog->Object()->IsActive());

    // The host mark tells the room's master client from any other host, on the same dialog opened again.
    EXPECT_FALSE(dialog->m_goHostMark->IsActive()) << "player 2 is not the master";
    dialog->Init(SyncData_MultiPlay::m_charaList.At(1),
                 Unowned([&answers](EButtonKind answer) { answers.Add(answer); }));
    EXPECT_TRUE(dialog->Object()->IsActive());
    EXPECT_TRUE(dialog->m_goHostMark->IsActive()) << "player 1 holds the room";
    dialog->OnCancel();
    StepSeconds(1);
    EXPECT_EQ(answers, (List<EButtonKind>{EButtonKind::eDECIDE, EButtonKind::eCANCEL}));
}

TEST_F(BattleHudTest, TheChainWindowLastsThreeSecondsOfBattleTimeAndShowsItsBonus) {
    Open();
    const Handle<BattleSkillChainGaugeManager> chain = hud->m_skillChainGaugeManager;
    m_battle->SetSkillChainCount(1);
    chain->Init();
    StepSeconds(2.9f);
    EXPECT_TRUE(chain->SetTime(1001)) << "2.9 s after the skill";
    StepSeconds(0.2f);
    EXPECT_FALSE(chain->SetTime(1001)) << "3.1 s: the window is over";
    EXPECT_FALSE(chain->ChainObject()->IsActive());
    const auto percent = [&] { return BattleHud::LabelOf(chain->ChainObject(), "Chain_Percent_Num_Lab")->text; };
    const auto shown = [&](const char* name) { return chain->ChainObject()->FindDescendant(name)->IsActive(); };
    for (const auto& [count, text, four, seven] : {std::tuple{3, "40％", false, false},
                                                   {4, "60％", true, false},
                                                   {6, "100％", true, false},
                                                   {7, "120％", false, true}}) {
        m_battle->SetSkillChainCount(count);
        chain->Chain();
        EXPECT_EQ(percent(), text) << count;
        EXPECT_EQ(shown("Efc_4Chain"), four) << count;
        EXPECT_EQ(shown("Efc_7Chain"), seven) << count;
    }
}

// A player whose last chain was in an earlier battle and who joins this one in the middle of a chain is shown this
// battle's chain, not the earlier one's ended count.
TEST_F(BattleHudTest, AChainSeenFirstInTheMiddleShowsThisBattlesCount) {
    Open();
    const Handle<BattleSkillChainGaugeManager> chain = hud->m_skillChainGaugeManager;
    m_battle->SetSkillChainCount(1);
    chain->Init();
    m_battle->SetSkillChainCount(0);
    StepSeconds(3.5f);
    StartBattle({1});
    m_battle->SetSkillChainCount(4);
    chain->Chain();
    EXPECT_EQ(BattleHud::LabelOf(chain->ChainObject(), "Chain_Num_Lab")->text, "4");
    EXPECT_EQ(BattleHud::LabelOf(chain->ChainObject(), "Chain_Percent_Num_Lab")->text, "60％");
}

// The chain's count, its caption and its bonus stand clear below its bar, on a window as wide as the design and a wider
// one, where the count's top lay on the bar.
TEST_F(BattleHudTest, TheChainsCountStandsClearOfItsBar) {
    Open();
    const Handle<BattleSkillChainGaugeManager> chain = hud->m_skillChainGaugeManager;
    for (const Vec2& size : {Vec2(1136, 640), Vec2(1600, 720)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::SetDisplaySize(int(size.x), int(size.y));
        m_battle->SetSkillChainCount(3);
        chain->Init();
        chain->Chain();
        StepSeconds(0.5f);
        const Handle<SceneObject> bar = chain->GaugeObject()->FindDescendant("Bar");
        ASSERT_TRUE(bar && bar->IsActiveInHierarchy());
        const Box under = BoxOf(*bar->Get<UiRect>());
        for (const char* name : {"Chain_Num_Lab", "Chain_Caption", "Chain_Percent_Caption", "Chain_Percent_Num_Lab"}) {
            const Handle<Label> label = BattleHud::LabelOf(chain->ChainObject(), name);
            ASSERT_TRUE(label && label->Object()->IsActiveInHierarchy()) << name;
            EXPECT_LT(BoxOf(*label).max.y, under.min.y) << name << " reaches up onto the bar";
        }
    }
}

// The chain's count reads as one with its caption, 「1連鎖」 or 「12連鎖」, where a gap as wide as two digits stood
// between a count of one digit and 連鎖.
TEST_F(BattleHudTest, TheChainsCountStandsRightBesideItsCaption) {
    Open();
    const Handle<BattleSkillChainGaugeManager> chain = hud->m_skillChainGaugeManager;
    for (const int count : {1, 12}) {
        m_battle->SetSkillChainCount(count);
        chain->Init();
        chain->Chain();
        StepSeconds(0.5f);
        const Handle<Label> number = BattleHud::LabelOf(chain->ChainObject(), "Chain_Num_Lab");
        const Handle<Label> caption = BattleHud::LabelOf(chain->ChainObject(), "Chain_Caption");
        ASSERT_EQ(number->text, std::to_string(count));
        const Box digits = BoxOf(*number), word = BoxOf(*caption);
        const float gap = (word.min.x - digits.max.x) / (digits.max.x - digits.min.x) * number->TextSize().x;
        EXPECT_GE(gap, 0) << count << ": the count runs into its caption";
        EXPECT_LE(gap, 12) << count << ": the count stands apart from its caption";
    }
}

// An enemy's gauge carries the boss's mark for a boss and the plain one otherwise, and its side's colour by its slot.
TEST_F(BattleHudTest, AnEnemysGaugeMarksABossAndTakesTheColourOfItsSlot) {
    Open({1, 2});
    Enemy(1)->SetIsBoss(true);
    for (const auto& [index, sprite] : {std::pair{0, "enemy_mark"}, {1, "enemy_mark_02"}}) {
        SCOPED_TRACE(index);
        const auto member = Member(1, 1, index);
        ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
        const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
        gauge->SetData(member);
        ASSERT_TRUE(gauge->m_iconColor);
        EXPECT_EQ(gauge->m_iconColor->sprite, sprite);
        ASSERT_EQ(gauge->m_acMarkColor.Count(), Game_UI_LifeGauge_Base::playerNum);
        EXPECT_EQ(gauge->m_iconColor->color, gauge->m_acMarkColor[member->BattleCharaData->posId % 5]);
    }
}

// Every enemy's name shows at the size of the others beside its level, the seven letters of a boss's too, where a long
// name was shrunk to fit a field made for five.
TEST_F(BattleHudTest, AnEnemysNameKeepsItsSizeBesideItsLevel) {
    Open({1, 4, 5});
    int names = 0;
    for (int index = 0; index < 3; ++index) {
        const auto member = Member(1, 1, index);
        ASSERT_TRUE(member && member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
        const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
        const Handle<Label> name = gauge->m_textLabel_CharaName, level = gauge->m_textLabel_Level;
        ASSERT_TRUE(name && level);
        SCOPED_TRACE(name->text);
        if (Unicode::Length(name->text) >= 6) ++names;
        EXPECT_EQ(name->Layout().fontSize, name->fontSize);
        EXPECT_EQ(level->Layout().fontSize, level->fontSize);
        // The name starts at the left of its field; the level's box is its text.
        const Box field = BoxOf(*name), shown = BoxOf(*level);
        const float nameEnd = field.min.x + (field.max.x - field.min.x) * name->Layout().size.x / name->Size().x;
        const float levelStart = shown.min.x;
        EXPECT_LT(nameEnd, levelStart) << "the name runs into the level";
    }
    EXPECT_EQ(names, 2) << "the bosses' long names are among them";
}

// A player's avatar wears its player's colour, and the local player's own also its mark; other party members show their
// turn number instead.
TEST_F(BattleHudTest, AnAvatarsGaugeWearsItsPlayersColourAndOnlyTheLocalPlayersOwnMark) {
    AddPlayer(2, 1);
    Open();
    struct Want {
        int player, index;
        bool turn, colour, mine;
    };
    for (const Want& want :
         {Want{1, 0, false, true, true}, Want{1, 1, true, false, false}, Want{2, 0, false, true, false}}) {
        SCOPED_TRACE(std::to_string(want.player) + "-" + std::to_string(want.index));
        const auto member = Member(0, want.player, want.index);
        ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
        const Handle<SceneObject> turn =
            member->BattleCharaData->lifeGaugeBase->Object()->FindDescendant("Chara_Action_Turn");
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->FindChild("Chara_Action_Turn_Lab")->IsActive(), want.turn);
        EXPECT_EQ(turn->FindChild("Chara_Color_Mark")->IsActive(), want.colour);
        EXPECT_EQ(turn->FindChild("Chara_My_Mark")->IsActive(), want.mine);
        if (want.colour)
            EXPECT_EQ(turn->FindChild("Chara_Color_Mark")->Get<Sprite>()->color,
                      SyncData_MultiPlay::m_charaList.At(want.player)->MarkColor());
    }
}

// Two members who stand close together on the screen have their gauges one above the other, not on top of each other.
TEST_F(BattleHudTest, GaugesOfMembersStandingCloseTogetherDoNotCoverEachOther) {
    Open();
    StepSeconds(1);
    const auto first = Member(0, 1, 0), second = Member(0, 1, 1);
    ASSERT_TRUE(first->BattleObject && second->BattleObject);
    second->BattleObject->SetPosition(first->BattleObject->Position() + Vec3(0.3f, 0, 0.2f));
    Step(2);
    List<Handle<Game_UI_LifeGauge_Base>> gauges = List<Handle<Game_UI_LifeGauge_Base>>::Empty();
    for (const Handle<Game_UI_LifeGauge_Base>& gauge : hud->Object()->GetAllInChildren<Game_UI_LifeGauge_Base>())
        if (gauge->Object()->IsActiveInHierarchy()) gauges.Add(gauge);
    ASSERT_GE(gauges.Count(), 3);
    for (int i = 0; i < gauges.Count(); ++i)
        for (int j = i + 1; j < gauges.Count(); ++j)
            EXPECT_FALSE(AnyOverlaps(DrawnOf(gauges[i]->Object()), DrawnOf(gauges[j]->Object()))) << i << " and " << j;

    // One at no place on the screen, as a member out of sight may have, neither lifts nor is lifted.
    const Handle<SceneObject> lost = SceneObject::Create("Lost", gauges[0]->Object()->Parent());
    const Handle<Widget> box = lost->Add<Widget>();
    box->size = {150, 44};
    lost->SetLocalPosition(Vec3(std::nanf("")));
    const Vec3 before = gauges[0]->Object()->LocalPosition();
    Game_UI_LifeGauge_Manager::Unstack({box, gauges[0]->Object()->Get<UiRect>()});
    EXPECT_EQ(gauges[0]->Object()->LocalPosition(), before);
}

// A member who stands far back, or high, has its gauge below the turn order and below the chain's bar and cut-in while
// those show, and still on none of the others.
TEST_F(BattleHudTest, GaugesStayBelowTheTurnOrderAndTheChain) {
    Open();
    StepSeconds(1);
    const auto member = Member(0, 1, 0), beside = Member(0, 1, 1);
    ASSERT_TRUE(member->BattleObject && beside->BattleObject && hud->m_turnManager);
    const Handle<BattleSkillChainGaugeManager> chain = hud->m_skillChainGaugeManager;
    const auto gaugesShown = [&] {
        List<Handle<UiRect>> gauges = List<Handle<UiRect>>::Empty();
        for (const Handle<Game_UI_LifeGauge_Base>& gauge : hud->Object()->GetAllInChildren<Game_UI_LifeGauge_Base>())
            if (gauge->Object()->IsActiveInHierarchy()) gauges.Add(gauge->Object()->Get<UiRect>());
        return gauges;
    };
    const auto check = [&](const char* when, const List<Handle<SceneObject>>& pieces) {
        SCOPED_TRACE(when);
        const List<Handle<UiRect>> gauges = gaugesShown();
        ASSERT_GE(gauges.Count(), 3);
        for (int i = 0; i < gauges.Count(); ++i) {
            const List<Box> drawn = DrawnOf(gauges[i]->Object());
            for (const Handle<SceneObject>& piece : pieces) {
                ASSERT_TRUE(piece && piece->IsActiveInHierarchy()) << piece->Name();
                EXPECT_FALSE(AnyOverlaps(drawn, {BoxOf(*piece->Get<UiRect>())})) << i << " and " << piece->Name();
            }
            for (int j = i + 1; j < gauges.Count(); ++j)
                EXPECT_FALSE(AnyOverlaps(drawn, DrawnOf(gauges[j]->Object()))) << i << " and " << j;
        }
    };
    // Where the camera would show them: one across the turn order's lower edge with another just below it, then one
    // above the top of the screen, beside the chain's bar and cut-in.
    const Handle<UiRect> first = member->BattleCharaData->lifeGaugeBase->Object()->Get<UiRect>();
    const Handle<UiRect> second = beside->BattleCharaData->lifeGaugeBase->Object()->Get<UiRect>();
    const Handle<SceneObject> space = first->Object()->Parent();
    const Vec3 edge = space->ToLocal(hud->m_turnManager->Object()->Get<UiRect>()->WorldCorners()[0]);
    first->Object()->SetLocalPosition(Vec3(edge.x + 100, edge.y, 0));
    second->Object()->SetLocalPosition(Vec3(edge.x + 130, edge.y - first->Height(), 0));
    hud->m_lifeGaugeManager->KeepClear();
    check("under the turn order", {hud->m_turnManager->Object()});

    m_battle->SetSkillChainCount(2);
    chain->Init();
    chain->Chain();
    Step(2);
    first->Object()->SetLocalPosition(Vec3(0, 400, 0));
    second->Object()->SetLocalPosition(Vec3(60, 150, 0));
    hud->m_lifeGaugeManager->KeepClear();
    check("high, in a chain", {hud->m_turnManager->Object(), chain->GaugeObject(), chain->ChainObject()});
}

// A gauge lies on no combatant's body, its own or another's, where there is room for it, nor under a skill's banner: an
// enemy's gauge that would hang on the body of the enemy beside it, and a member's that would lie under the party's
// banner. Set down from under the banner, that one may take the place of the member beside it, whose name and bar have
// then no room left but on their own body, as where there is none they lie there rather than on another's.
TEST_F(BattleHudTest, GaugesLieOnNoBodyAndUnderNoBanner) {
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    const auto localBox = [&](const UiRect& rect) {
        Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        for (const Vec3& corner : rect.WorldCorners()) {
            box.min = glm::min(box.min, Vec2(space->ToLocal(corner)));
            box.max = glm::max(box.max, Vec2(space->ToLocal(corner)));
        }
        return box;
    };
    // What a gauge draws of itself: not its balloons and lock-on mark, which come and go over the others.
    const auto drawn = [&](const Handle<Game_UI_LifeGauge_Base>& gauge) {
        List<Box> parts = List<Box>::Empty();
        for (const Handle<UiRect>& part : gauge->Object()->GetAllInChildren<UiRect>()) {
            // Nor its frame, which draws nothing, nor a part without a size, such as the empty row of states.
            bool passing = part->Object() == gauge->Object() || part->Size().x <= 0 || part->Size().y <= 0;
            for (Handle<SceneObject> at = part->Object(); at && at != gauge->Object(); at = at->Parent())
                passing |= at->Name() == "Serif" || at->Name() == "Serifs" || at->Name() == "LockOn";
            if (!passing) parts.Add(localBox(*part));
        }
        return parts;
    };
    const auto check = [&](const char* when, const List<Box>& above, bool onItsOwn = false) {
        SCOPED_TRACE(when);
        int gauges = 0;
        for (const auto& [key, owner] : m_battle->MemberList) {
            const Handle<Game_UI_LifeGauge_Base> gauge =
                owner->BattleCharaData ? owner->BattleCharaData->lifeGaugeBase : nullptr;
            if (!gauge || !gauge->Object()->IsActiveInHierarchy()) continue;
            ++gauges;
            for (const Box& part : drawn(gauge)) {
                for (const Box& piece : above) EXPECT_FALSE(part.Overlaps(piece)) << owner->Name() << " under it";
                for (const auto& [other, combatant] : m_battle->MemberList) {
                    if (!combatant->BattleObject || !combatant->BattleObject->IsActiveInHierarchy()) continue;
                    if (onItsOwn && combatant == owner) continue;
                    for (const Handle<MeshRenderer>& body : combatant->BattleObject->GetAllInChildren<MeshRenderer>())
                        EXPECT_FALSE(part.Overlaps(OutlineBox(*body, space)))
                            << owner->Name() << "'s gauge on " << combatant->Name() << "'s " << body->Object()->Name();
                }
            }
        }
        EXPECT_GE(gauges, 4);
    };
    const auto member = Member(0, 1, 0);
    const auto foe = Member(1, 1, 0), beside = Member(1, 1, 1);
    ASSERT_TRUE(member->BattleObject && foe && foe->BattleCharaData && foe->BattleCharaData->lifeGaugeBase);
    ASSERT_TRUE(beside && beside->BattleObject);
    check("where they stand", {});
    // An enemy's gauge hangs on the body of the one beside it, as when it stands before that one and is short.
    const Box body = BodyBox(beside->BattleObject, space);
    ASSERT_LT(body.min.x, body.max.x);
    foe->BattleCharaData->lifeGaugeBase->Object()->SetLocalPosition(Vec3((body.min + body.max) / 2.0f, 0));
    hud->m_lifeGaugeManager->KeepClear();
    check("an enemy's on the body of the one beside it", {});

    const Handle<Game_UI_SkillName> banner = hud->m_skillNameScr;
    banner->SetInfo("特別講義");
    banner->Bringin();
    StepSeconds(0.3f);
    const Box shown = localBox(*banner->Object()->Get<UiRect>());
    // The member's gauge hangs where the banner is.
    const Handle<SceneObject> under = member->BattleCharaData->lifeGaugeBase->Object();
    under->SetLocalPosition(Vec3((shown.min + shown.max) / 2.0f, 0));
    hud->m_lifeGaugeManager->KeepClear();
    check("a member under the banner", {shown}, true);
}

// The warning over a member whom an enemy aims at stands beside its head, clear of the column that the numbers over it
// rise through, however tall the member stands: the hit's number and a miss rose across it.
TEST_F(BattleHudTest, TheWarningOverAnAimedAtMemberStandsClearOfTheNumbersThatRiseOverIt) {
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<Game_UI_LifeGauge_Base> gauge = Member(0, 1, 0)->BattleCharaData->lifeGaugeBase;
    const Handle<SceneObject> body = Member(0, 1, 0)->BattleCharaData->GetNode_Body();
    ASSERT_TRUE(gauge && body);
    gauge->SetLockOnMark(true);
    Step();
    ASSERT_TRUE(gauge->m_lockOnMark->IsActiveInHierarchy());
    struct Case {
        const char* what;
        int value;
        int result;
    };
    for (const Case& c : {Case{"a hit", 5, 0}, Case{"a hit of four digits", 1234, 0}, Case{"a miss", 0, 2}}) {
        SCOPED_TRACE(c.what);
        const Handle<SceneObject> number = hud->DamageCreate(body, c.value, 0, false, c.result);
        ASSERT_TRUE(number);
        int seen = 0;
        // While it rises; the camera swings meanwhile, and the mark and the number go along.
        for (int frame = 0; frame < 15 && number; ++frame) {
            const Box mark = BoxOf(*gauge->m_lockOnMark->Get<UiRect>());
            for (const Handle<Label>& label : number->GetAllInChildren<Label>()) {
                if (label->text.empty() || !label->Object()->IsActiveInHierarchy()) continue;
                ++seen;
                // From the member's feet to the top of the screen, wherever on the body its anchor lies.
                Box column = BoxOf(*label);
                column.min.y = -1;
                column.max.y = 1;
                EXPECT_FALSE(mark.Overlaps(column))
                    << "frame " << frame << ": the mark " << mark.min.x << ".." << mark.max.x << ", " << label->text
                    << " " << column.min.x << ".." << column.max.x;
            }
            Step();
        }
        EXPECT_GT(seen, 0);
        if (number) DestroyImmediate(number);
    }
}

// In a battle that a second party of four joined, every name and bar of the eight members and their enemies stands
// clear of the buttons at the top right with their captions (にげる, ×2), of the targets' panel with ねらう, of the
// tactics, the turn order and the skills, on a window of the design's size and on a wider and a squarer one, from
// each side of the camera's swing.
TEST_F(BattleHudTest, TheNamesOfEightMembersStandUnderNoButtonOrPanel) {
    AddPlayer(1, 4);
    AddPlayer(2, 4);
    const Handle<Camera> lens = OpenOnKitBodies();
    ASSERT_TRUE(lens);
    hud->m_targetManager->Init();
    // What a piece draws: each of its shown pictures and texts, the captions below its buttons among them.
    const auto drawnOf = [](const Handle<SceneObject>& piece, bool gauge) {
        List<Box> parts = List<Box>::Empty();
        for (const Handle<UiRect>& part : piece->GetAllInChildren<UiRect>()) {
            if (!part->Get<Label>() && !part->Get<ImageWidget>()) continue;
            bool passing = false;
            for (Handle<SceneObject> at = part->Object(); gauge && at && at != piece; at = at->Parent())
                passing |= at->Name() == "Serif" || at->Name() == "Serifs" || at->Name() == "LockOn";
            if (!passing) parts.Add(BoxOf(*part));
        }
        return parts;
    };
    for (const Vec2& size : {Vec2(1136, 640), Vec2(1280, 600), Vec2(1024, 768), Vec2(1280, 800)})
        for (const float yaw : {32.0f, 42.0f, 52.0f}) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " from " << yaw);
            Screen::SetDisplaySize(int(size.x), int(size.y));
            FrameAsTheRig(lens, yaw);
            StepSeconds(0.5f);
            const std::pair<const char*, Handle<SceneObject>> pieces[] = {
                {"にげる", hud->m_escapeManager->Object()},
                {"×2", hud->m_timeScaleToggle->Object()},
                {"ねらう", hud->m_targetManager->Object()},
                {"the tactics", hud->m_strategyManager->m_mainButton->Object()},
                {"the turn order", hud->m_turnManager->Object()},
                {"the skills", hud->m_skillGaugeManager->Object()}};
            int gauges = 0;
            for (const auto& [key, owner] : m_battle->MemberList) {
                const Handle<Game_UI_LifeGauge_Base> gauge =
                    owner->BattleCharaData ? owner->BattleCharaData->lifeGaugeBase : nullptr;
                if (!gauge || !gauge->Object()->IsActiveInHierarchy()) continue;
                ++gauges;
                for (const Box& part : drawnOf(gauge->Object(), true))
                    for (const auto& [name, piece] : pieces) {
                        ASSERT_TRUE(piece) << name;
                        if (!piece->IsActiveInHierarchy()) continue;
                        for (const Box& drawn : drawnOf(piece, false))
                            EXPECT_FALSE(part.Overlaps(drawn)) << owner->Name() << "'s gauge under " << name;
                    }
            }
            EXPECT_GE(gauges, 10) << "eight members and their enemies";
        }
}

// In a battle of three parties of four, the twelve members' names, levels and bars stand apart from each other and
// from the enemies', which hang from their models' own nodes, on a window of the design's size, on a wider, a squarer
// and a taller one, from each side of the swing of the camera where the battle's rig rests.
TEST_F(BattleHudTest, TheNamesOfTwelveMembersStandApart) {
    for (const int party : {1, 2, 3}) AddPlayer(party, 4);
    const Handle<Camera> lens = OpenOnKitBodies(true);
    ASSERT_TRUE(lens);
    const auto drawnOf = [](const Handle<SceneObject>& gauge) {
        List<Box> parts = List<Box>::Empty();
        for (const Handle<UiRect>& part : gauge->GetAllInChildren<UiRect>()) {
            if (!part->Get<Label>() && !part->Get<ImageWidget>() && !part->Get<ProgressBar>()) continue;
            bool passing = false;
            for (Handle<SceneObject> at = part->Object(); at && at != gauge; at = at->Parent())
                passing |= at->Name() == "Serif" || at->Name() == "Serifs" || at->Name() == "LockOn";
            if (!passing) parts.Add(BoxOf(*part));
        }
        return parts;
    };
    for (const Vec2& size : {Vec2(1136, 640), Vec2(1280, 600), Vec2(1024, 768), Vec2(1280, 800)})
        for (const float yaw : {32.0f, 42.0f, 52.0f}) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " from " << yaw);
            Screen::SetDisplaySize(int(size.x), int(size.y));
            FrameAsTheRig(lens, yaw);
            StepSeconds(0.5f);
            std::vector<std::pair<std::string, List<Box>>> gauges;
            for (const auto& [key, owner] : m_battle->MemberList) {
                const Handle<Game_UI_LifeGauge_Base> gauge =
                    owner->BattleCharaData ? owner->BattleCharaData->lifeGaugeBase : nullptr;
                if (gauge && gauge->Object()->IsActiveInHierarchy())
                    gauges.emplace_back(owner->Name(), drawnOf(gauge->Object()));
            }
            EXPECT_GE(gauges.size(), 13u) << "twelve members and their enemies";
            for (size_t i = 0; i < gauges.size(); ++i)
                for (size_t j = i + 1; j < gauges.size(); ++j) {
                    bool over = false;
                    for (const Box& a : gauges[i].second)
                        for (const Box& b : gauges[j].second) over |= a.Overlaps(b);
                    EXPECT_FALSE(over) << gauges[i].first << "'s gauge over " << gauges[j].first << "'s";
                }
        }
}

// Among the members of two and of three parties, as the battle's own camera frames them over its whole swing, on the
// window the game is laid out for and on a taller one, two names and bars that stand side by side in a row keep a gap
// between them: set down a unit apart, one's level ran into the next one's mark and name, and a row of them read as
// one line of names. And an enemy's name and bar, which hang from its model's own node, stay just over that model:
// set down after the party's, the cotton beast's rose 75 over it, among the members' names.
class BattleRowTest : public BattleHudTest {
protected:
    void CheckEnemysNamesLieOnNoMembersBody(std::initializer_list<int> enemies);
    void CheckNamesInARowKeepAGap(int players) {
        constexpr float kLeastGap = 8;
        // Over the top of its model, where its node holds it, and a little.
        constexpr float kOverTheModel = 20;
        for (int player = 1; player <= players; ++player) AddPlayer(player, 4);
        const Handle<Camera> lens = OpenOnKitBodies(true);
        ASSERT_TRUE(lens);
        const Handle<Game_BA_CameraManager> rig = Game_BA_CameraManager::GetInst();
        ASSERT_TRUE(rig);
        const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
        for (const Vec2& size : {Vec2(1136, 640), Vec2(1280, 800)})
            for (float yaw = rig->m_cameraAreaLow; yaw <= rig->m_cameraAreaHigh; yaw += 2) {
                SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " from " << yaw);
                Screen::SetDisplaySize(int(size.x), int(size.y));
                FrameAsTheRig(lens, yaw);
                StepSeconds(0.5f);
                std::vector<std::pair<std::string, Box>> gauges;
                for (const auto& [key, owner] : m_battle->MemberList) {
                    const Handle<Game_UI_LifeGauge_Base> gauge =
                        owner->BattleCharaData ? owner->BattleCharaData->lifeGaugeBase : nullptr;
                    if (!gauge || !gauge->Object()->IsActiveInHierarchy()) continue;
                    Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
                    for (const Box& part : DrawnOf(gauge->Object())) {
                        box.min = glm::min(box.min, Vec2(space->ToLocal(Vec3(part.min, 0))));
                        box.max = glm::max(box.max, Vec2(space->ToLocal(Vec3(part.max, 0))));
                    }
                    gauges.emplace_back(owner->Name(), box);
                    if (!owner->IsEnemy() || !owner->BattleObject) continue;
                    Box model{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
                    for (const Handle<MeshRenderer>& part : owner->BattleObject->GetAllInChildren<MeshRenderer>())
                        if (part->IsEnabled() && part->Object()->Name() != "chara_shadow") {
                            const Box outline = OutlineBox(*part, space);
                            model.min = glm::min(model.min, outline.min);
                            model.max = glm::max(model.max, outline.max);
                        }
                    if (model.min.x > model.max.x) continue;
                    EXPECT_LE(box.min.y - model.max.y, kOverTheModel) << owner->Name() << "'s name floats over it";
                    EXPECT_TRUE(box.min.x < model.max.x && model.min.x < box.max.x)
                        << owner->Name() << "'s name beside it";
                }
                EXPECT_GT(gauges.size(), size_t(4 * players)) << "the members and their enemies";
                for (size_t i = 0; i < gauges.size(); ++i)
                    for (size_t j = i + 1; j < gauges.size(); ++j) {
                        const Box &a = gauges[i].second, &b = gauges[j].second;
                        if (a.max.y <= b.min.y || b.max.y <= a.min.y) continue;
                        EXPECT_GE(std::max(a.min.x - b.max.x, b.min.x - a.max.x), kLeastGap)
                            << gauges[i].first << " beside " << gauges[j].first;
                    }
            }
    }
};

TEST_F(BattleRowTest, NamesAmongTwoPartiesKeepAGapAndOverTheirEnemies) {
    CheckNamesInARowKeepAGap(2);
}

TEST_F(BattleRowTest, NamesAmongThreePartiesKeepAGapAndOverTheirEnemies) {
    CheckNamesInARowKeepAGap(3);
}

// An enemy that stands in front of a member, as the cotton beast does before the fourth of a party, keeps its name and
// bar off the member's body, wherever the battle's camera rests and on a wide and a small window: hung from its node
// they lay across the member's knees, where they read as the member's own.
void BattleRowTest::CheckEnemysNamesLieOnNoMembersBody(std::initializer_list<int> enemies) {
    // How far a member's body may reach into it as the models breathe, before it finds another place.
    constexpr float kSway = 3;
    AddPlayer(1, 4);
    const Handle<Camera> lens = OpenOnKitBodies(true, enemies);
    ASSERT_TRUE(lens);
    const Handle<Game_BA_CameraManager> rig = Game_BA_CameraManager::GetInst();
    ASSERT_TRUE(rig);
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    const auto inSpace = [&](const Box& box) {
        return Box{Vec2(space->ToLocal(Vec3(box.min, 0))), Vec2(space->ToLocal(Vec3(box.max, 0)))};
    };
    int checked = 0;
    for (const Vec2& size : {Vec2(1280, 720), Vec2(900, 560), Vec2(1136, 640)})
        for (float yaw = rig->m_cameraAreaLow; yaw <= rig->m_cameraAreaHigh; yaw += 4) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " from " << yaw);
            Screen::SetDisplaySize(int(size.x), int(size.y));
            FrameAsTheRig(lens, yaw);
            StepSeconds(0.5f);
            for (const auto& [key, enemy] : m_battle->MemberList) {
                if (!enemy->IsEnemy() || !enemy->BattleCharaData || !enemy->BattleCharaData->lifeGaugeBase) continue;
                const Handle<SceneObject> gauge = enemy->BattleCharaData->lifeGaugeBase->Object();
                if (!gauge->IsActiveInHierarchy()) continue;
                // Still its own: over the upper half of its model, or just above it.
                Box shown{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
                for (const Box& drawn : DrawnOf(gauge)) {
                    shown.min = glm::min(shown.min, inSpace(drawn).min);
                    shown.max = glm::max(shown.max, inSpace(drawn).max);
                }
                Box model{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
                for (const Handle<MeshRenderer>& part : enemy->BattleObject->GetAllInChildren<MeshRenderer>())
                    if (part->IsEnabled() && part->Object()->Name() != "chara_shadow") {
                        model.min = glm::min(model.min, OutlineBox(*part, space).min);
                        model.max = glm::max(model.max, OutlineBox(*part, space).max);
                    }
                EXPECT_TRUE(shown.min.x < model.max.x && model.min.x < shown.max.x) << enemy->Name() << " beside it";
                EXPECT_GE(shown.min.y, (model.min.y + model.max.y) / 2 - 1) << enemy->Name() << " down its body";
                EXPECT_LE(shown.min.y - model.max.y, 20) << enemy->Name() << " floats over it";
                for (const auto& [other, member] : m_battle->MemberList) {
                    if (!member->IsChara() || !member->BattleObject) continue;
                    ++checked;
                    for (const Handle<MeshRenderer>& part : member->BattleObject->GetAllInChildren<MeshRenderer>()) {
                        if (!part->IsEnabled() || part->Object()->Name() == "chara_shadow") continue;
                        const Box body = OutlineBox(*part, space);
                        for (const Box& drawn : DrawnOf(gauge)) {
                            const Box seen = inSpace(drawn);
                            const Vec2 reach = glm::min(seen.max, body.max) - glm::max(seen.min, body.min);
                            EXPECT_LE(std::min(reach.x, reach.y), kSway)
                                << enemy->Name() << "'s name on " << member->Name() << "'s " << part->Object()->Name()
                                << ", " << reach.x << " by " << reach.y;
                        }
                    }
                }
            }
        }
    EXPECT_GT(checked, 0);
}

// The cotton beast before the party's fourth, and a jelly there, as where the practice wood's jellies come in twos.
TEST_F(BattleRowTest, AnEnemysNameLiesOnNoMembersBody) {
    CheckEnemysNamesLieOnNoMembersBody({1, 2});
}

TEST_F(BattleRowTest, TheNamesOfTwoJelliesLieOnNoMembersBody) {
    CheckEnemysNamesLieOnNoMembersBody({1, 1});
}

// Where no place within a member's reach is clear of bodies, as when its own place lies under a piece of the HUD and it
// stands close to a neighbour, its name and bar lie on its own body rather than on the neighbour's, where they would
// read as the neighbour's name. Here two bodies without a gauge node stand side by side before the camera, each a flat
// board larger than the reach, and the member's gauge hangs at the seam between them.
TEST_F(BattleHudTest, AGaugeWithNoClearPlaceLiesOnItsOwnBodyNotAnothers) {
    const Handle<Camera> lens = OpenOnKitBodies();
    ASSERT_TRUE(lens);
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    const auto member = Member(0, 1, 0), beside = Member(0, 1, 1);
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
    ASSERT_TRUE(beside->BattleCharaData && beside->BattleCharaData->lifeGaugeBase);
    for (const auto& [key, combatant] : m_battle->MemberList)
        if (combatant != member && combatant != beside && combatant->BattleObject) {
            combatant->BattleObject->SetActive(false);
            if (combatant->BattleCharaData && combatant->BattleCharaData->lifeGaugeBase)
                combatant->BattleCharaData->lifeGaugeBase->Object()->SetActive(false);
        }
    // Seen straight from the front, so that the boards' boxes in the world are their outlines on the screen.
    FrameAsTheRig(lens, 0);
    const Vec3 seam(0, 2.5f, 0);
    const auto board = [&](const MultiPlay_BattleData::Member& who, float side) {
        who->BattleObject->DestroyChildren();
        const Handle<SceneObject> flat = SceneObject::Create("Board", who->BattleObject);
        flat->SetPosition(seam + Vec3(side * 2.0f, 0, 0));
        flat->SetRotation(Math::kNoRotation);
        const auto mesh = MakeRef<Mesh>();
        mesh->parts.Add(MeshPart{.size = Vec3(4, 6, 0.05f)});
        const Handle<MeshRenderer> renderer = flat->Add<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->SetMaterial(MakeRef<Material>());
    };
    board(member, 1);
    board(beside, -1);
    Step();
    const Box own = BodyBox(member->BattleObject, space), other = BodyBox(beside->BattleObject, space);
    ASSERT_FALSE(member->BattleCharaData->GetNode_LifeGauge()) << "a model without a node for its gauge";
    const Vec2 at(space->ToLocal(BattleHud::HudPosition(seam)));
    ASSERT_LT(std::min(std::abs(other.max.x - own.min.x), std::abs(own.max.x - other.min.x)), 2) << "side by side";
    ASSERT_GT(std::min(std::max(own.max.x, other.max.x) - at.x, at.x - std::min(own.min.x, other.min.x)), 300)
        << "the boards reach past the gauge's reach";
    ASSERT_GT(std::min(own.max.y, other.max.y) - at.y, 200);
    ASSERT_GT(at.y - std::max(own.min.y, other.min.y), 200);
    const float away = other.min.x < own.min.x ? -250.0f : 250.0f;
    // The neighbour's gauge stands low on its own board, out of the way.
    beside->BattleCharaData->lifeGaugeBase->Object()->SetLocalPosition(Vec3(at.x + away, at.y - 180, 0));
    const Handle<SceneObject> gauge = member->BattleCharaData->lifeGaugeBase->Object();
    gauge->SetLocalPosition(Vec3(at, 0));
    hud->m_lifeGaugeManager->KeepClear();
    int parts = 0;
    for (const Handle<UiRect>& part : gauge->GetAllInChildren<UiRect>()) {
        if (!part->Get<Label>() && !part->Get<ImageWidget>()) continue;
        bool passing = false;
        for (Handle<SceneObject> up = part->Object(); up && up != gauge; up = up->Parent())
            passing |= up->Name() == "Serif" || up->Name() == "Serifs" || up->Name() == "LockOn";
        if (passing) continue;
        ++parts;
        Box drawn{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        for (const Vec3& corner : part->WorldCorners()) {
            drawn.min = glm::min(drawn.min, Vec2(space->ToLocal(corner)));
            drawn.max = glm::max(drawn.max, Vec2(space->ToLocal(corner)));
        }
        EXPECT_FALSE(drawn.Overlaps(other)) << part->Object()->Name() << " on the neighbour's body";
    }
    EXPECT_GT(parts, 0);
}

// A member who stands so far back that its name and bar would lie under the turn order keeps them over itself, a
// little lower or a little to the side, rather than beside its neighbour or away at the screen's edge; turn after turn,
// as the body sways, they stay there. The kit's body has no node for its gauge, as the party's models have none.
TEST_F(BattleHudTest, AGaugeUnderTheTurnOrderStaysOverItsOwnMember) {
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    const auto member = Member(0, 1, 0);
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase && hud->m_turnManager);
    const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
    ASSERT_FALSE(member->BattleCharaData->GetNode_LifeGauge());
    const Box bar = BoxOf(*hud->m_turnManager->Object()->Get<UiRect>());
    const Box order{Vec2(space->ToLocal(Vec3(bar.min, 0))), Vec2(space->ToLocal(Vec3(bar.max, 0)))};
    const auto hangsAt = [&] {
        const Vec3 from = member->BattleCharaData->GetNode_Body()->Position() + gauge->m_offset3D;
        return Vec2(space->ToLocal(BattleHud::HudPosition(from)));
    };
    // The place on the stage where the gauge would hang across the lower left of the turn order.
    const Vec2 wanted(order.min.x + 30, order.min.y + 4);
    Vec3 best = member->BattleObject->Position();
    float nearest = std::numeric_limits<float>::max();
    for (float x = -8; x <= 8; x += 0.1f)
        for (float z = -12; z <= 4; z += 0.1f) {
            member->BattleObject->SetPosition(Vec3(x, 0, z));
            const float away = glm::length(hangsAt() - wanted);
            if (away < nearest) {
                nearest = away;
                best = Vec3(x, 0, z);
            }
        }
    ASSERT_LT(nearest, 6) << "no place on the stage hangs the gauge there";
    member->BattleObject->SetPosition(best);
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        // A sway of the body between the turns.
        member->BattleObject->SetPosition(best + Vec3(0.05f * turn, 0, 0));
        Step(2);
        const Vec2 hang = hangsAt();
        const Box body = BodyBox(member->BattleObject, space);
        const Box shown = BoxOf(*gauge->Object()->Get<UiRect>());
        const Box drawn{Vec2(space->ToLocal(Vec3(shown.min, 0))), Vec2(space->ToLocal(Vec3(shown.max, 0)))};
        EXPECT_FALSE(drawn.Overlaps(order)) << "under the turn order";
        const float aside = gauge->Object()->LocalPosition().x - hang.x, middle = (body.min.x + body.max.x) / 2;
        EXPECT_TRUE(std::abs(aside) <= 40 || (middle >= drawn.min.x && middle <= drawn.max.x))
            << "set down " << aside << " aside, reaching from " << drawn.min.x - middle << " to "
            << drawn.max.x - middle << " around the body's middle";
    }
}

// A member with no room for its name and bar over its head, as where those of the members behind it stand there, has
// them set down on itself or a little to its side, never under its feet, where they read as the name of whoever stands
// in front of it.
TEST_F(BattleHudTest, AGaugeWithNoRoomOverItsMemberIsNotSetDownUnderItsFeet) {
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    const auto member = Member(0, 1, 0);
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase && hud->m_turnManager);
    for (const auto& [key, combatant] : m_battle->MemberList)
        if (combatant != member && combatant->BattleObject) {
            combatant->BattleObject->SetActive(false);
            if (combatant->BattleCharaData && combatant->BattleCharaData->lifeGaugeBase)
                combatant->BattleCharaData->lifeGaugeBase->Object()->SetActive(false);
        }
    const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
    ASSERT_FALSE(member->BattleCharaData->GetNode_LifeGauge());
    // A small member, such as a child, so that the ground under its feet lies within the gauge's reach.
    member->BattleObject->SetLocalScale(Vec3(0.4f));
    Step(2);
    const Vec3 from = member->BattleCharaData->GetNode_Body()->Position() + gauge->m_offset3D;
    const Vec2 hang(space->ToLocal(BattleHud::HudPosition(from)));
    const Box body = BodyBox(member->BattleObject, space);
    ASSERT_GT(hang.y, body.max.y) << "the gauge hangs over the head";
    // A piece of the HUD from a little under that place up past the top of the screen, wider than the gauge's reach.
    const Handle<SceneObject> block = SceneObject::Create("Block", space);
    block->Add<Sprite>()->size = {800, 2000};
    block->SetLocalPosition(Vec3(hang.x, hang.y - 20 + 1000, 0));
    block->SetParent(hud->m_turnManager->Object(), Keep::World);
    for (int turn = 0; turn < 2; ++turn) {
        hud->m_lifeGaugeManager->KeepClear();
        const Box shown = BoxOf(*gauge->Object()->Get<UiRect>());
        const Box drawn{Vec2(space->ToLocal(Vec3(shown.min, 0))), Vec2(space->ToLocal(Vec3(shown.max, 0)))};
        EXPECT_GE(drawn.min.y, body.min.y) << "under the feet, from " << drawn.max.y << " to " << drawn.min.y
                                           << " below a body from " << body.max.y << " to " << body.min.y;
        EXPECT_LT(drawn.max.y, hang.y - 20) << "under the piece over the head";
    }
}

// Members of two, three or four parties stand where the player can tell them apart from the enemies and from each
// other: every one farther off than every enemy, none under the targets' panel, the reservations, the turn order or
// another of the HUD's pieces, and none hidden behind another by more than `mostCovered` of its body, wherever the
// camera swings and whichever of them fight from afar. Those past the eighth, who stand in a second line, may reach up
// under the turn order with their heads.
class BattleCrowdTest : public BattleHudTest {
protected:
    void CheckTheMembersStandApart(int players, float mostCovered);
    void CheckEachMemberAndItsNameCanBeSeen(int players, float mostAmongMembers = 0.35f);
};

void BattleCrowdTest::CheckTheMembersStandApart(int players, float mostCovered) {
    for (int player = 1; player <= players; ++player) AddPlayer(player, 4);
    const Handle<Camera> lens = OpenOnKitBodies();
    ASSERT_TRUE(lens);
    hud->m_targetManager->Init();
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    List<MultiPlay_BattleData::Member> party = List<MultiPlay_BattleData::Member>::Empty();
    List<MultiPlay_BattleData::Member> enemies = List<MultiPlay_BattleData::Member>::Empty();
    for (const auto& [key, combatant] : m_battle->MemberList)
        if (combatant->BattleObject) (combatant->IsEnemy() ? enemies : party).Add(combatant);
    ASSERT_EQ(party.Count(), 4 * players);
    ASSERT_FALSE(enemies.empty());
    // A turn's worth of reservations, so that the list shows what it covers.
    for (int i = 0; i < 4; ++i) hud->m_skillReserveManager->AddReserveSkill(party[i], 0, i);
    StepSeconds(1);
    const auto drawnOf = [&](const Handle<SceneObject>& piece) {
        List<Box> parts = List<Box>::Empty();
        for (const Handle<UiRect>& part : piece->GetAllInChildren<UiRect>())
            if (part->Get<Label>() || part->Get<ImageWidget>()) parts.Add(BoxOf(*part));
        return parts;
    };
    const auto inSpace = [&](const Box& box) {
        return Box{Vec2(space->ToLocal(Vec3(box.min, 0))), Vec2(space->ToLocal(Vec3(box.max, 0)))};
    };
    const auto covered = [](const Box& a, const Box& b) {
        const Vec2 overlap = glm::max(Vec2(0), glm::min(a.max, b.max) - glm::max(a.min, b.min));
        const Vec2 sa = a.max - a.min, sb = b.max - b.min;
        return overlap.x * overlap.y / std::min(sa.x * sa.y, sb.x * sb.y);
    };
    const std::function<bool(int)> weapons[] = {[](int) { return false; }, [](int) { return true; },
                                                [](int i) { return i % 2 == 0; }, [](int i) { return i % 2 == 1; }};
    for (const float yaw : {32.0f, 42.0f, 52.0f}) {
        FrameAsTheRig(lens, yaw);
        const Vec3 eye = lens->Object()->Position(), ahead = lens->Object()->Forward();
        float nearestEnemy = std::numeric_limits<float>::max();
        for (const auto& enemy : enemies)
            nearestEnemy = std::min(nearestEnemy, glm::dot(enemy->BattleObject->Position() - eye, ahead));
        for (int pattern = 0; pattern < 4; ++pattern) {
            SCOPED_TRACE(testing::Message() << "from " << yaw << ", weapons " << pattern);
            for (int i = 0; i < party.Count(); ++i) {
                party[i]->CharaMemberData()->SetWeaponKind(
                    static_cast<int>(weapons[pattern](i) ? EWeaponKind::eBOW : EWeaponKind::eSWORD));
                party[i]->BattleObject->SetLocalPosition(stage->GetBattlePosition(party[i]));
            }
            Step();
            const std::pair<const char*, List<Box>> pieces[] = {
                {"ねらう", drawnOf(hud->m_targetManager->Object())},
                {"the reservations", drawnOf(hud->m_skillReserveManager->Object())},
                {"the turn order", drawnOf(hud->m_turnManager->Object())},
                {"the tactics", drawnOf(hud->m_strategyManager->m_mainButton->Object())},
                {"にげる", drawnOf(hud->m_escapeManager->Object())},
                {"×2", drawnOf(hud->m_timeScaleToggle->Object())},
                {"the skills", drawnOf(hud->m_skillGaugeManager->Object())}};
            List<Box> bodies = List<Box>::Empty();
            for (int i = 0; i < party.Count(); ++i) {
                const Box body = BodyBox(party[i]->BattleObject, space);
                bodies.Add(body);
                EXPECT_GT(glm::dot(party[i]->BattleObject->Position() - eye, ahead), nearestEnemy)
                    << party[i]->Name() << " stands among the enemies";
                for (const auto& [name, drawn] : pieces) {
                    if (i >= 8 && (std::string(name) == "the turn order" || std::string(name) == "the tactics"))
                        continue;
                    for (const Box& part : drawn) {
                        EXPECT_FALSE(body.Overlaps(inSpace(part))) << party[i]->Name() << " under " << name;
                    }
                }
            }
            for (int i = 0; i < bodies.Count(); ++i)
                for (int j = i + 1; j < bodies.Count(); ++j)
                    EXPECT_LE(covered(bodies[i], bodies[j]), mostCovered)
                        << party[i]->Name() << " and " << party[j]->Name();
        }
    }
}

TEST_F(BattleCrowdTest, TheEightMembersOfTwoPartiesStandApartBehindTheEnemiesAndUnderNoPanel) {
    CheckTheMembersStandApart(2, 0.35f);
}

TEST_F(BattleCrowdTest, TheSixteenMembersOfFourPartiesEachStandOnASpotOfTheirOwn) {
    CheckTheMembersStandApart(4, 0.7f);
}

// What a player sees of the parties: no member's body and no name and bar more than a third hidden by a combatant in
// front, another's name, the HUD or the window's edge, and no more than `mostAmongMembers` by the other members and
// their names alone, wherever the camera swings and whichever fight from afar, on the window the game is laid out for
// and on a narrower one, where the stage is drawn larger.
void BattleCrowdTest::CheckEachMemberAndItsNameCanBeSeen(int players, float mostAmongMembers) {
    constexpr float kMostHidden = 0.35f;
    for (int player = 1; player <= players; ++player) AddPlayer(player, 4);
    const Handle<Camera> lens = OpenOnKitBodies();
    ASSERT_TRUE(lens);
    hud->m_targetManager->Init();
    List<MultiPlay_BattleData::Member> party = List<MultiPlay_BattleData::Member>::Empty();
    for (const auto& [key, combatant] : m_battle->MemberList)
        if (combatant->BattleObject && combatant->IsChara()) party.Add(combatant);
    ASSERT_EQ(party.Count(), 4 * players);
    for (int i = 0; i < 4; ++i) hud->m_skillReserveManager->AddReserveSkill(party[i], 0, i);
    const std::function<bool(int)> weapons[] = {[](int) { return false; }, [](int) { return true; },
                                                [](int i) { return i % 2 == 0; }, [](int i) { return i % 2 == 1; }};
    for (const Vec2& size : {Vec2(1136, 640), Vec2(900, 560)}) {
        Screen::SetDisplaySize(int(size.x), int(size.y));
        StepSeconds(1);
        // Over the camera's whole swing among small enemies.
        for (const float yaw : {32.0f, 37.0f, 42.0f, 47.0f, 52.0f})
            for (int pattern = 0; pattern < 4; ++pattern) {
                SCOPED_TRACE(testing::Message()
                             << size.x << "x" << size.y << " from " << yaw << ", weapons " << pattern);
                FrameAsTheRig(lens, yaw);
                for (int i = 0; i < party.Count(); ++i) {
                    party[i]->CharaMemberData()->SetWeaponKind(
                        static_cast<int>(weapons[pattern](i) ? EWeaponKind::eBOW : EWeaponKind::eSWORD));
                    party[i]->BattleObject->SetLocalPosition(stage->GetBattlePosition(party[i]));
                }
                // The names find their places over a few frames, as each keeps its last one while it stays good.
                Step(3);
                const std::optional<BattleCrowd::Sight> sight = BattleCrowd::Measure();
                ASSERT_TRUE(sight);
                EXPECT_EQ(sight->members, party.Count());
                EXPECT_LE(sight->hidden, kMostHidden) << sight->worst;
                EXPECT_LE(sight->amongMembers, mostAmongMembers) << sight->worstAmongMembers;
            }
    }
}

// In the second line of the formation a third party's members stood straight behind those of the first two, who hid up
// to four fifths of them, and the twelve names lay across their faces. Then, in lines of their own, the third party's
// stood just to the side of the first's on the screen, nearly behind them, with up to three tenths of a body hidden.
TEST_F(BattleCrowdTest, EachMemberOfThreePartiesAndItsNameCanBeSeen) {
    CheckEachMemberAndItsNameCanBeSeen(3, 0.2f);
}

// A party alone, as one player fights, and two: the first party's fourth member stood under the targets' panel on the
// narrower window, up to four fifths hidden.
TEST_F(BattleCrowdTest, EachMemberOfOnePartyAndItsNameCanBeSeen) {
    CheckEachMemberAndItsNameCanBeSeen(1);
}

TEST_F(BattleCrowdTest, EachMemberOfTwoPartiesAndItsNameCanBeSeen) {
    CheckEachMemberAndItsNameCanBeSeen(2);
}

// The mark over a member at whom an enemy aims is a warning of its own, not the crosshair by which the targets' panel
// marks the player's own target, which on the player's member read as aiming at it; an enemy that the party aims at
// wears that crosshair.
TEST_F(BattleHudTest, AnAimedAtMemberWearsAWarningAndAnAimedAtEnemyTheTargetsCrosshair) {
    Open();
    ASSERT_TRUE(hud->m_targetManager);
    const Handle<SceneObject> target = BattleHud::Find(hud->m_targetManager->Object(), "LockOnMark");
    ASSERT_TRUE(target && target->Get<Sprite>());
    for (const auto& [who, crosshair] : {std::pair{Member(0, 1, 0), false}, {Member(1, 1, 0), true}}) {
        SCOPED_TRACE(who->Name());
        ASSERT_TRUE(who->BattleCharaData && who->BattleCharaData->lifeGaugeBase);
        const Handle<Game_UI_LifeGauge_Base> gauge = who->BattleCharaData->lifeGaugeBase;
        ASSERT_TRUE(gauge->m_lockOnMark);
        gauge->SetLockOnMark(true);
        Step();
        ASSERT_TRUE(gauge->m_lockOnMark->IsActiveInHierarchy());
        const Handle<Sprite> mark = gauge->m_lockOnMark->Get<Sprite>();
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->sprite == target->Get<Sprite>()->sprite, crosshair) << mark->sprite;
    }
}

// The crosshair on an enemy that the party aims at stands on that enemy's body, on a window of the design's size and on
// a wider and a narrower one: it took the place of the party's warning, beside a member's head, and stood 84 pixels
// left of every enemy, over the ground.
TEST_F(BattleHudTest, TheCrosshairOnAnAimedAtEnemyStandsOnItsBody) {
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    for (const Vec2& size : {Vec2(1136, 640), Vec2(1400, 640), Vec2(900, 560)}) {
        Screen::SetDisplaySize(int(size.x), int(size.y));
        Step();
        for (const auto& foe : {Member(1, 1, 0), Member(1, 1, 1)}) {
            SCOPED_TRACE(fmt::format("{} at {}×{}", foe->Name(), size.x, size.y));
            ASSERT_TRUE(foe->BattleObject && foe->BattleCharaData && foe->BattleCharaData->lifeGaugeBase);
            const Handle<Game_UI_LifeGauge_Base> gauge = foe->BattleCharaData->lifeGaugeBase;
            gauge->SetLockOnMark(true);
            Step();
            ASSERT_TRUE(gauge->m_lockOnMark->IsActiveInHierarchy());
            const Box body = BodyBox(foe->BattleObject, space);
            const Vec2 mark(space->ToLocal(gauge->m_lockOnMark->Position()));
            EXPECT_TRUE(body.Contains({mark, mark}))
                << "the crosshair " << mark.x << "," << mark.y << ", the body " << body.min.x << ".." << body.max.x
                << ", " << body.min.y << ".." << body.max.y;
            gauge->SetLockOnMark(false);
        }
    }
}

// A member's lock-on mark, as an enemy aims at it, stays where the gauge hangs from the member while the name and bar
// are set down aside, rather than floating beside them wherever they went.
TEST_F(BattleHudTest, ALockOnMarkStaysOnItsMemberWhileTheGaugeStandsAside) {
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    const auto member = Member(0, 1, 0), beside = Member(0, 1, 1), foe = Member(1, 1, 0);
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase && beside->BattleObject &&
                foe->BattleObject);
    const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
    ASSERT_TRUE(gauge->m_lockOnMark);
    gauge->SetLockOnMark(true);
    // Its place on another's body each time, so that it is set down elsewhere, a different way each time.
    List<Vec2> aside = List<Vec2>::Empty(), marked = List<Vec2>::Empty();
    for (const auto& other : {beside, foe}) {
        const Box body = BodyBox(other->BattleObject, space);
        const Vec3 place((body.min + body.max) / 2.0f, 0);
        gauge->Object()->SetLocalPosition(place);
        hud->m_lifeGaugeManager->KeepClear();
        ASSERT_TRUE(gauge->m_lockOnMark->IsActiveInHierarchy());
        aside.Add(Vec2(gauge->Object()->LocalPosition() - place));
        marked.Add(Vec2(space->ToLocal(gauge->m_lockOnMark->Position()) - place));
    }
    ASSERT_GT(glm::length(aside[0] - aside[1]), 10) << "set down the same way both times";
    EXPECT_LT(glm::length(marked[0] - marked[1]), 0.01f) << "the mark went with the bar";
}

// A lock-on mark hidden with its gauge, as a cinema hides the gauges, comes back with it while the enemy still aims;
// one taken off meanwhile stays off.
TEST_F(BattleHudTest, ALockOnMarkComesBackWithItsGaugeOnlyWhileItIsAimed) {
    Open();
    const auto member = Member(0, 1, 0);
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
    const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
    ASSERT_TRUE(gauge->m_lockOnMark);
    StepSeconds(1);
    const auto hiddenAndShown = [&] {
        member->BattleCharaData->drawFlag = false;
        Step();
        EXPECT_FALSE(gauge->m_lockOnMark->IsActiveInHierarchy()) << "hidden with its gauge";
        member->BattleCharaData->drawFlag = true;
        Step();
        return gauge->m_lockOnMark->IsActiveInHierarchy();
    };
    gauge->SetLockOnMark(true);
    Step();
    ASSERT_TRUE(gauge->m_lockOnMark->IsActiveInHierarchy());
    EXPECT_TRUE(hiddenAndShown()) << "still aimed at";
    gauge->SetLockOnMark(false);
    EXPECT_FALSE(hiddenAndShown()) << "no longer aimed at";
}

// A member's name whose place lies at its feet, as when the battle opens with the camera close over models whose bones
// still stand there, is hung over its head as high as one whose place is the top of its head.
TEST_F(BattleHudTest, ANameWhosePlaceLiesAtItsFeetIsHungOverItsHead) {
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    const auto member = Member(0, 1, 0);
    ASSERT_TRUE(member->BattleObject && member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
    const Handle<SceneObject> gauge = member->BattleCharaData->lifeGaugeBase->Object();
    const Box body = BodyBox(member->BattleObject, space);
    ASSERT_GT(body.max.y - body.min.y, 100) << "a body taller than a name is hung from afar";
    const auto hungFrom = [&](float y) {
        gauge->SetLocalPosition(Vec3((body.min.x + body.max.x) / 2.0f, y, 0));
        hud->m_lifeGaugeManager->KeepClear();
        return gauge->LocalPosition().y;
    };
    const float fromTheHead = hungFrom(body.max.y);
    EXPECT_NEAR(hungFrom(body.min.y), fromTheHead, 1);
    EXPECT_NEAR(hungFrom(body.max.y), fromTheHead, 1) << "and back";
}

// A gauge that was set down beside its place stays there while a body sways a little way into it, as models do in
// their motions, rather than leaping to another place and back.
TEST_F(BattleHudTest, AGaugeStaysWhereItStoodWhileABodySwaysALittleIntoIt) {
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<SceneObject> space = hud->m_lifeGaugeManager->Object();
    const auto foe = Member(1, 1, 0), beside = Member(1, 1, 1);
    ASSERT_TRUE(foe && foe->BattleCharaData && foe->BattleCharaData->lifeGaugeBase && beside && beside->BattleObject);
    const Handle<SceneObject> gauge = foe->BattleCharaData->lifeGaugeBase->Object();
    // Only the body sways here: the neighbour's own gauge, which would go with it, is out of the way.
    ASSERT_TRUE(beside->BattleCharaData && beside->BattleCharaData->lifeGaugeBase);
    beside->BattleCharaData->lifeGaugeBase->Object()->SetLocalPosition(Vec3(-400, -150, 0));
    // Its place on the top of the body of the one beside it, so that it is set down elsewhere.
    const Box body = BodyBox(beside->BattleObject, space);
    const Vec3 place((body.min.x + body.max.x) / 2.0f, body.max.y, 0);
    gauge->SetLocalPosition(place);
    hud->m_lifeGaugeManager->KeepClear();
    const Vec3 stood = gauge->LocalPosition();
    ASSERT_NE(stood, place) << "it was set down beside its place";
    const Vec2 half = gauge->Get<UiRect>()->Size() / 2.0f;
    const Box shown{Vec2(stood) - half, Vec2(stood) + half};
    // The body beside it sways towards it until it reaches a few units into it.
    bool reached = false;
    const Vec3 from = beside->BattleObject->Position();
    for (const Vec3& way :
         {Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        for (float step = 0.01f; step < 1 && !reached; step += 0.01f) {
            beside->BattleObject->SetPosition(from + way * step);
            const Box now = BodyBox(beside->BattleObject, space);
            const Vec2 low = glm::max(now.min, shown.min), high = glm::min(now.max, shown.max);
            reached = low.x < high.x && low.y < high.y;
        }
        if (reached) break;
        beside->BattleObject->SetPosition(from);
    }
    ASSERT_TRUE(reached) << "no sway of the body reached the gauge";
    gauge->SetLocalPosition(place + Vec3(0, 0, stood.z - place.z));
    hud->m_lifeGaugeManager->KeepClear();
    EXPECT_EQ(gauge->LocalPosition(), stood);
}

// The skills' banners and the chain's cut-in come in where no combatant of a party of four and its enemies stands,
// wherever the camera's swing is, and clear of the HUD's pieces: the party's banner under its tactics, the enemies'
// under their targets and the chain's length with its bonus below those, on a window of the design's size and on a
// wider one. They lay over the heads and names of the party's back row.
TEST_F(BattleHudTest, TheSkillBannersComeInWhereNoCombatantStands) {
    AddPlayer(1, 4);
    const Handle<Camera> lens = OpenOnKitBodies();
    ASSERT_TRUE(lens);
    int combatants = 0;
    for (const auto& [key, combatant] : m_battle->MemberList) combatants += combatant->BattleObject ? 1 : 0;
    ASSERT_GE(combatants, 6);
    const std::pair<const char*, Handle<Game_UI_SkillName>> banners[] = {{"party", hud->m_skillNameScr},
                                                                         {"enemies", hud->m_skillNameEnemyScr}};
    for (const Vec2& size : {Vec2(1136, 640), Vec2(1280, 600)})
        for (const float yaw : {32.0f, 42.0f, 52.0f}) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " from " << yaw);
            Screen::SetDisplaySize(int(size.x), int(size.y));
            FrameAsTheRig(lens, yaw);
            for (const auto& [side, banner] : banners) {
                banner->SetInfo("特別講義");
                banner->Bringin();
            }
            m_battle->SetSkillChainCount(3);
            hud->m_skillChainGaugeManager->Init();
            hud->m_skillChainGaugeManager->Chain();
            StepSeconds(0.5f);
            const Handle<SceneObject> items = hud->m_itemManager->Object()->Parent();
            const Handle<SceneObject> pieces[] = {hud->m_turnManager->Object(),
                                                  hud->m_strategyManager->m_mainButton->Object(),
                                                  hud->m_escapeManager->Object(),
                                                  hud->m_targetManager->Object(),
                                                  hud->m_skillGaugeManager->Object(),
                                                  hud->m_skillChainGaugeManager->GaugeObject(),
                                                  items};
            // The chain's length, its caption and its bonus, as they are drawn, and each banner's plate.
            Box cutIn{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
            for (const char* name :
                 {"Chain_Num_Lab", "Chain_Caption", "Chain_Percent_Caption", "Chain_Percent_Num_Lab"}) {
                const Handle<Label> label = BattleHud::LabelOf(hud->m_skillChainGaugeManager->ChainObject(), name);
                ASSERT_TRUE(label && label->Object()->IsActiveInHierarchy()) << name;
                cutIn.min = glm::min(cutIn.min, BoxOf(*label).min);
                cutIn.max = glm::max(cutIn.max, BoxOf(*label).max);
            }
            const Box partyBanner = BoxOf(*hud->m_skillNameScr->Object()->FindChild("Plate")->Get<UiRect>());
            EXPECT_FALSE(cutIn.Overlaps(partyBanner)) << "the chain's cut-in on the party's banner";
            const std::pair<const char*, Box> shownOnes[] = {
                {"party's banner", partyBanner},
                {"enemies' banner", BoxOf(*hud->m_skillNameEnemyScr->Object()->FindChild("Plate")->Get<UiRect>())},
                {"chain's cut-in", cutIn}};
            for (const auto& [side, shown] : shownOnes) {
                for (const auto& [key, combatant] : m_battle->MemberList) {
                    if (!combatant->BattleObject) continue;
                    for (const Handle<MeshRenderer>& part : combatant->BattleObject->GetAllInChildren<MeshRenderer>())
                        if (part->Object()->Name() != "chara_shadow")
                            EXPECT_FALSE(shown.Overlaps(SeenBox(part->WorldBounds())))
                                << "the " << side << " on " << combatant->Name() << "'s " << part->Object()->Name();
                }
                for (const Handle<SceneObject>& piece : pieces)
                    if (piece && piece->IsActiveInHierarchy())
                        EXPECT_FALSE(shown.Overlaps(BoxOf(*piece->Get<UiRect>())))
                            << "the " << side << " on " << piece->Name();
            }
        }
}

// A battle without tactics, as the practice wood's, stands the party's banner up in their place at the top, clear of
// its back row, which stands nearer there; the next battle with tactics finds it under them again.
TEST_F(BattleHudTest, ThePartysBannerTakesThePlaceOfTacticsThatAreNotShown) {
    Open();
    const Handle<SceneObject> tactics = hud->m_strategyManager->m_mainButton->Object();
    const Handle<SceneObject> banner = hud->m_skillNameScr->Object();
    const auto shown = [&](bool withTactics) {
        tactics->SetActive(withTactics);
        hud->SetSkillName(true, "特別講義");
        StepSeconds(0.5f);
        const Box box = BoxOf(*banner->FindChild("Plate")->Get<UiRect>());
        hud->SetSkillName(false, "");
        StepSeconds(1);
        return box;
    };
    const Box under = shown(true);
    const Box box = BoxOf(*tactics->Get<UiRect>());
    const Box alone = shown(false);
    EXPECT_GT(alone.min.y, under.min.y) << "it stands higher without the tactics";
    EXPECT_LT(alone.min.y, box.max.y) << "level with where the tactics stand";
    EXPECT_GT(alone.max.y, box.min.y) << "level with where the tactics stand";
    const Box again = shown(true);
    EXPECT_NEAR(again.min.y, under.min.y, 1e-4f) << "back under the tactics";
    EXPECT_FALSE(again.Overlaps(box)) << "on the tactics";
}

// A hit's number, a miss and a recovery that would jump onto a combatant's name and bar stand below every gauge all the
// way up; one that starts clear of the gauges stands where its combatant was struck.
TEST_F(BattleHudTest, NumbersAreNotDrawnOnTheNamesAndBarsOfTheGauges) {
    // Where the gauge hangs in the world; a number starts half a unit above the point it is given.
    const Vec3 hang = OpenFramed();
    ASSERT_FALSE(HasFailure());
    const Handle<SceneObject> anchor = SceneObject::Create("Struck");
    const auto drawnGauges = [&] {
        List<Box> boxes = List<Box>::Empty();
        for (const Handle<Game_UI_LifeGauge_Base>& gauge : hud->Object()->GetAllInChildren<Game_UI_LifeGauge_Base>())
            for (const Handle<UiRect>& part : gauge->Object()->GetAllInChildren<UiRect>())
                if (part->Object() != gauge->Object()) boxes.Add(BoxOf(*part));
        return boxes;
    };
    const auto hit = [&](Vec3) { return hud->DamageCreate(anchor, 123, 1, true, 0); };
    const auto miss = [&](Vec3) { return hud->DamageCreate(anchor, 0, 0, false, 2); };
    const auto recovery = [&](Vec3 at) {
        const Handle<Game_UI_DamageNumber> number = hud->m_damageNumSpawner->CreateRecov(at, 40);
        return number ? number->Object() : Handle<SceneObject>();
    };
    struct Case {
        const char* name;
        std::function<Handle<SceneObject>(Vec3)> make;
    };
    for (const Case& made : {Case{"hit", hit}, Case{"miss", miss}, Case{"recovery", recovery}}) {
        SCOPED_TRACE(made.name);
        anchor->SetPosition(hang - Vec3(0, 0.5f, 0));
        const Handle<SceneObject> number = made.make(anchor->Position());
        ASSERT_TRUE(number);
        int checked = 0;
        for (int frame = 0; frame < 30 && number && number->IsActiveInHierarchy(); ++frame) {
            Step();
            if (!number) break;
            const List<Box> gauges = drawnGauges();
            ASSERT_GT(gauges.Count(), 0);
            for (const Handle<UiRect>& label : number->GetAllInChildren<UiRect>()) {
                ++checked;
                for (const Box& gauge : gauges)
                    ASSERT_FALSE(BoxOf(*label).Overlaps(gauge)) << label->Object()->Name() << " in frame " << frame;
            }
        }
        EXPECT_GT(checked, 0);
        if (number) DestroyImmediate(number);
    }

    // With the gauges not drawn, as while a cinema hides them, a hit's number stands where it was struck.
    for (const auto& [key, combatant] : m_battle->MemberList)
        if (combatant->BattleCharaData) combatant->BattleCharaData->drawFlag = false;
    Step();
    anchor->SetPosition(hang - Vec3(0, 0.5f, 0));
    const Handle<SceneObject> free = hit(anchor->Position());
    ASSERT_TRUE(free);
    Step();
    const Vec3 struck = Game_UI_BA_Manager::HudPosition(hang);
    EXPECT_NEAR(free->Position().x, struck.x, 1e-4f);
    EXPECT_NEAR(free->Position().y, struck.y, 1e-4f);
}

// The skill chain's bar and its count stand near the top of the battle, over the party's gauges: a recovery number
// struck anywhere from a member's gauge up to past the bar keeps off them, where one moved up off its gauge stood on
// the bar and its caption.
TEST_F(BattleHudTest, NumbersKeepBelowTheChainBarAndItsCount) {
    const Vec3 hang = OpenFramed();
    ASSERT_FALSE(HasFailure());
    const Handle<BattleSkillChainGaugeManager> chain = hud->m_skillChainGaugeManager;
    const auto chainParts = [&] {
        List<Box> boxes = List<Box>::Empty();
        for (const Handle<SceneObject>& shown : {chain->GaugeObject(), chain->ChainObject()})
            if (shown && shown->IsActiveInHierarchy())
                for (const Handle<UiRect>& part : shown->GetAllInChildren<UiRect>()) boxes.Add(BoxOf(*part));
        return boxes;
    };
    m_battle->SetSkillChainCount(2);
    chain->Init();
    chain->Chain();
    Step();
    ASSERT_GT(chainParts().Count(), 0) << "the chain shows";
    float barTop = std::numeric_limits<float>::lowest(), barBottom = std::numeric_limits<float>::max();
    for (const Box& part : chainParts()) {
        barTop = std::max(barTop, part.max.y);
        barBottom = std::min(barBottom, part.min.y);
    }
    int onTheBar = 0;
    for (float height = 0; height < 20; height += 0.25f) {
        const Vec3 at = hang + Vec3(0, height, 0);
        if (Game_UI_BA_Manager::HudPosition(at).y > barTop) break;
        SCOPED_TRACE(testing::Message() << height << " above the gauge");
        chain->Chain();
        const Handle<Game_UI_DamageNumber> number = hud->m_damageNumSpawner->CreateRecov(at, 40);
        ASSERT_TRUE(number);
        if (Game_UI_BA_Manager::HudPosition(at).y >= barBottom) ++onTheBar;
        for (int frame = 0; frame < 30 && number && number->Object()->IsActiveInHierarchy(); ++frame) {
            Step();
            if (!number) break;
            for (const Handle<UiRect>& label : number->Object()->GetAllInChildren<UiRect>())
                for (const Box& part : chainParts())
                    ASSERT_FALSE(BoxOf(*label).Overlaps(part)) << label->Object()->Name() << " in frame " << frame;
        }
        if (number) DestroyImmediate(number->Object());
    }
    EXPECT_GT(onTheBar, 0) << "numbers were struck at the chain's height";
}

// The turn order stands at the top over the party's back row, which in a narrow window stands just under it: a number
// struck on a member, from its gauge up, keeps below the bar while no chain is shown there, where a damage figure on a
// back member rose onto the portraits.
TEST_F(BattleHudTest, NumbersKeepBelowTheTurnOrder) {
    Screen::SetDisplaySize(900, 560);
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<SceneObject> bar = hud->m_turnManager->Object();
    ASSERT_TRUE(bar->IsActiveInHierarchy());
    List<Box> barParts = List<Box>::Empty();
    Box whole{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Handle<UiRect>& part : bar->GetAllInChildren<UiRect>()) {
        barParts.Add(BoxOf(*part));
        whole.min = glm::min(whole.min, barParts[barParts.Count() - 1].min);
        whole.max = glm::max(whole.max, barParts[barParts.Count() - 1].max);
    }
    const Handle<SceneObject> anchor = SceneObject::Create("Struck");
    int underTheBar = 0;
    for (const auto& [key, member] : m_battle->MemberList) {
        if (!member->IsChara() || !member->BattleCharaData || !member->BattleCharaData->lifeGaugeBase) continue;
        const Handle<SceneObject> body = member->BattleCharaData->GetNode_Body();
        if (!body) continue;
        SCOPED_TRACE(member->Name());
        const Vec3 hang = body->Position() + member->BattleCharaData->lifeGaugeBase->m_offset3D;
        for (float height = 0; height < 20; height += 0.5f) {
            const Vec3 at = hang + Vec3(0, height, 0), seen = Game_UI_BA_Manager::HudPosition(at);
            if (seen.y > whole.max.y) break;
            if (seen.x < whole.min.x || seen.x > whole.max.x) break;
            SCOPED_TRACE(testing::Message() << height << " above the gauge");
            ++underTheBar;
            anchor->SetPosition(at);
            const Handle<SceneObject> number = hud->DamageCreate(anchor, 30, 0, false, 0);
            ASSERT_TRUE(number);
            for (int frame = 0; frame < 30 && number && number->IsActiveInHierarchy(); ++frame) {
                Step();
                if (!number) break;
                for (const Handle<Label>& label : number->GetAllInChildren<Label>())
                    for (const Box& part : barParts)
                        ASSERT_FALSE(BoxOf(*label).Overlaps(part)) << label->Object()->Name() << " in frame " << frame;
            }
            if (number) DestroyImmediate(number);
        }
    }
    EXPECT_GT(underTheBar, 0) << "numbers were struck under the bar";
}

// A number struck where a skill's banner shows is not drawn over the skill's name, as the teacher's recovery stood on
// her banner's text.
TEST_F(BattleHudTest, NumbersKeepOffASkillsBanner) {
    const Vec3 hang = OpenFramed();
    ASSERT_FALSE(HasFailure());
    const Handle<Game_BA_CameraManager> rig = Game_BA_CameraManager::GetInst();
    ASSERT_TRUE(rig && rig->GetEnableCamera());
    const Handle<Game_UI_SkillName> banner = hud->m_skillNameScr;
    ASSERT_TRUE(banner);
    banner->SetInfo("特別講義");
    banner->Bringin();
    StepSeconds(0.5f);
    ASSERT_TRUE(banner->IsShown());
    const auto bannerParts = [&] {
        List<Box> boxes = List<Box>::Empty();
        for (const Handle<UiRect>& part : banner->Object()->GetAllInChildren<UiRect>()) boxes.Add(BoxOf(*part));
        return boxes;
    };
    Box whole{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Box& part : bannerParts()) {
        whole.min = glm::min(whole.min, part.min);
        whole.max = glm::max(whole.max, part.max);
    }
    ASSERT_LT(whole.min.x, whole.max.x);
    // Struck at the depth of the leader's gauge, on a line down through the banner's middle.
    const float depth = rig->GetEnableCamera()->WorldToScreen(hang).z;
    const float step = (whole.max.y - whole.min.y) / 4;
    int onTheBanner = 0;
    for (float y = whole.min.y - 4 * step; y <= whole.max.y; y += step) {
        const Vec3 at = rig->GetWorldPos(Vec3((whole.min.x + whole.max.x) / 2, y, 0), depth);
        SCOPED_TRACE(testing::Message() << "struck at " << y);
        const float seen = Game_UI_BA_Manager::HudPosition(at).y;
        if (seen >= whole.min.y && seen <= whole.max.y) ++onTheBanner;
        const Handle<Game_UI_DamageNumber> number = hud->m_damageNumSpawner->CreateRecov(at, 60);
        ASSERT_TRUE(number);
        for (int frame = 0; frame < 30 && number && number->Object()->IsActiveInHierarchy(); ++frame) {
            Step();
            if (!number) break;
            for (const Handle<UiRect>& label : number->Object()->GetAllInChildren<UiRect>())
                for (const Box& part : bannerParts())
                    ASSERT_FALSE(BoxOf(*label).Overlaps(part)) << label->Object()->Name() << " in frame " << frame;
        }
        if (number) DestroyImmediate(number->Object());
    }
    EXPECT_GT(onTheBanner, 0) << "numbers were struck at the banner's height";
}

// Nor is a number drawn on the buttons at the top right, ×2 and the one beside it, with their captions, where in the
// healing lesson the player's recovery, moved along the top past the chain's bar, stood on ×2; nor on the skill gauges
// along the bottom, which a critical hit's caption on an enemy in front reached.
TEST_F(BattleHudTest, NumbersKeepOffTheButtonsAtTheTopRight) {
    const Vec3 hang = OpenFramed();
    ASSERT_FALSE(HasFailure());
    const Handle<Game_BA_CameraManager> rig = Game_BA_CameraManager::GetInst();
    ASSERT_TRUE(rig && rig->GetEnableCamera() && hud->m_timeScaleToggle && hud->m_escapeManager);
    const float depth = rig->GetEnableCamera()->WorldToScreen(hang).z;
    for (const Handle<SceneObject>& button :
         {hud->m_timeScaleToggle->Object(), hud->m_escapeManager->Object(), hud->m_skillGaugeManager->Object()}) {
        SCOPED_TRACE(button->Name());
        ASSERT_TRUE(button->IsActiveInHierarchy());
        List<Box> parts = List<Box>::Empty();
        Box whole{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        for (const Handle<UiRect>& part : button->GetAllInChildren<UiRect>()) {
            parts.Add(BoxOf(*part));
            whole.min = glm::min(whole.min, parts[parts.Count() - 1].min);
            whole.max = glm::max(whole.max, parts[parts.Count() - 1].max);
        }
        ASSERT_LT(whole.min.x, whole.max.x);
        // Struck over the button, at its middle and a little below, where the number's jump carries it up onto it.
        const Vec2 middle = (whole.min + whole.max) / 2.f;
        for (const Vec2& place : {middle, Vec2(middle.x, whole.min.y)}) {
            const Handle<Game_UI_DamageNumber> number =
                hud->m_damageNumSpawner->CreateRecov(rig->GetWorldPos(Vec3(place, 0), depth), 60);
            ASSERT_TRUE(number);
            for (int frame = 0; frame < 30 && number && number->Object()->IsActiveInHierarchy(); ++frame) {
                Step();
                if (!number) break;
                for (const Handle<Label>& label : number->Object()->GetAllInChildren<Label>())
                    for (const Box& part : parts)
                        ASSERT_FALSE(BoxOf(*label).Overlaps(part)) << label->Object()->Name() << " in frame " << frame;
            }
            if (number) DestroyImmediate(number->Object());
        }
    }
}

// A number struck at the screen's edge, or moved off the party's banner at the top left towards it, as a recovery of
// the member who stands under it, is drawn whole inside the window.
TEST_F(BattleHudTest, ANumberIsDrawnWholeInsideTheWindow) {
    const Vec3 hang = OpenFramed();
    ASSERT_FALSE(HasFailure());
    const Handle<Game_BA_CameraManager> rig = Game_BA_CameraManager::GetInst();
    ASSERT_TRUE(rig && rig->GetEnableCamera());
    const Handle<Game_UI_SkillName> banner = hud->m_skillNameScr;
    banner->SetInfo("特別講義");
    banner->Bringin();
    StepSeconds(0.5f);
    const Box plate = BoxOf(*banner->Object()->FindChild("Plate")->Get<UiRect>());
    const Rect design = UiRoot::ScreenRect();
    // With a hair's room for rounding, far under a pixel: a number pushed in to the edge touches it.
    const Box window{design.Min() * UiRoot::Scale() - Vec2(1e-5f), design.Max() * UiRoot::Scale() + Vec2(1e-5f)};
    const float depth = rig->GetEnableCamera()->WorldToScreen(hang).z;
    const Vec2 middle = (window.min + window.max) / 2.f;
    const std::pair<const char*, Vec2> places[] = {{"left edge", Vec2(window.min.x, middle.y)},
                                                   {"right edge", Vec2(window.max.x, middle.y)},
                                                   {"banner's left end", Vec2(plate.min.x + 0.01f, plate.min.y)},
                                                   {"banner's middle", (plate.min + plate.max) / 2.f}};
    for (const auto& [name, place] : places) {
        SCOPED_TRACE(name);
        const Handle<Game_UI_DamageNumber> number =
            hud->m_damageNumSpawner->CreateRecov(rig->GetWorldPos(Vec3(place, 0), depth), 60);
        ASSERT_TRUE(number);
        for (int frame = 0; frame < 30 && number && number->Object()->IsActiveInHierarchy(); ++frame) {
            Step();
            if (!number) break;
            for (const Handle<UiRect>& label : number->Object()->GetAllInChildren<UiRect>())
                if (label->Get<Label>())
                    ASSERT_TRUE(window.Contains(BoxOf(*label))) << label->Object()->Name() << " in frame " << frame;
        }
        if (number) DestroyImmediate(number->Object());
    }
}

// A recovery of the whole party shows each member's number over that member for the whole of its jump, under the
// skill's banner: the teacher's lesson showed the number of the member behind, under the banner, at the top right.
TEST_F(BattleHudTest, AGroupRecoveryShowsEachNumberOverItsMember) {
    ASSERT_TRUE(OpenOnKitBodies());
    const Handle<Game_UI_SkillName> banner = hud->m_skillNameScr;
    ASSERT_TRUE(banner);
    banner->SetInfo("特別講義");
    banner->Bringin();
    StepSeconds(0.5f);
    ASSERT_TRUE(banner->IsShown());
    const Handle<SceneObject> space = hud->m_damageNumSpawner->Object();
    List<std::pair<MultiPlay_BattleData::Member, Handle<Game_UI_DamageNumber>>> numbers =
        List<std::pair<MultiPlay_BattleData::Member, Handle<Game_UI_DamageNumber>>>::Empty();
    for (const auto& [key, member] : m_battle->MemberList)
        if (member->IsChara() && member->BattleObject && member->BattleCharaData)
            numbers.Add({member, hud->m_damageNumSpawner->CreateRecov(CinemaBattle::BodyPosition(member), 60)});
    ASSERT_GE(numbers.size(), 2u);
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        for (const auto& [member, number] : numbers) {
            if (!number || !number->Object()->IsActiveInHierarchy()) continue;
            const Box body = BodyBox(member->BattleObject, space);
            const float x = space->ToLocal(number->Object()->Position()).x;
            EXPECT_TRUE(x >= body.min.x && x <= body.max.x)
                << member->Name() << "'s number in frame " << frame << " at " << x << ", its body " << body.min.x
                << ".." << body.max.x;
        }
    }
}

// Two numbers struck at one place, as the recoveries of one skill that all move aside to the same spot, are not drawn
// on each other at any point of their jumps.
TEST_F(BattleHudTest, NumbersStruckTogetherAreNotDrawnOnEachOther) {
    const Vec3 hang = OpenFramed();
    ASSERT_FALSE(HasFailure());
    for (const float height : {-1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << height << " above the gauge");
        const Vec3 at = hang + Vec3(0, height, 0);
        const Handle<Game_UI_DamageNumber> first = hud->m_damageNumSpawner->CreateRecov(at, 60);
        const Handle<Game_UI_DamageNumber> second = hud->m_damageNumSpawner->CreateRecov(at, 60);
        ASSERT_TRUE(first && second);
        int frames = 0;
        for (int frame = 0; frame < 30 && first && second && first->Object()->IsActiveInHierarchy() &&
                            second->Object()->IsActiveInHierarchy();
             ++frame) {
            Step();
            if (!first || !second) break;
            ++frames;
            for (const Handle<Label>& one : first->Object()->GetAllInChildren<Label>())
                for (const Handle<Label>& other : second->Object()->GetAllInChildren<Label>())
                    ASSERT_FALSE(BoxOf(*one).Overlaps(BoxOf(*other))) << "in frame " << frame;
        }
        EXPECT_GT(frames, 5);
        for (const Handle<Game_UI_DamageNumber>& number : {first, second})
            if (number) DestroyImmediate(number->Object());
    }
}

// A number is moved off the gauges the shorter way: below the gauge it rises through, unless that takes it on past a
// neighbour's gauge below, as the leader's recovery was carried down onto the jelly in front of her; then above it.
TEST(BattleNumbersOffGauges, ANumberStandsTheShorterWayOffTheGauges) {
    // The number's labels over its whole jump, about its point: 40 wide, from 10 below it to 50 above.
    const Rect reach = Rect::FromCorners({-20, -10}, {20, 50});
    const Rect own = Rect::FromCorners({-60, 100}, {60, 130});
    const Rect neighbour = Rect::FromCorners({-60, 20}, {60, 45});
    const struct {
        const char* name;
        float y;
        List<Rect> gauges;
        float expected;
    } cases[] = {
        {"clear of every gauge", 200, {own, neighbour}, 200},
        {"rising through its own gauge, nothing below", 70, {own}, 100 - 4 - 50},
        {"rising through its own gauge, a neighbour below", 70, {own, neighbour}, 130 + 4 + 10},
        {"mostly above its own gauge", 115, {own}, 130 + 4 + 10},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Game_UI_BA_Manager::HeightOffGauges({0, c.y}, reach, c.gauges), c.expected) << c.name;
}

// A number that going up or down would carry past more than the gauge it rises through, as one held below the chain's
// bar that went down past its own gauge and a neighbour's onto the enemy in front, stands beside its gauge instead; one
// that the shorter way up or down takes off its gauge still goes that way.
TEST(BattleNumbersOffGauges, ANumberHemmedInAboveAndBelowStandsBesideItsGauge) {
    const Rect reach = Rect::FromCorners({-20, -10}, {20, 50});
    const Rect own = Rect::FromCorners({-60, 100}, {60, 130});
    const Rect chain = Rect::FromCorners({-150, 160}, {150, 1e6f});
    const Rect front = Rect::FromCorners({-20, 20}, {100, 45});
    const struct {
        const char* name;
        Vec2 at;
        List<Rect> gauges;
        Vec2 expected;
    } cases[] = {
        {"the chain above, a gauge in front below", {0, 90}, {own, chain, front}, {60 + 4 + 20, 90}},
        {"the chain above, nothing below", {0, 90}, {own, chain}, {0, 100 - 4 - 50}},
        {"clear", {0, 200}, {own, front}, {0, 200}},
        {"nearer beside than up or down, and still over where it was struck", {70, 100}, {own}, {60 + 4 + 20, 100}},
        // Beside, it would no longer stand over its combatant.
        {"nearer beside, but off where it was struck", {50, 100}, {own}, {50, 130 + 4 + 10}},
    };
    for (const auto& c : cases) {
        const Vec2 placed = Game_UI_BA_Manager::PlaceOffGauges(c.at, reach, c.gauges);
        EXPECT_FLOAT_EQ(placed.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(placed.y, c.expected.y) << c.name;
    }
}

// A number is drawn whole on the screen: one that would be moved off the screen's edge beside its gauge goes the other
// way or up or down instead, and one over a combatant at the edge is pushed in until none of it is cut, as a recovery
// at the left edge beside a skill's banner was; one pushed in onto a button is moved off it.
TEST(BattleNumbersOffGauges, ANumberStaysWholeOnTheScreen) {
    const Rect reach = Rect::FromCorners({-20, -10}, {20, 50});
    const Rect screen = Rect::FromCorners({-568, -320}, {568, 320});
    const Rect banner = Rect::FromCorners({-560, 100}, {-380, 140});
    const Rect chain = Rect::FromCorners({-560, 160}, {-300, 1e6f});
    const Rect below = Rect::FromCorners({-560, 20}, {-300, 95});
    const struct {
        const char* name;
        Vec2 at;
        List<Rect> gauges;
        Vec2 expected;
    } cases[] = {
        {"the nearer side off the left edge", {-520, 110}, {banner, chain, below}, {-380 + 4 + 20, 110}},
        {"clear, but cut at the left edge", {-560, 0}, {}, {-568 + 20, 0}},
        {"clear, but cut at the top", {0, 300}, {}, {0, 320 - 50}},
        // Clear of ×2 at the top right, and pushed down onto it: it is then moved off it, below.
        {"clear of a button, but cut at the top",
         {480, 310},
         {Rect::FromCorners({434, 228}, {522, 296})},
         {480, 228 - 4 - 50}},
        {"clear and whole", {0, 0}, {banner}, {0, 0}},
    };
    for (const auto& c : cases) {
        const Vec2 placed = Game_UI_BA_Manager::PlaceOffGauges(c.at, reach, c.gauges, screen);
        EXPECT_FLOAT_EQ(placed.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(placed.y, c.expected.y) << c.name;
        EXPECT_GE(placed.x + reach.Min().x, screen.x) << c.name;
    }
}

TEST_F(BattleHudTest, LifeBarsCloseHalfTheirGapAFrameAndTheLaggingOneWaitsASecond) {
    Open();
    const auto member = Member(0, 1, 0);
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
    const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
    StepSeconds(3);
    EXPECT_NEAR(gauge->FrontPercent(), 1.0f, 1e-3f);
    member->BattleCharaData->life_Now = member->BattleCharaData->life_Max * 2 / 5;
    Step();
    EXPECT_NEAR(gauge->FrontPercent(), 0.7f, 1e-3f);
    Step();
    EXPECT_NEAR(gauge->FrontPercent(), 0.55f, 1e-3f);
    EXPECT_NEAR(gauge->BackPercent(), 1.0f, 1e-3f) << "the lagging bar waits";
    StepSeconds(0.6f);
    member->BattleCharaData->life_Now = member->BattleCharaData->life_Max / 5;
    StepSeconds(0.6f);
    EXPECT_NEAR(gauge->BackPercent(), 1.0f, 1e-3f) << "a second hit within the second waits again";
    StepSeconds(0.6f);
    EXPECT_LT(gauge->BackPercent(), 0.5f);
    member->BattleCharaData->life_Now = 0;
    StepSeconds(1.2f);
    EXPECT_TRUE(gauge->Object()->IsActive());
    StepSeconds(0.5f);
    EXPECT_FALSE(gauge->Object()->IsActive()) << "a fallen combatant's gauge goes 1.5 s later";
}

// A balloon is 23 a letter and 40 wider; of a chain's lines, named from 5 down, only the first keeps its tail.
TEST_F(BattleHudTest, ABalloonFitsItsTextAndOnlyAChainsFirstLineKeepsItsTail) {
    Open();
    const auto member = Member(0, 1, 0);
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
    const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
    StepSeconds(1);
    const auto width = [](const Handle<SceneObject>& balloon) {
        return balloon->FindChild("Chara_Serif_Base")->Get<Widget>()->Size().x;
    };
    gauge->SetSerif(std::string("守りの型"));
    EXPECT_FLOAT_EQ(width(gauge->m_serifObject), 4 * 23 + 40);
    StepSeconds(0.7f);
    EXPECT_TRUE(gauge->m_serifObject->IsActive());
    StepSeconds(0.2f);
    EXPECT_FALSE(gauge->m_serifObject->IsActive()) << "shown for 0.8 s";
    gauge->SetSerif(std::string("守りの型"));
    Step();
    ASSERT_TRUE(gauge->m_serifObject->IsActive());
    member->BattleCharaData->drawFlag = !member->BattleCharaData->drawFlag;
    Step();
    EXPECT_FALSE(gauge->m_serifObject->IsActive()) << "a gauge shown or hidden closes its balloon";
    member->BattleCharaData->drawFlag = !member->BattleCharaData->drawFlag;

    gauge->SetSerif(List<std::string>{"一閃", "烈風斬り", "星の雫"});
    Step();
    struct Line {
        const char* name;
        float width;
        bool tail;
    };
    for (const Line& want :
         {Line{"5", 2 * 23 + 40, true}, Line{"4", 4 * 23 + 40, false}, Line{"3", 3 * 23 + 40, false}}) {
        SCOPED_TRACE(want.name);
        const Handle<SceneObject> line = gauge->m_serif00RootObject->FindChild(want.name);
        ASSERT_TRUE(line && line->IsActive());
        EXPECT_FLOAT_EQ(width(line), want.width);
        EXPECT_EQ(line->FindChild("Chara_Serif_Base/fukidashi")->IsActive(), want.tail);
    }
    EXPECT_EQ(gauge->m_serif00RootObject->ChildCount(), 4) << "the three lines beside their template";
}

// Only what changed is made or taken away: a state that stays keeps its icon and a new one goes last.
TEST_F(BattleHudTest, AGaugesStateIconsFollowTheMembersStatesOnlyWhereTheyChanged) {
    SetTable(MasterData::AbnormalState,
             "[{id: 1, turn: 3, icon: poison}, {id: 4, turn: 3, icon: sleep}, {id: 6, turn: 3, icon: burn}]");
    Open();
    const auto member = Member(0, 1, 0);
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
    const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
    const Handle<SceneObject> row = gauge->m_abnormalStateIcon;
    const auto icons = [&] {
        std::vector<std::string> names;
        for (const Handle<SceneObject>& child : row->Children())
            if (child->Name() != "Icon_Abnormal_Status") names.push_back(child->Name());
        return names;
    };
    member->SetState(1, 3);
    member->SetState(4, 3);
    gauge->SetAbnormalStateIcon(member, nullptr);
    Step();
    ASSERT_EQ(icons(), (std::vector<std::string>{"State_1", "State_4"}));
    EXPECT_EQ(row->FindChild("State_4")->Get<Sprite>()->sprite, "sleep");
    const Handle<SceneObject> sleep = row->FindChild("State_4");

    member->SetState(1, 0);
    member->SetState(6, 3);
    gauge->SetAbnormalStateIcon(member, nullptr);
    Step();
    EXPECT_EQ(icons(), (std::vector<std::string>{"State_4", "State_6"}));
    EXPECT_EQ(row->FindChild("State_4"), sleep) << "an unchanged state keeps its icon";
    EXPECT_FALSE(gauge->IsIcon(1));
}

// The cinema of a fallen member finds it as the stage names it, as the actor, and takes its lock-on mark away.
TEST_F(BattleHudTest, AFallenMembersCinemaTakesItsLockOnMarkAway) {
    Open();
    const auto member = Member(0, 1, 0);
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
    const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
    ASSERT_TRUE(gauge->m_lockOnMark);
    gauge->SetLockOnMark(true);
    ASSERT_TRUE(gauge->m_lockOnMark->IsActive());
    member->SetHP(0);
    stage->BattleMemberDead(member);
    StepSeconds(1);
    EXPECT_FALSE(gauge->m_lockOnMark->IsActive());
}

TEST_F(BattleHudTest, AMotionIsNotRestartedUnlessAskedAndAFallenCombatantDoesNotStandIdle) {
    const Handle<SceneObject> model = SceneObject::Create("Model");
    const Handle<SceneObject> body = SceneObject::Create("Body", model);
    const Handle<ClipPlayer> player = body->Add<ClipPlayer>();
    for (const char* clip : {"b_stay", "b_damage"})
        player->AddClip(Resources::Load<Clip>(std::string("Game/Chara/BattleAnim/Clip/") + clip), clip);
    BattleCharaData shown("a", true);
    shown.SetData(model, "a");
    ASSERT_EQ(shown.targetAnim, player) << "the player below the model is found";
    shown.SetAction(BattleCharaData::eActionKind::Damage_Normal, false, false);
    const float started = shown.targetAnim->State("b_damage")->time;
    Step(3);
    shown.SetAction(BattleCharaData::eActionKind::Damage_Normal, false, false);
    EXPECT_GT(shown.targetAnim->State("b_damage")->time, started) << "the same motion goes on";
    shown.SetAction(BattleCharaData::eActionKind::Damage_Normal, true, false);
    EXPECT_EQ(shown.targetAnim->State("b_damage")->time, 0) << "asked to, it starts again";
    shown.SetAction_Damage(false, 1000000);
    EXPECT_TRUE(shown.IsDown());
    shown.currentAction = BattleCharaData::eActionKind::EnumMax;
    shown.SetAction(BattleCharaData::eActionKind::Idle, true, false);
    EXPECT_EQ(shown.currentAction, BattleCharaData::eActionKind::EnumMax) << "no idle at 0 life";
    shown.SetRecov(500);
    EXPECT_EQ(shown.life_Now, 500);
    EXPECT_EQ(BattleCharaData::GetMotionName(BattleCharaData::eActionKind::EnumMax), "");
    EXPECT_FALSE(shown.Clone()->lifeGaugeBase);
}

// A motion asked for after the one that plays waits for it to end instead of cutting it short.
TEST_F(BattleHudTest, AQueuedMotionFollowsTheOneThatPlays) {
    const Handle<SceneObject> model = SceneObject::Create("Model");
    const Handle<ClipPlayer> player = SceneObject::Create("Body", model)->Add<ClipPlayer>();
    for (const char* clip : {"b_stay", "b_damage"})
        player->AddClip(Resources::Load<Clip>(std::string("Game/Chara/BattleAnim/Clip/") + clip), clip);
    BattleCharaData shown("a", true);
    shown.SetData(model, "a");
    shown.SetAction(BattleCharaData::eActionKind::Damage_Normal, false, false);
    shown.SetAction(BattleCharaData::eActionKind::Idle, true, true);
    EXPECT_TRUE(player->IsPlaying("b_damage")) << "the blow is not cut short";
    EXPECT_FALSE(player->IsPlaying("b_stay"));
    ASSERT_TRUE(StepUntil([&] { return player->IsPlaying("b_stay"); }))
        << "once the blow has played, the character stands";
    EXPECT_FALSE(player->IsPlaying("b_damage"));
}

// After a turn the standing members of the party go back to standing, and one who fell stays down.
TEST_F(BattleHudTest, AfterATurnTheStandingPartyStandsIdleAndTheFallenStaysDown) {
    Open();
    const auto model = [](BattleCharaData& shown) {
        const Handle<SceneObject> root = SceneObject::Create("Model");
        const Handle<ClipPlayer> player = SceneObject::Create("Body", root)->Add<ClipPlayer>();
        for (const char* clip : {"b_stay", "b_down", "b_dying"})
            player->AddClip(Resources::Load<Clip>(std::string("Game/Chara/BattleAnim/Clip/") + clip), clip);
        shown.SetData(root, "a");
    };
    const auto member = Member(0, 1, 0);
    member->BattleCharaData = MakeRef<BattleCharaData>("a", true);
    model(*member->BattleCharaData);
    stage->BattleMemberSetIdle(member, false);
    EXPECT_EQ(member->BattleCharaData->currentAction, BattleCharaData::eActionKind::Idle);
    PartyMember(1, 0)->SetHP(0);
    member->BattleCharaData = MakeRef<BattleCharaData>("a", true);
    member->BattleCharaData->life_Now = 0;
    model(*member->BattleCharaData);
    stage->BattleMemberSetIdle(member, false);
    EXPECT_EQ(member->BattleCharaData->currentAction, BattleCharaData::eActionKind::Damage_Dead);
}

// The advent count on the turn bar is the master's to tell, or the battle's own player's.
TEST_F(BattleHudTest, TheTurnCountComesFromTheMasterOrTheBattlesOwnPlayer) {
    AddPlayer(2, 1);
    Open();
    m_battle->CharaList[2] = MakeRef<MultiPlay_BattleCharaData>(2);
    const Handle<SceneObject> count = hud->Object()->FindDescendant("Count_Action_Turn_Lab");
    ASSERT_TRUE(count);
    const int master = RoomClient::MasterActorNumber();
    ASSERT_NE(master, 2);
    const int stranger = std::max({master, 1, 2}) + 1;
    room->Func_BattleTurnCountUpdate(MessagePack::Encode(RpcBattleTurnCountUpdate{1, 7}), master);
    EXPECT_EQ(TextOf(count->Get<Label>()), "7");
    room->Func_BattleTurnCountUpdate(MessagePack::Encode(RpcBattleTurnCountUpdate{1, 9}), 1);
    EXPECT_EQ(TextOf(count->Get<Label>()), "9");
    room->Func_BattleTurnCountUpdate(MessagePack::Encode(RpcBattleTurnCountUpdate{1, 99}), stranger);
    room->Func_BattleTurnCountUpdate(MessagePack::Encode(RpcBattleTurnCountUpdate{1, 98}), 2);
    EXPECT_EQ(TextOf(count->Get<Label>()), "9") << "another player of the battle does not tell it";
}

// The count of the turn that fells the last enemy reaches the bar where the record already holds every enemy down and
// the result shown, as the master's own copy does when the count comes back to it; a battle that is over and shows no
// result any longer counts no more.
TEST_F(BattleHudTest, TheTurnThatEndsTheBattleIsCountedOnEveryScreen) {
    Open();
    const Handle<SceneObject> count = hud->Object()->FindDescendant("Count_Action_Turn_Lab");
    ASSERT_TRUE(count);
    const int master = RoomClient::MasterActorNumber();
    for (const auto& [index, enemy] : m_battle->EnemyMemberList) enemy->SetHP(0);
    m_battle->SetIsFinish(true);
    m_battle->SetIsResultNow(true);
    room->Func_BattleTurnCountUpdate(MessagePack::Encode(RpcBattleTurnCountUpdate{1, 4}), master);
    EXPECT_EQ(TextOf(count->Get<Label>()), "4");
    m_battle->SetIsResultNow(false);
    room->Func_BattleTurnCountUpdate(MessagePack::Encode(RpcBattleTurnCountUpdate{1, 5}), master);
    EXPECT_EQ(TextOf(count->Get<Label>()), "4");
}

// The owner forgets its battle once it has left it, but not before the others have its last change, the end of the
// result, which the scheduler would have sent only from the table some frames later.
TEST_F(BattleHudTest, TheOwnerSendsTheResultsEndBeforeItForgetsTheBattle) {
    Open();
    m_battle->SetIsFinish(true);
    m_battle->ClearUpdateSyncData();
    m_battle->SetIsResultNow(false);
    ASSERT_TRUE(m_battle->IsUpdateSyncData());
    stage->m_mainStep = Game_BattleArea_Base::eMainStep::Last_Wait;
    Step();
    EXPECT_FALSE(SyncData_MultiPlay::m_battleList.Contains(m_battle->Index()));
    EXPECT_FALSE(m_battle->IsUpdateSyncData()) << "the end of the result was never sent";
}

// A member poisoned in an earlier battle shows it from the opening on, not only once a turn's staging refreshes it.
TEST_F(BattleHudTest, TheOpeningShowsTheStatesAMemberBroughtIntoTheBattle) {
    Open();
    const auto member = Member(0, 1, 0);
    for (int frame = 0;
         frame < 300 && !(member->BattleObject && member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
         ++frame)
        Step();
    ASSERT_TRUE(member->BattleCharaData && member->BattleCharaData->lifeGaugeBase);
    member->SetState(2, 3);
    const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase;
    EXPECT_FALSE(gauge->IsIcon(2));
    m_battle->SetLoaded(1, true);
    stage->m_mainStep = Game_BattleArea_Base::eMainStep::First_Init;
    for (int frame = 0; frame < 300 && stage->m_mainStep == Game_BattleArea_Base::eMainStep::First_Init; ++frame)
        Step();
    ASSERT_NE(stage->m_mainStep, Game_BattleArea_Base::eMainStep::First_Init);
    EXPECT_TRUE(gauge->IsIcon(2));
}

// --- The zone panel

TEST_F(BattleHudTest, AZoneChangeShowsTheZoneOnThePanelAndAZoneWithoutARowHidesIt) {
    Open({2});
    const Handle<SceneObject> root = hud->m_zoneRoot;
    const Handle<SceneObject> panel = root->FindChild("Zone_ui");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->IsActiveInHierarchy()) << "no zone at the start";
    const auto label = [&](const char* path) { return TextOf(panel->FindChild(path)->Get<Label>()); };
    const auto height = [&] { return panel->FindChild("Zone_matome/base_widget_change")->Get<Sprite>()->Size().y; };
    const auto change = [&](int zone, int sender) {
        room->Func_ZoneChange(MessagePack::Encode(RpcZoneChange{1, zone}), sender);
        Step(3);
    };
    const int master = RoomClient::MasterActorNumber();

    change(3, master);
    EXPECT_EQ(m_battle->Zone(), 3);
    EXPECT_TRUE(panel->IsActiveInHierarchy());
    EXPECT_EQ(label("Zone_matome/Zone_Name"), "綿毛の風");
    EXPECT_EQ(label("Zone_matome/Zone_Value"), "[c][04FFC0]風属性強化[-][/c]\n[c][F05656]火属性弱化[-][/c]\n");
    EXPECT_EQ(panel->FindChild("Zone_matome/Zone_Value")->Get<Label>()->maxLines, 5);
    EXPECT_EQ(height(), 151) << "20 for each of the two effects";
    const Handle<SceneObject> wind = ZoneEffect();
    ASSERT_TRUE(wind) << "the zone's own effect, under the zone root";
    EXPECT_EQ(wind->Layer(), 21);

    change(1, master);
    EXPECT_FALSE(wind) << "the previous zone's effect goes";
    EXPECT_EQ(label("Zone_matome/Zone_Name"), "湖の霧");
    EXPECT_EQ(label("Zone_matome/Zone_Value"), "[c][04FFC0]水属性強化[-][/c]\n");
    EXPECT_EQ(height(), 131);

    change(2, master + 1);
    EXPECT_EQ(m_battle->Zone(), 1) << "only the master computes zone changes";
    SyncData_MultiPlay::m_playerID = 5;
    change(2, master);
    EXPECT_EQ(m_battle->Zone(), 1) << "a battle the player takes no part in";
    SyncData_MultiPlay::m_playerID = 1;

    change(77, master);
    EXPECT_EQ(m_battle->Zone(), 77);
    EXPECT_FALSE(panel->IsActiveInHierarchy()) << "a zone without its row";
    EXPECT_TRUE(root->FindChild("Zone_ui")) << "the panel itself stays for the next zone";
}

// On a wider screen the party's gauges share out the room beside them: the gap they leave to the zone's panel at the
// right is never wider than their margin at the left edge.
TEST_F(BattleHudTest, TheGaugesLeaveNoGapToTheZoneWiderThanTheirMargin) {
    Open({2});
    room->Func_ZoneChange(MessagePack::Encode(RpcZoneChange{1, 3}), RoomClient::MasterActorNumber());
    Step(3);
    const Handle<SceneObject> zone = hud->m_zoneRoot->FindChild("Zone_ui");
    ASSERT_TRUE(zone && zone->IsActiveInHierarchy());
    const Handle<SceneObject> screen = hud->Object()->FindChild("Anchors_U_L");
    for (const auto& [width, height] : {std::pair(1136, 640), std::pair(1300, 640), std::pair(1420, 640),
                                        std::pair(1024, 768), std::pair(960, 600)}) {
        Screen::SetDisplaySize(width, height);
        Step(2);
        const Box edges = BoxOf(*screen->Get<UiRect>());
        const Box gauges = BoxOf(*hud->m_skillGaugeManager->Object()->Get<UiRect>());
        const Box panel = BoxOf(*zone->Get<UiRect>());
        const float margin = gauges.min.x - edges.min.x, gap = panel.min.x - gauges.max.x;
        EXPECT_GT(margin, 0) << width << "x" << height << ": the gauges run off the screen";
        EXPECT_GT(gap, 0) << width << "x" << height << ": the gauges run into the zone's panel";
        EXPECT_LE(gap, margin + 1e-4f) << width << "x" << height;
    }
    Screen::SetDisplaySize(1136, 640);
}

// The zone is the battle's: leaving the battle hides its panel and removes its effect.
TEST_F(BattleHudTest, TheZonesPanelAndEffectGoWithTheBattle) {
    Open({2});
    room->Func_ZoneChange(MessagePack::Encode(RpcZoneChange{1, 3}), RoomClient::MasterActorNumber());
    Step();
    const Handle<SceneObject> panel = hud->m_zoneRoot->FindChild("Zone_ui");
    const Handle<SceneObject> wind = ZoneEffect();
    ASSERT_TRUE(wind);
    stage->m_mainStep = Game_BattleArea_Base::eMainStep::Last_Init;
    Step(2);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_FALSE(wind);
}

// One who comes into a battle after its zone came, as a friend who joins it late, sees the zone in force on its panel
// as those there from the start; a battle without a zone shows none.
TEST_F(BattleHudTest, AStageSetUpOnABattleWithAZoneShowsItAndOneWithoutHidesIt) {
    Open({2});
    const Handle<SceneObject> panel = hud->m_zoneRoot->FindChild("Zone_ui");
    ASSERT_TRUE(panel);
    m_battle->SetZone(3);
    stage->LoadObj();
    Step(3);
    EXPECT_TRUE(panel->IsActive());
    EXPECT_EQ(TextOf(panel->FindChild("Zone_matome/Zone_Name")->Get<Label>()), "綿毛の風");
    EXPECT_TRUE(ZoneEffect());

    m_battle->SetZone(0);
    stage->LoadObj();
    Step(3);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_FALSE(ZoneEffect());
}

// Every party brings the same companions: a guest's members go by their player's name on the gauges, so that each
// player's party reads as that player's, and the host's keep their own names.
TEST_F(BattleHudTest, AGuestsMembersGoByTheirPlayersName) {
    AddPlayer(2, 2);
    SyncData_MultiPlay::m_charaList[1]->SetName("ソラ");
    SyncData_MultiPlay::m_charaList[2]->SetName("ミナト");
    // As the room shows the guest: here, with no friend list fetched, as one blocked.
    const std::string guest(SyncData_MultiPlay::m_charaList[2]->DispName());
    Open();
    const auto shown = [&](int player, int index) {
        const Ref<BattleCharaData>& data = Member(0, player, index)->BattleCharaData;
        EXPECT_TRUE(data && data->lifeGaugeBase);
        return data && data->lifeGaugeBase ? TextOf(data->lifeGaugeBase->m_textLabel_CharaName) : std::string();
    };
    EXPECT_EQ(shown(1, 0), "メンバー1-0");
    EXPECT_EQ(shown(1, 1), "メンバー1-1");
    EXPECT_EQ(shown(2, 0), guest);
    EXPECT_EQ(shown(2, 1), guest);
}

// --- The notices of a battle

// A player who joined as the battle was won is announced over the result or not at all: the notice that waited behind
// the result does not come in over the field once the battle is left, while a notice of the field still does.
TEST_F(BattleHudTest, AJoinThatWaitedBehindTheResultIsNotAnnouncedOnceTheBattleIsLeft) {
    Open();
    const Handle<InformationManager> ticker = InformationManager::Instance();
    const Handle<Label> label = ticker->GetInChildren<Label>(Inactive::Include);
    hud->m_resultManager->DispStart(List<Ref<InventoryInfo>>::Empty(), MakeRef<BattleFinish>(),
                                    List<Ref<BattleUseSkill>>::Empty(), {});
    std::set<int> announced;
    stage->CommandJoinMember1(Member(0, 1, 0)->UniqueID(), announced);
    ticker->Init("フィールドのお知らせ");
    Step(30);
    ASSERT_FALSE(label->IsVisible()) << label->text << " over the result";
    stage->m_mainStep = Game_BattleArea_Base::eMainStep::Last_Init;
    ASSERT_TRUE(StepUntil([&] { return label->IsVisible(); }));
    EXPECT_EQ(label->text, "フィールドのお知らせ");
    ASSERT_TRUE(StepUntil([&] { return !ticker->IsMove(); }, 300));
}

// A notice of the battle, as of a player who joined it, comes in beside a full queue of reservations, not over its last
// rows, on every shape of screen.
TEST_F(BattleHudTest, ANoticeLeavesTheQueueOfReservationsInSight) {
    Open();
    const auto queue = hud->m_skillReserveManager;
    const Handle<InformationManager> ticker = InformationManager::Instance();
    const Handle<Label> label = ticker->GetInChildren<Label>(Inactive::Include);
    const Handle<SceneObject> band = ticker->Object()->FindChild("Strip/Band");
    ASSERT_TRUE(band && label);
    // With nothing reserved, it stands in the battle's own place for it, low above the party's skills.
    ticker->Init("ミナトさんが参戦しました！");
    ASSERT_TRUE(StepUntil([&] { return label->IsVisible(); }));
    Step(15);
    EXPECT_EQ(band->LocalPosition(), ticker->Object()->FindChild("Strip/BattlePlace")->LocalPosition());
    ASSERT_TRUE(StepUntil([&] { return !ticker->IsMove(); }, 300));
    QueueSix();
    for (const Vec2& size : {Vec2(1136, 640), Vec2(1024, 768), Vec2(1280, 600), Vec2(900, 560)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::SetDisplaySize(int(size.x), int(size.y));
        ticker->Init("ミナトさんが参戦しました！");
        ASSERT_TRUE(StepUntil([&] { return label->IsVisible(); }));
        // Past its slide in.
        Step(15);
        const Box notice = BoxOf(*band->Get<UiRect>());
        for (const Handle<SceneObject>& entry : queue->Entries())
            if (entry->IsActiveInHierarchy())
                for (const Handle<UiRect>& part : entry->GetAllInChildren<UiRect>())
                    if (part->Size().x > 0 && part->Size().y > 0)
                        EXPECT_FALSE(notice.Overlaps(BoxOf(*part))) << entry->Name() << "'s " << part->Object()->Name();
        // Still on the screen, and clear of the turn order and the tactics.
        const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
        EXPECT_TRUE((Box{-half, half}).Contains(notice));
        EXPECT_FALSE(notice.Overlaps(BoxOf(*hud->m_turnManager->Object()->Get<UiRect>()))) << "over the turn order";
        EXPECT_FALSE(notice.Overlaps(BoxOf(*hud->m_strategyManager->m_mainButton->Object()->Get<UiRect>())))
            << "over the tactics";
        ASSERT_TRUE(StepUntil([&] { return !ticker->IsMove(); }, 300));
    }
}

// --- The reservation queue on its battle

// A client that opens its HUD on a running battle shows only the reservations not yet carried out, and the mark on the
// next one stands inside the window, whatever its shape.
TEST_F(BattleHudTest, TheQueueStartsFromTheCarriedOutCountsAndItsNextMarkStandsInTheWindow) {
    Open();
    const int first = Member(0, 1, 0)->UniqueID();
    for (int i = 0; i < 3; ++i) m_battle->InterruptSkillList[i] = {.skillNO = 0, .member = first};
    m_battle->InterruptItemList[0] = {.chara = 1, .itemNO = 0, .df = 10200001};
    m_battle->InterruptItemList[1] = {.chara = 1, .itemNO = 0, .df = 10200001};
    m_battle->SetSkillCount(2);
    m_battle->SetItemCount(1);
    const auto queue = hud->m_skillReserveManager;
    queue->Init();
    EXPECT_EQ(queue->SkillCount, 2);
    EXPECT_EQ(queue->ItemCount, 1);
    Step();
    std::vector<std::string> names;
    for (const Handle<SceneObject>& entry : queue->Entries()) names.push_back(entry->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"0000", "1001"})) << "one skill and one item are still to come";

    const Handle<Widget> mark = queue->Entries()[0]->Get<BattleSkillReserveItem>()->NextMark()->Get<Widget>();
    ASSERT_TRUE(mark->Object()->IsActiveInHierarchy());
    for (const Vec2& size : {Vec2(1136, 640), Vec2(960, 640), Vec2(1280, 600)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::SetDisplaySize(int(size.x), int(size.y));
        StepSeconds(0.5f);
        const Handle<Camera> ui = Camera::ForLayer(mark->Object()->Layer());
        for (const Vec3& corner : mark->WorldCorners()) {
            const Vec3 seen = ui->WorldToViewport(corner);
            EXPECT_TRUE(seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1) << seen.x << ", " << seen.y;
        }
    }
}

// --- The victory's level-up windows

class BattleLevelUp : public BattleHudTest {
protected:
    // `percent` of the way through the level, whose experience runs from 100 × level to 100 more.
    static Ref<BattleResultExp> Exp(int lv, int percent) {
        return MakeRef(BattleResultExp{
            .LV = lv, .LVCAP = 20, .EXP = lv * 100 + percent, .THR_H = lv * 100 + 100, .THR_L = lv * 100});
    }

    // The party of the start reply, and a finish in which the rows of `after` rose from level 5 to those levels.
    void Show(std::initializer_list<int> after, bool joined = false) {
        Open({1});
        const auto start = MakeRef<BattleStart>();
        int no = 0;
        finish = MakeRef<BattleFinish>();
        for (const int level : after) {
            const auto member = MakeRef<BattlePlayerInfo>();
            member->DF = 3 + no;
            member->STT->LV = 5;
            start->PT.Add(member);
            finish->PT.Add(MakeRef(BattleResultCharaInfo{.NO = ++no, .BF = Exp(5, 10), .AF = Exp(level, 90)}));
        }
        if (joined) {
            m_battle->CharaList.At(1)->m_startResponse = nullptr;
            m_battle->CharaList.At(1)->m_joinResponse = MakeRef(BattleJoin{.PT = start->PT});
        } else {
            m_battle->CharaList.At(1)->m_startResponse = start;
        }
        result = hud->m_resultManager;
        result->Init();
        result->DispStart(List<Ref<InventoryInfo>>::Empty(), finish, List<Ref<BattleUseSkill>>::Empty(), {});
    }

    static List<Handle<LevelUpManager>> Windows() {
        return Game_UI_Common::Instance()->m_trCancelEnableRoot->GetAllInChildren<LevelUpManager>();
    }
    static std::string Shown(const Handle<LevelUpManager>& window, std::string_view path) {
        return window->Object()->FindChild(path)->Get<Label>()->text;
    }
    bool EndShown() const { return result->m_goEndButton->IsActiveInHierarchy(); }
    bool SkipShown() const { return result->Info()->Object()->FindChild("Skip/Skip_Btn")->IsActiveInHierarchy(); }

    Handle<BattleResultManager> result;
    Ref<BattleFinish> finish;
};

// Rows 1 and 3 rose: their windows come one after the other, each naming its own member and new level, and only once
// the panel has come in; the end button waits for the last one, and the skip button goes when it comes.
TEST_F(BattleLevelUp, TheRisenRowsWindowsComeOneAtATimeAndTheEndButtonWaitsForTheLast) {
    Show({7, 5, 6});
    Step(2);
    EXPECT_TRUE(Windows().empty()) << "the panel is still coming in";
    EXPECT_TRUE(SkipShown());
    StepSeconds(3);
    ASSERT_EQ(Windows().Count(), 1);
    const Handle<LevelUpManager> first = Windows()[0];
    EXPECT_EQ(Shown(first, "Frame/NamePlate/Name"), "リゼット");
    EXPECT_EQ(Shown(first, "Frame/Levels/Before"), "5");
    EXPECT_EQ(Shown(first, "Frame/Levels/After"), "7");
    EXPECT_FALSE(EndShown());
    first->OnOK();
    StepSeconds(3);
    ASSERT_EQ(Windows().Count(), 1) << "the third row's window follows; the second row did not rise";
    EXPECT_NE(Windows()[0], first);
    EXPECT_EQ(Shown(Windows()[0], "Frame/Levels/After"), "6");
    EXPECT_EQ(Shown(Windows()[0], "Frame/NamePlate/Name"), "ミルカ");
    EXPECT_FALSE(EndShown());
    EXPECT_TRUE(SkipShown());
    Windows()[0]->OnOK();
    StepSeconds(3);
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(EndShown());
    EXPECT_FALSE(SkipShown());
}

// A row's number is the member's place in the party counted from 1, whichever slot of the record holds that member.
TEST_F(BattleLevelUp, EachRowsNewLevelGoesToTheMemberInItsPlace) {
    PartyMember(1, 0)->SetIndex(1);
    PartyMember(1, 1)->SetIndex(0);
    Show({7, 6});
    EXPECT_EQ(PartyMember(1, 1)->Level(), 7) << "place 0 takes row 1";
    EXPECT_EQ(PartyMember(1, 0)->Level(), 6) << "place 1 takes row 2";
}

// A player who joined a running battle has no start reply: the windows take the members of the join reply.
TEST_F(BattleLevelUp, AJoinedPlayersWindowsNameTheMembersOfTheJoinReply) {
    Show({5, 5, 8}, true);
    StepSeconds(3);
    ASSERT_EQ(Windows().Count(), 1);
    EXPECT_EQ(Shown(Windows()[0], "Frame/NamePlate/Name"), "ミルカ");
    EXPECT_EQ(Shown(Windows()[0], "Frame/Levels/After"), "8");
}

// The end button follows the panel's entry, not the counts that the entry starts: the bars may still be filling.
TEST_F(BattleLevelUp, TheEndButtonComesWithTheEndOfTheEntryWhileTheBarsStillFill) {
    Show({5});
    for (int frame = 0; frame < 90 && !EndShown(); ++frame) Step();
    ASSERT_TRUE(EndShown());
    const Handle<BattleResultCharaExpInfo> row = result->Info()->m_sExp->Row(0);
    EXPECT_LT(row->m_sExpGauge->Value(), 0.8f) << "the bar fills from 0.1 to 0.9";
    StepSeconds(1);
    EXPECT_FLOAT_EQ(row->m_sExpGauge->Value(), 0.9f);
}

// A scripted battle of the tutorial names each row of the victory as its party fought: the teacher of the later lesson
// in the third row, where the first lesson has its usual companion.
TEST_F(BattleLevelUp, ATutorialVictoryNamesTheCompanionsWhoFought) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    Show({5, 5, 5});
    const Ref<BattleStart> start = m_battle->CharaList.At(1)->m_startResponse;
    for (const auto& [third, name] : {std::pair{6, "オズウェル"}, {4, "ガレン"}}) {
        SCOPED_TRACE(name);
        const int dfs[] = {1, 3, third};
        for (int i = 0; i < 3; ++i) {
            start->PT[i]->NO = i;
            start->PT[i]->DF = dfs[i];
        }
        result->Init();
        result->DispStart(List<Ref<InventoryInfo>>::Empty(), finish, List<Ref<BattleUseSkill>>::Empty(), {});
        StepSeconds(2);
        ASSERT_EQ(result->Info()->m_sExp->RowCount(), 3);
        EXPECT_EQ(result->Info()->m_sExp->Row(1)->m_sName->text, "リゼット");
        EXPECT_EQ(result->Info()->m_sExp->Row(2)->m_sName->text, name);
    }
}

}  // namespace

#include "game/battle/presentation/hud/battle_reaction_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_skill_name.h"

namespace {

// Only the next combatant's icon is enlarged; the skill-ready mark needs a full gauge of a skill the member has; an
// enemy's icon is the boss's mark for a boss.
TEST_F(BattleHudTest, TheNextIconIsEnlargedAndTheReadyMarkNeedsAFullGaugeOfASkillItHas) {
    Open();
    Enemy(1)->SetIsBoss(true);
    const auto& icons = hud->m_turnManager->Icons();
    ASSERT_GE(icons.Count(), 3);
    const auto hero = Member(0, 1, 0);
    ASSERT_EQ(hero->ActiveSkillList().Count(), 1);
    icons[1]->UpdateIcon(hero, 0, 1);
    EXPECT_FLOAT_EQ(icons[1]->Object()->LocalScale().x, 1.0f);
    icons[0]->UpdateIcon(hero, 0, 0);
    EXPECT_FLOAT_EQ(icons[0]->Object()->LocalScale().x, 1.2f);
    const struct {
        float sp0, sp1;
        bool ready;
    } cases[] = {{100, 0, true}, {99.9f, 0, false}, {50, 100, false}};
    for (const auto& c : cases) {
        PartyMember(1, 0)->SetSP0(c.sp0);
        PartyMember(1, 0)->SetSP1(c.sp1);
        icons[0]->UpdateIcon(hero, 0, 0);
        EXPECT_EQ(icons[0]->m_goSkillReserve->IsActive(), c.ready) << c.sp0 << " " << c.sp1;
    }
    // With two skills, either full gauge is enough.
    PartyMember(1, 0)->SetActiveSkillID(1, 1002);
    ASSERT_EQ(hero->ActiveSkillList().Count(), 2);
    const struct {
        float sp0, sp1;
        bool ready;
    } both[] = {{100, 0, true}, {0, 100, true}, {99.9f, 99.9f, false}};
    for (const auto& c : both) {
        PartyMember(1, 0)->SetSP0(c.sp0);
        PartyMember(1, 0)->SetSP1(c.sp1);
        icons[0]->UpdateIcon(hero, 0, 0);
        EXPECT_EQ(icons[0]->m_goSkillReserve->IsActive(), c.ready) << "two skills, " << c.sp0 << " " << c.sp1;
    }
    for (const auto& [index, sprite] : {std::pair{0, "enemy_mark"}, {1, "enemy_mark_02"}}) {
        icons[2]->UpdateIcon(Member(1, 1, index), 0, 2);
        EXPECT_EQ(icons[2]->m_sEnemyIcon->sprite, sprite);
    }
}

// Two reaction windows at most: a third speaker finds none until one is dismissed, and a dismissed window is no
// longer found for its speaker.
TEST_F(BattleHudTest, AThirdReactionWaitsForAWindowThatIsDismissed) {
    Open();
    const Handle<BattleReactionManager> reactions = hud->m_reactionManager;
    reactions->Bringin(1, "A", "a", nullptr);
    reactions->Bringin(2, "B", "b", nullptr);
    reactions->Bringin(3, "C", "c", nullptr);
    EXPECT_TRUE(reactions->GetWindow(1));
    EXPECT_TRUE(reactions->GetWindow(2));
    EXPECT_FALSE(reactions->GetWindow(3)) << "both windows are in use";
    reactions->Dismiss(1);
    EXPECT_FALSE(reactions->GetWindow(1));
    reactions->Bringin(3, "C", "c", nullptr);
    ASSERT_TRUE(reactions->GetWindow(3));
    EXPECT_EQ(TextOf(reactions->GetWindow(3)->m_sCharaName), "C");
    EXPECT_TRUE(reactions->GetWindow(2)) << "the other speaker keeps its own";
}

}  // namespace

namespace {

// The skill name's banner tells its animation's end anew each time it comes in or goes out.
// A skill's name on the banners' dark ribbon is written as the kit writes on its ribbons, light with a dark edge,
// where the party's and the enemies' banners wrote it in the dark brown meant for parchment, hard to read.
TEST_F(BattleHudTest, TheSkillBannersWriteTheirNamesAsTheKitsRibbonsDo) {
    Open();
    const Handle<SceneObject> ribbon = Resources::Instantiate("kit/Ribbon");
    ASSERT_TRUE(ribbon);
    const Handle<Label> caption = ribbon->FindChild("Caption")->Get<Label>();
    ASSERT_TRUE(caption);
    for (const Handle<Game_UI_SkillName>& banner : {hud->m_skillNameScr, hud->m_skillNameEnemyScr}) {
        ASSERT_TRUE(banner && banner->m_sName);
        SCOPED_TRACE(banner->Object()->Name());
        const Label& name = *banner->m_sName;
        EXPECT_EQ(name.color, caption->color);
        EXPECT_EQ(name.effect, caption->effect);
        EXPECT_EQ(name.effectColor, caption->effectColor);
    }
}

TEST_F(BattleHudTest, TheSkillBannerIsUnfinishedFromEachStartUntilItsAnimationEnds) {
    Open();
    const Handle<Game_UI_SkillName> banner = hud->m_skillNameScr;
    ASSERT_TRUE(banner);
    banner->Bringin();
    EXPECT_FALSE(banner->IsFinished());
    StepSeconds(3);
    ASSERT_TRUE(banner->IsFinished());
    banner->Bringin();
    EXPECT_FALSE(banner->IsFinished()) << "coming in again";
    StepSeconds(3);
    ASSERT_TRUE(banner->IsFinished());
    banner->Dismiss();
    EXPECT_FALSE(banner->IsFinished()) << "going out";
    StepSeconds(3);
    EXPECT_TRUE(banner->IsFinished());
}

// --- The turn loop

// Each new turn has carried out the front reservation, which the queue then drops, unless a player is bursting in or
// the battle-start skills play; a participant's own escape script is played in place of the turn's; a finished
// battle's stage waits; the owner's speed-up doubles the time once the turn is played.
TEST_F(BattleHudTest, ATurnDropsTheCarriedOutReservationPlaysTheEscapeScriptAndTakesTheSpeedUp) {
    Open();
    const auto queue = hud->m_skillReserveManager;
    const auto turn = [&](const std::string& script) {
        stage->m_mainStep = Game_BattleArea_Base::eMainStep::Battle_Init;
        Step();
        m_battle->SetBattleLogTurn(m_battle->BattleLogTurn() + 1);
        m_battle->SetBattleLogData(script);
        Step();
        EXPECT_EQ(stage->m_mainStep, Game_BattleArea_Base::eMainStep::Battle_Wait);
    };
    queue->AddReserveSkill(Member(0, 1, 0), 0, 0);
    queue->AddReserveSkill(Member(0, 1, 1), 0, 1);
    queue->AddReserveSkill(Member(0, 1, 0), 1, 2);
    m_battle->SetStartSkillFlag(false);
    turn("@CinemaInit\n");
    EXPECT_EQ(queue->Entries().Count(), 2) << "a turn carried out the front one";
    m_battle->CharaList.At(1)->SetIsBurst(true);
    turn("@CinemaInit\n");
    EXPECT_EQ(queue->Entries().Count(), 2) << "nothing is carried out while a player bursts in";
    m_battle->CharaList.At(1)->SetIsBurst(false);
    m_battle->SetStartSkillFlag(true);
    turn("@CinemaInit\n");
    EXPECT_EQ(queue->Entries().Count(), 2) << "nor while the battle-start skills play";
    m_battle->SetStartSkillFlag(false);

    m_battle->SetEscapeLog(1, "@CinemaInit\n@CinemaSetRegister\t@Which, escape\n");
    turn("@CinemaInit\n@CinemaSetRegister\t@Which, turn\n");
    ASSERT_TRUE(stage->m_cinema);
    EXPECT_EQ(stage->m_cinema->GetRegisterString("@Which"), "escape");
    m_battle->SetEscapeLog(1, "");

    hud->SetTimeScaleToggle(true);
    turn("@CinemaInit\n");
    Step(2);
    EXPECT_FLOAT_EQ(System_TimeManager::GetTimeScale(), 2.0f);
    hud->SetTimeScaleToggle(false);
    turn("@CinemaInit\n");
    Step(2);
    EXPECT_FLOAT_EQ(System_TimeManager::GetTimeScale(), 1.0f) << "at the next turn's wait";

    turn("@CinemaInit\n");
    m_battle->SetIsFinish(true);
    Step(10);
    EXPECT_EQ(stage->m_mainStep, Game_BattleArea_Base::eMainStep::Battle_Wait) << "the result's lines move it on";
}

// A follow-up throw only shows its banner; an automatic use shows its own and is used up as any other, as is a reserved
// item; one that a passive saves shows the duplicate banner and is not used up.
TEST_F(BattleHudTest, AnItemUseShowsTheBannerOfItsKind) {
    SetTable(MasterData::Skill, "[{id: 9430, effect: eITEM_COST_DOWN, effectValue: 1}]");
    Open();
    const std::string user = std::to_string(Member(0, 1, 0)->UniqueID());
    const Ref<MultiPlay_BattleCharaData> own = m_battle->CharaList.At(1);
    const auto play = [&](const std::string& line) {
        own->useItemList = List<int64_t>::Empty();
        stage->StartRoutine(stage->PlayBattleLog("@ItemUse  601 10200001 " + user + line + "\n"));
    };
    const auto shown = [&](const char* caption) { return hud->Object()->FindChild(caption)->IsActive(); };
    play(" W");
    EXPECT_TRUE(shown("Captions/Withdraw"));
    EXPECT_EQ(own->useItemList, List<int64_t>::Empty()) << "a follow-up throw";
    play(" A");
    EXPECT_TRUE(shown("Captions/Shinshiki"));
    EXPECT_EQ(own->useItemList, (List<int64_t>{601})) << "an automatic use";

    m_battle->SetItemCount(1);
    m_battle->SetInterruptItemNum(0);
    play("");
    EXPECT_FALSE(shown("Captions/Duplicate")) << "without the passive nothing saves it";
    EXPECT_EQ(own->useItemList, (List<int64_t>{601})) << "a reserved use";
    PartyMember(1, 0)->SetPassiveSkillID(0, 9430);
    play("");
    EXPECT_TRUE(shown("Captions/Duplicate"));
    EXPECT_EQ(own->useItemList, List<int64_t>::Empty()) << "saved";
}

// A turn that is long in coming is reported again in every frame of the wait, so that a report the room lost still
// reaches the master.
TEST_F(BattleHudTest, AWaitForTheNextTurnReportsThePlayedTurnAgainInEveryFrame) {
    RoomClient::SetOffline(true);
    RoomClient::JoinOrCreateRoom("solo", {});
    Step(2);
    ASSERT_TRUE(RoomClient::InstantiateRoomObject(PhotonView_MultiPlay::sc_strTemplate, Vec3(0), Quat(1, 0, 0, 0)));
    Step(2);
    AddPlayer(2, 1);
    Open();
    // The other player has not played the turn yet, so the master builds no next one.
    m_battle->CharaList.At(2)->SetBattleLogTurn(0);
    const Ref<MultiPlay_BattleCharaData> own = m_battle->CharaList.At(1);
    stage->m_mainStep = Game_BattleArea_Base::eMainStep::Battle_Init;
    Step(2);
    for (int frame = 0; frame < 3; ++frame) {
        own->SetBattleLogTurn(0);
        Step(2);
        ASSERT_EQ(stage->m_mainStep, Game_BattleArea_Base::eMainStep::Battle_Sync);
        EXPECT_EQ(own->BattleLogTurn(), m_battle->BattleLogTurn()) << "report lost before wait frame " << frame;
    }
}

// Every client takes the owner's speed-up at its next wait for a turn's end, but only the owner hears it go on and off.
TEST_F(BattleHudTest, OnlyTheBattlesOwnerHearsItsSpeedUpGoOnAndOff) {
    AddPlayer(2, 1);
    Open();
    std::vector<std::string> heard;
    const auto listen = [&] {
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (const Handle<AudioSource> source = sound->Get<AudioSource>(); source && source->clip)
                heard.push_back(source->clip->name);
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            DestroyImmediate(sound->Object());
    };
    const auto wait = [&](bool on) {
        listen();
        heard.clear();
        if (m_battle->IsOwner())
            hud->SetTimeScaleToggle(on);
        else
            m_battle->SetData("TS", on);
        stage->m_mainStep = Game_BattleArea_Base::eMainStep::Battle_Wait;
        Step();
        listen();
        EXPECT_FLOAT_EQ(System_TimeManager::GetTimeScale(), on ? 2.0f : 1.0f);
    };
    const struct {
        int owner;
        std::vector<std::string> on, off;
    } cases[] = {{1, {"menu_056"}, {"menu_057"}}, {2, {}, {}}};
    for (const auto& c : cases) {
        m_battle->CharaList.At(1)->SetIsOwner(c.owner == 1);
        m_battle->CharaList.At(2)->SetIsOwner(c.owner == 2);
        wait(true);
        EXPECT_EQ(heard, c.on) << "owner " << c.owner << ", on";
        wait(false);
        EXPECT_EQ(heard, c.off) << "owner " << c.owner << ", off";
    }
}

// The reserved-escape mark stays up only while the local player's own escape is reserved and the player stays in the
// room.
TEST_F(BattleHudTest, TheReservedEscapeMarkStaysOnlyWhileTheOwnEscapeIsReservedAndThePlayerStays) {
    Open();
    const Handle<SceneObject> mark = hud->m_escapeManager->Object()->FindDescendant("Escape_Icon1_On");
    ASSERT_TRUE(mark);
    const Ref<MultiPlay_BattleCharaData> own = m_battle->CharaList.At(1);
    const struct {
        bool reserved, leaving, shown;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        hud->m_escapeManager->IconSwitch(true);
        own->SetEscapeReserve(c.reserved);
        SyncData_MultiPlay::m_charaList.At(1)->SetIsLeaving(c.leaving);
        Step();
        EXPECT_EQ(mark->IsActive(), c.shown)
            << (c.reserved ? "reserved" : "not reserved") << (c.leaving ? ", leaving" : "");
    }
}

}  // namespace
