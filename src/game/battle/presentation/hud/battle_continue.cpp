/*
 * Runs the prompt shown after a defeat, from the countdown and the choice of scene to the revive
 * or clean-up that follows. Taps only write m_sceneAfter; OnUpdate compares it with m_sceneBefore,
 * the scene on display, and lets BuildScene redraw texts and rebind the two buttons when they
 * differ. A yes tap or an expired countdown sends a room call through PhotonView_MultiPlay, with a
 * revive first going through the payment request in AskRevive. Continue, Annihilated and
 * Withdrawal then change the shared battle record, and the first two set m_isContinueSelect to
 * mark the decision as made. One of the Init methods must run before the frames do, since they set
 * the scene pair and the timer.
 */
#include "game/battle/presentation/hud/battle_continue.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_ids.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_chara_ba_base.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_escape_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/face_motion_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

// These are the handles filled in from the template. m_Tween is not among them because Init and
// InitJoin look it up by path under the object.
COMPONENT(BattleContinue, UIBase,
          FIELDS(m_haveText, m_lostText, m_costBefore, m_costAfter, m_costIcon, m_continueBefore, m_continueAfter,
                 m_continueArrow, m_continueRem, m_continueConf, m_title, m_timeLimit, m_sentence, m_buttonParent,
                 m_button1, m_button2))

namespace {

using Scene = BattleContinue::ContinueScene;
constexpr Color kQuestionColor = Color::FromRgb(0x6F2409);
constexpr Color kGiveUpColor = Color::FromRgb(0xFD280B);
constexpr int kFaceFrames = 10000;
constexpr const char* kWithdrawEffect = "Effect/Skill/FX_Skill06_005";
constexpr int kEffectLayer = 13;
// The 10 is written into the text, so it has to change together with kCallPrice, which is what
// CanPayCall and the cost label use.
constexpr const char* kReviveQuestion = "「10ジェム」でコンティニューしますか？";

std::string Amount(int value) {
    return Format::Number(value, "N0");
}

// Template handles may be empty, and BuildScene passes nullptr for a missing label, so an absent
// object is skipped here instead of being checked at each call.
void SetActive(const Handle<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The instance is dereferenced without a check, so the state manager must exist before any scene
// is chosen or built.
GameStateManager& State() {
    return *GameStateManager::Instance();
}

// A balance equal to the price is enough: 10 gives 0 and passes, 9 gives -1 and fails.
bool CanPayCall() {
    return State().Call() - BattleContinue::kCallPrice >= 0;
}

}  // namespace

// --- Opening

void BattleContinue::FirstHostScene() {
    // Tickets are offered before paid currency, and giving up comes first only when neither can
    // pay. In each branch m_sceneBefore gets a different host scene from m_sceneAfter; with equal
    // values OnUpdate would see no change and never build the first scene. It must also not be a
    // join scene, as the timeout reads it to tell host from guest.
    if (State().ReviveTicket() >= 1) {
        m_sceneAfter = Scene::ReviveItem;
        m_sceneBefore = Scene::GiveUp;
    } else if (CanPayCall()) {
        m_sceneAfter = Scene::ReviveCall;
        m_sceneBefore = Scene::GiveUp;
    } else {
        m_sceneAfter = Scene::GiveUp;
        m_sceneBefore = Scene::ReviveCall;
    }
}

// Opening for the host on a new screen. It works out the rescue fee, picks the first scene, hangs
// the object under the battle HUD and finds the tween before InitShare, which plays that tween.
void BattleContinue::Init() {
    m_battleData = PhotonView_MultiPlay::GetBattleDataFromCharaIDContinue(BattleHud::OwnID());
    int levels = 0;
    if (m_battleData)
        for (const auto& [key, member] : m_battleData->MemberList)
            if (member->IsChara() && member->ID() == BattleHud::OwnID())
                if (const auto chara = member->CharaMemberData()) levels += chara->Level();
    // Only the player's own characters count towards the fee. Two of them at levels 30 and 12 give
    // 42 levels and a fee of 20 * 42 = 840. Without a battle record the sum stays 0.
    m_lostEther = kFeePerLevel * levels;
    m_lostCall = kCallPrice;
    FirstHostScene();
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst())
        Object()->SetParent(hud->Object(), Keep::Local);
    if (const Handle<SceneObject> frame = Object()->FindChild("Continue_Wid")) m_Tween = frame->Get<UITweenReset>();
    InitShare();
}

// Opens the host's prompt again on a screen that Init has already set up. The parent, the tween
// and m_lostEther are kept from then, while the first scene is chosen anew because tickets or
// currency may have been spent since.
void BattleContinue::Init2() {
    FirstHostScene();
    InitShare();
}

void BattleContinue::InitJoin() {
    // Both values are join scenes, so a countdown that ends before any tap still takes the guest
    // branch in OnUpdate. They differ so that the first frame builds GiveUpJoin.
    m_sceneAfter = Scene::GiveUpJoin;
    m_sceneBefore = Scene::WaitJoin;
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst())
        Object()->SetParent(hud->Object(), Keep::Local);
    // The guest scenes never call SetCost, so the cost panel is hidden rather than left showing
    // the template's contents.
    BattleHud::SetActive(Object(), "Continue_Wid/Continue_Cost_Item", false);
    if (const Handle<SceneObject> frame = Object()->FindChild("Continue_Wid")) m_Tween = frame->Get<UITweenReset>();
    InitShare();
}

// Resets what one showing of the prompt needs, for host and guest alike. Everything a previous
// showing left behind, such as the expired timer flag or a pending request mark, has to be cleared
// here because the object can be used again.
void BattleContinue::InitShare() {
    m_count = kCountdown;
    // No displayed second equals -1, so the first frame always writes the time label.
    m_count_intBefore = -1;
    m_battleData = PhotonView_MultiPlay::GetBattleDataFromCharaIDContinue(BattleHud::OwnID());
    m_isContinueSelect = false;
    m_asking = false;
    // The two labels show the count before and after a revive, for instance 3 and 2. The record
    // itself is not lowered until Continue runs on the host.
    m_restContinue = m_battleData ? m_battleData->ContinueLeft() : 0;
    if (m_continueBefore) m_continueBefore->text = std::to_string(m_restContinue);
    if (m_continueAfter) m_continueAfter->text = std::to_string(m_restContinue - 1);
    m_timeLimitFlag = false;
    // Close may have hidden the object when there was no tween, so it is switched on before the
    // opening tween starts.
    Object()->SetActive(true);
    if (m_Tween) {
        m_Tween->ResetOnFinish();
        m_Tween->ResetTweenForward();
    }
}

// --- The frame

void BattleContinue::OnUpdate() {
    // After the countdown has expired the screen stays frozen until the decision is carried out,
    // so give-up is sent once and no further scene is built.
    if (m_timeLimitFlag || !m_battleData) return;
    m_count -= Time::Delta();
    // The cast drops the fraction, so 89.98 shows as 89 and the label and tick sound change once
    // per whole second instead of every frame. The label is clamped at 0 because a long frame can
    // take the count well below it.
    m_count_int = static_cast<int>(m_count);
    if (m_count_int != m_count_intBefore) {
        m_count_intBefore = m_count_int;
        if (m_timeLimit) m_timeLimit->text = std::to_string(std::max(0, m_count_int));
        SystemSound::Play(eSoundID::menu_043);
    }
    if (m_count <= 0) {
        // Set before the give-up call because DidTapGiveUpYes reads the flag to leave out the tap
        // sound when nobody tapped.
        m_timeLimitFlag = true;
        // Only the host's give-up ends the battle for everyone; a guest whose time runs out leaves it alone.
        if (m_sceneBefore == Scene::GiveUpJoin || m_sceneBefore == Scene::WaitJoin)
            DidTapGiveUpJoinYes();
        else
            DidTapGiveUpYes();
    }
    if (m_count <= kWarning && m_timeLimit) m_timeLimit->color = kWarningColor;
    // Building is put off to this point, so several taps within one frame result in one build of
    // the last scene asked for. m_sceneBefore is updated afterwards and from then on names the
    // scene on display.
    if (m_sceneAfter != m_sceneBefore) {
        BuildScene(m_sceneAfter);
        m_sceneBefore = m_sceneAfter;
    }
}

// Both buttons serve all scenes, so the old handlers are cleared before the new one is added;
// otherwise a tap would also run the previous scene's action. An empty callback leaves that button
// without a handler.
void BattleContinue::Bind(Callback<> first, Callback<> second) {
    if (m_button1) {
        m_button1->onClick.Clear();
        if (first) m_button1->onClick.Add(std::move(first));
    }
    if (m_button2) {
        m_button2->onClick.Clear();
        if (second) m_button2->onClick.Add(std::move(second));
    }
}

// Fills the cost panel for one kind of payment. The second number is the amount to be spent, not
// the balance left afterwards.
void BattleContinue::SetCost(int have, int spend, const char* haveCaption, const char* spendCaption, const char* icon) {
    if (m_costBefore) m_costBefore->text = Amount(have);
    if (m_costAfter) m_costAfter->text = Amount(spend);
    if (m_haveText) m_haveText->text = haveCaption;
    if (m_lostText) m_lostText->text = spendCaption;
    if (m_costIcon) UIAssetBundleTexture::Regist(icon, m_costIcon);
}

// Draws one scene over whatever the last one left. Each case must therefore set what it depends
// on, and anything a case does not touch keeps its earlier look.
void BattleContinue::BuildScene(ContinueScene scene) {
    const Handle<SceneObject> times = Object()->FindChild("Continue_Wid/Continue_Times");
    const Handle<SceneObject> secondBase =
        m_buttonParent ? BattleHud::FindPath(m_buttonParent, "Btn_02/Btn_02_base01") : nullptr;
    const auto baseSprite = [&](const char* name) {
        if (const Handle<Sprite> sprite = secondBase ? secondBase->Get<Sprite>() : nullptr) sprite->sprite = name;
    };
    const auto question = [&](const char* text, Color color) {
        if (m_sentence) {
            m_sentence->text = text;
            m_sentence->color = color;
        }
    };
    const auto title = [&](const char* text) {
        if (m_title) m_title->text = text;
    };
    // Places the buttons again after their visibility may have changed. Inactive children are
    // included in the search so that the layout is found even while it is switched off.
    const auto relay = [&] {
        if (const Handle<ChildLayout> layout =
                m_buttonParent ? m_buttonParent->GetInChildren<ChildLayout>(Inactive::Include) : nullptr)
            layout->LayOut();
    };
    // GiveUp and WaitJoin can hide a button, so both are shown again before the new scene decides.
    if (m_button1) m_button1->Object()->SetActive(true);
    if (m_button2) m_button2->Object()->SetActive(true);
    switch (scene) {
        case Scene::ReviveItem:
            title("Continue");
            question("「復活用アイテム」でコンティニューしますか？", kQuestionColor);
            SetActive(times, true);
            SetCost(State().ReviveTicket(), 1, "所持復活用アイテム", "消費復活用アイテム",
                    "Icon/Wealth/icon_item01_00007");
            Bind({this, &BattleContinue::DidTapItemNo}, {this, &BattleContinue::DidTapItemYes});
            baseSprite("btn_nomal02_02_S");
            break;
        case Scene::ReviveCall:
            title("Continue");
            question(kReviveQuestion, kQuestionColor);
            SetActive(times, true);
            SetActive(m_continueBefore ? m_continueBefore->Object() : nullptr, true);
            SetActive(m_continueAfter ? m_continueAfter->Object() : nullptr, true);
            SetActive(m_continueArrow, true);
            SetActive(m_continueRem, true);
            SetActive(m_continueConf, false);
            SetCost(State().Call(), m_lostCall, "所持ジェム", "消費ジェム", "Icon/Wealth/icon_item01_00001");
            Bind({this, &BattleContinue::DidTapCallNo}, {this, &BattleContinue::DidTapCallYes});
            baseSprite("btn_nomal02_02_S");
            break;
        // Second question before paid currency is spent. It is entered from ReviveCall and does
        // not call SetCost, so the amounts and captions from that scene stay; only the
        // remaining-count labels make way for m_continueConf.
        case Scene::ReviveCallConf:
            title("Continue");
            question(kReviveQuestion, kQuestionColor);
            SetActive(times, true);
            SetActive(m_continueConf, true);
            SetActive(m_continueBefore ? m_continueBefore->Object() : nullptr, false);
            SetActive(m_continueAfter ? m_continueAfter->Object() : nullptr, false);
            SetActive(m_continueArrow, false);
            SetActive(m_continueRem, false);
            if (m_costIcon) UIAssetBundleTexture::Regist("Icon/Wealth/icon_item01_00001", m_costIcon);
            Bind({this, &BattleContinue::DidTapCallConfNo}, {this, &BattleContinue::DidTapCallConfYes});
            baseSprite("btn_nomal02_02_S");
            break;
        case Scene::GiveUp:
            title("Retire");
            question("コンティニューをあきらめて復帰地点に戻りますか？\n(救助料としてエーテルを消費します)",
                     kGiveUpColor);
            SetActive(times, false);
            // The "no" button leads back to a revive, so it is hidden when neither a ticket nor
            // enough currency is there to pay for one.
            if (m_button1) m_button1->Object()->SetActive(State().ReviveTicket() >= 1 || State().Call() >= kCallPrice);
            // The fee shown is capped at what the player owns: a fee of 840 with 500 ether is
            // displayed as 500.
            SetCost(State().Mana(), std::min(State().Mana(), m_lostEther), "所持エーテル", "消費エーテル",
                    "Icon/Wealth/icon_item01_00002");
            Bind({this, &BattleContinue::DidTapGiveUpNo}, {this, &BattleContinue::DidTapGiveUpYes});
            baseSprite("btn_nomal02_03_S");
            relay();
            break;
        case Scene::GiveUpJoin:
            title("Retire");
            question("戦闘から離脱し、復帰点に戻りますか？\n(いいえを選んだ場合バトルホストのコンティニューを待ちます)",
                     kGiveUpColor);
            if (m_buttonParent) BattleHud::SetText(m_buttonParent, "Btn_01/Btn_01_Lab", "いいえ");
            Bind({this, &BattleContinue::DidTapGiveUpJoinNo}, {this, &BattleContinue::DidTapGiveUpJoinYes});
            baseSprite("btn_nomal02_03_S");
            relay();
            break;
        case Scene::WaitJoin:
            title("Continue");
            question("バトルホストの復帰待ち中...", kQuestionColor);
            if (m_buttonParent) BattleHud::SetText(m_buttonParent, "Btn_01/Btn_01_Lab", "キャンセル");
            // While waiting there is nothing to confirm, so only the cancel button remains, and
            // Bind gets nullptr to drop the old handler of the hidden one.
            if (m_button2) m_button2->Object()->SetActive(false);
            Bind({this, &BattleContinue::DidTapWaitJoinCancel}, nullptr);
            relay();
            break;
    }
}

// --- Taps

void BattleContinue::DidTapItemNo() {
    SystemSound::Play(eSoundID::system_000);
    // Declining the ticket moves on to the next means of payment, or straight to giving up if the
    // currency does not suffice.
    m_sceneAfter = CanPayCall() ? Scene::ReviveCall : Scene::GiveUp;
}

void BattleContinue::DidTapItemYes() {
    SystemSound::Play(eSoundID::system_002);
    // Dropping the handler keeps further taps from asking again while the reply is on its way.
    // BuildScene puts it back if the payment is refused.
    if (m_button2) m_button2->onClick.Clear();
    AskRevive(kReviveTicket);
}

void BattleContinue::DidTapCallNo() {
    SystemSound::Play(eSoundID::system_000);
    m_sceneAfter = Scene::GiveUp;
}

void BattleContinue::DidTapCallYes() {
    SystemSound::Play(eSoundID::system_000);
    m_sceneAfter = Scene::ReviveCallConf;
}

void BattleContinue::DidTapCallConfNo() {
    SystemSound::Play(eSoundID::system_000);
    m_sceneAfter = Scene::ReviveCall;
}

void BattleContinue::DidTapCallConfYes() {
    SystemSound::Play(eSoundID::system_002);
    if (m_button2) m_button2->onClick.Clear();
    AskRevive(kPaidCurrency);
}

void BattleContinue::DidTapGiveUpNo() {
    SystemSound::Play(eSoundID::system_000);
    // Goes back to the start of the chain, so a player with tickets sees the ticket offer again
    // even after having declined it. With no means to pay, the scene stays GiveUp and nothing is
    // rebuilt.
    m_sceneAfter = State().ReviveTicket() >= 1 ? Scene::ReviveItem : CanPayCall() ? Scene::ReviveCall : Scene::GiveUp;
}

void BattleContinue::DidTapGiveUpYes() {
    if (!m_timeLimitFlag) SystemSound::Play(eSoundID::system_002);
    if (m_button2) m_button2->onClick.Clear();
    // This only announces the decision. The local clean-up is left to Annihilated, so the screen
    // stays open until then.
    PhotonView_MultiPlay::Send_BattleContinue(BattleHud::OwnID(), false, 0);
}

void BattleContinue::DidTapGiveUpJoinNo() {
    m_sceneAfter = Scene::WaitJoin;
}

void BattleContinue::DidTapGiveUpJoinYes() {
    if (m_button2) m_button2->onClick.Clear();
    // Sent as a separate call from the host's, naming only this player, because the battle may go
    // on for the others.
    PhotonView_MultiPlay::Send_BattleContinueJoin(BattleHud::OwnID());
}

void BattleContinue::DidTapWaitJoinCancel() {
    m_sceneAfter = Scene::GiveUpJoin;
}

// Every other client revives the party only after the game server has taken the payment; a refused payment builds the
// host's scene again, with its handlers, so the host may choose once more.
void BattleContinue::AskRevive(int df) {
    // Guards against a second payment while one is under way; both payment kinds share the flag.
    // InitShare clears it as well when the prompt opens anew.
    if (m_asking) return;
    m_asking = true;
    NetworkManager::BattleRevive(df, {this, [this, df](Ref<ResponseDataCommon> reply) {
                                          m_asking = false;
                                          // An empty reply counts as a refusal, the same as one
                                          // with an error code.
                                          if (reply && reply->ERR == 0) {
                                              PhotonView_MultiPlay::Send_BattleContinue(BattleHud::OwnID(), true, df);
                                              return;
                                          }
                                          // The funds are looked at again, and the scene pair set
                                          // here differs, so the next OnUpdate rebuilds the scene
                                          // and Bind restores the handler that the yes tap
                                          // removed.
                                          FirstHostScene();
                                      }});
}

// --- Decisions

void BattleContinue::ResetMember(const Ref<MultiPlay_BattleMemberData>& member) {
    const auto chara = member->CharaMemberData();
    if (MasterData::AbnormalState)
        for (const Ref<AbnormalState>& state : MasterData::AbnormalState->AbnormalStateList()) {
            member->SetState(state->id, 0);
            if (chara) chara->SetState(state->id, 0);
        }
    if (member->BattleCharaData)
        if (const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase)
            gauge->SetAbnormalStateIcon(member, nullptr);
}

// Carries out the revive on this client's copy of the battle. The payment is already settled by
// then. The host alone lowers the remaining count and sends the resulting record.
void BattleContinue::Continue(int itemDF) {
    m_battleData = PhotonView_MultiPlay::GetBattleDataFromCharaIDContinue(BattleHud::OwnID());
    if (!m_battleData) return;
    // Escape reservations made before the defeat are withdrawn, or a revived party could leave at
    // once on an old request. The reserve icon is switched off to match.
    for (const auto& [id, participant] : m_battleData->CharaList) {
        participant->SetEscapeReserve(false);
        m_battleData->SetEscapeLog(participant->CharaID(), "");
    }
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (hud && hud->m_escapeManager) hud->m_escapeManager->IconSwitch(false);
    const bool host = m_battleData->IsOwner();
    (void)itemDF;
    // Every client runs this method, so lowering the count on the host alone makes one revive cost
    // one continue, however many players there are.
    if (host) m_battleData->SetContinueLeft(m_battleData->ContinueLeft() - 1);
    // The host takes only characters that still have a battle object, while a guest takes all of
    // them.
    auto revived = List<Ref<MultiPlay_BattleMemberData>>::Empty();
    for (const auto& [key, member] : m_battleData->MemberList)
        if (member->IsChara() && (!host || member->BattleObject)) revived.Add(member);
    // Action times are set in a pass of their own, before any HP is restored. The search looks at
    // members with HP above 0, and already revived characters would otherwise be counted among
    // them.
    for (const Ref<MultiPlay_BattleMemberData>& member : revived) {
        float wait = 0;
        // Finds the shortest wait among the living, with 0 standing for none found yet. Waits of
        // 3.5 and 2 give 2, and a character with action speed 4 then gets an action time of 8.
        for (const auto& [key, other] : m_battleData->MemberList)
            if (other->HP() > 0 && (wait == 0 || other->ActionWait() < wait)) wait = other->ActionWait();
        member->SetActionTime(wait * member->ActionSpeed());
    }
    for (const Ref<MultiPlay_BattleMemberData>& member : revived) {
        member->SetHP(member->HPMax());
        member->SetSPFloat(0, 100);
        member->SetSPFloat(1, 100);
        // A member may not have presentation data yet; it is created here because the lines below
        // write to it without a check.
        if (!member->BattleCharaData) member->BattleCharaData = MakeRef<BattleCharaData>();
        BattleCharaData& shown = *member->BattleCharaData;
        // The displayed values are set to the same numbers as the record, so gauges show full life
        // and skills at once.
        shown.life_Now = member->HPMax();
        shown.skill0_Now = shown.skill1_Now = 100;
        if (const Handle<Game_Chara_BA_Base> model = shown.GetCharaBase())
            static_cast<Game_Chara_Base&>(*model).SetFace(eFaceKind::Normal, kFaceFrames);
        ResetMember(member);
        if (shown.lifeGaugeBase) shown.lifeGaugeBase->Object()->SetActive(true);
        shown.SetAction(BattleCharaData::eActionKind::Idle, true, false);
    }
    if (hud && hud->m_itemManager) hud->m_itemManager->Continue();
    // These are the effects Withdrawal left in the list. Entries already gone are skipped, and the
    // list is emptied so that no handle is destroyed twice.
    for (const Handle<SceneObject>& effect : m_effectList)
        if (effect) Destroy(effect);
    m_effectList.Clear();
    m_isContinue = true;
    m_isContinueSelect = true;
    if (host) {
        // The finish marks are lifted before the record is turned into a dictionary, so the
        // message describes a battle that goes on, with the restored members and the lowered
        // count.
        m_battleData->SetIsFinish(false);
        m_battleData->SetIsResultNow(false);
        PhotonView_MultiPlay::Send_BattleData(m_battleData->Index(), m_battleData->ToDictionary(false), false, -1);
    }
    Close();
}

// Without a tween to play backwards the object is simply switched off.
void BattleContinue::Close() {
    if (m_Tween)
        m_Tween->ResetTweenReverse();
    else
        Object()->SetActive(false);
}

// Carries out the defeat. The host dissolves the party in the record and ends the game on the
// field for itself; a guest removes only what belongs to it.
void BattleContinue::Annihilated() {
    m_battleData = PhotonView_MultiPlay::GetBattleDataFromCharaIDContinue(BattleHud::OwnID());
    // With no record left there is nothing to clean up, but the choice must still be marked as
    // made for whoever reads IsContinueSelect.
    if (!m_battleData) {
        m_isContinue = false;
        m_isContinueSelect = true;
        Close();
        return;
    }
    const Ref<MultiPlay_BattleCharaData> own = BattleHud::OwnParticipant(m_battleData);
    // Read before CharaList is changed below, since the participant holding the list is taken out
    // there.
    const List<int64_t> used = own ? own->useItemList : List<int64_t>::Empty();
    // Skill points and states are cleared first, then the character record is updated from the
    // member, and only then does the member leave the list. The callers hold their own reference,
    // so the member stays alive past its removal.
    const auto clear = [this](const Ref<MultiPlay_BattleMemberData>& member) {
        member->SetSPFloat(0, 0);
        member->SetSPFloat(1, 0);
        ResetMember(member);
        if (const auto chara = member->CharaMemberData()) chara->UpdateBattleCharaData(*member);
        m_battleData->MemberList.Remove(member->UniqueID());
    };
    if (m_battleData->IsOwner()) {
        // The list is captured by value because the reply arrives after this method has taken the
        // participant away.
        NetworkManager::BattleAnnihilated(
            m_battleData->EnemyNO(), used, Unowned([used](Ref<ResponseDataCommon> reply) {
                // A refused give-up kept the items on the server, so they stay in the player's list too.
                if (reply && reply->ERR == 0)
                    if (const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory())
                        inventory->Remove(used);
            }));
        if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetGameOver();
        // Goes over keys and looks each one up again, because clear removes entries from the same
        // list.
        for (const int key : m_battleData->MemberList.Keys())
            if (const auto member = m_battleData->MemberList.At(key); member && member->IsChara()) clear(member);
        m_battleData->CharaList.Clear();
    } else {
        NetworkManager::BattleAnnihilated(m_battleData->EnemyNO(), used, Unowned([](Ref<ResponseDataCommon>) {
                                              if (const Handle<Game_Manager> field = Game_Manager::GetInst())
                                                  field->UpdateHealItemCount();
                                          }));
        if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetGameOverJoin();
        for (const int key : m_battleData->MemberList.Keys())
            if (const auto member = m_battleData->MemberList.At(key);
                member && member->IsChara() && member->ID() == BattleHud::OwnID()) {
                clear(member);
                break;
            }
        // The guest leaves on its own: its own participant goes, never another guest's.
        m_battleData->CharaList.Remove(BattleHud::OwnID());
    }
    m_isContinue = false;
    m_isContinueSelect = true;
    Close();
}

// Takes one player's character off the stage while the battle goes on for the rest. The prompt
// stays open and no decision is marked.
void BattleContinue::Withdrawal(int charaID) {
    m_battleData = PhotonView_MultiPlay::GetBattleDataFromCharaIDContinue(BattleHud::OwnID());
    if (!m_battleData) return;
    for (const auto& [key, member] : m_battleData->MemberList) {
        if (!member->IsChara() || member->ID() != charaID) continue;
        // The effect needs the position of the battle object, so it is made before that object is
        // destroyed. It is remembered in m_effectList for Continue to remove.
        if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
            effects && member->BattleObject)
            if (const Handle<SceneObject> effect =
                    effects->MakeEffect(Object(), kWithdrawEffect, member->BattleObject->Position(), kEffectLayer))
                m_effectList.Add(effect);
        if (member->BattleObject) Destroy(member->BattleObject);
        if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst())
            stage->RemoveMemberIndex(member->BattleCharaData ? member->BattleCharaData->posId : 0);
        // The loop must end right after this, as it runs over the list that has just lost an
        // entry.
        m_battleData->MemberList.Remove(key);
        break;
    }
    m_battleData->CharaList.Remove(charaID);
}
