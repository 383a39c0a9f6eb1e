/*
 * Fills the turn-order bar from the battle's list of coming turns and plays the icons' animations.
 * BattleTurnIconManger::OnWake puts one icon under each root and prepares it with InitData; Move
 * then hands list entry i to icon i, and UpdateIcon redraws its face or enemy mark, colours and
 * skill sign before starting an animation. The icons stay in their places while the members shown
 * in them change. They take their base colours from the bar's table, reached through the HUD
 * manager.
 */
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/core/util/ui_define.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(BattleTurnIcon_MultiPlay, Component, FIELDS(m_goSkillReserve, m_sCharaIcon, m_sEnemyIcon, enemyIconColor))
COMPONENT(BattleTurnIconManger, Component,
          FIELDS(m_atrIconRoot, m_goIconPrefab, m_countPrefab, m_acBackgroundColor, m_acMarkColor))

namespace {

// Every leader's slot is 0 on the stage, so the party's first slot takes the leader's colour.
constexpr int m_controlPlayerCharaId = 0;
// Applied to icon 0 alone. No icon needs scaling back, since icons keep their index and only their
// members change.
constexpr float kNextScale = 1.2f;

}  // namespace

// --- One icon

void BattleTurnIcon_MultiPlay::InitData(Handle<SceneObject> rootObj) {
    // Adds one player per EAnimKind, each running the tweens whose group number equals the kind's
    // value. The list is filled in the same order, so StartAnim can use the kind as an index.
    for (int kind = 0; kind < static_cast<int>(EAnimKind::EnumMax); ++kind) {
        const Handle<UITweenReset> player = rootObj->Add<UITweenReset>();
        player->m_inChildren = true;
        player->m_tweenGroup = kind;
        m_vsAnimList.Add(player);
    }
    if (const Handle<SceneObject> base = BattleHud::Find(Object(), "Chara_Action_Turn_Base"))
        m_CharaActionTurnBase = base->Get<Sprite>();
    m_CharaActionTurnLab = BattleHud::Find(Object(), "Chara_Action_Turn_Lab");
    if (m_CharaActionTurnLab) m_CharaActionTurnLabLabel = m_CharaActionTurnLab->Get<Label>();
    m_CharaColorMark = BattleHud::Find(Object(), "Chara_Color_Mark");
    if (m_CharaColorMark) {
        m_CharaColorMarkSprite = m_CharaColorMark->Get<Sprite>();
        m_CharaColorMark->SetActive(false);
    }
    m_CharaMyMark = BattleHud::Find(Object(), "Chara_My_Mark");
    if (Object()->Parent()) Object()->SetPosition(Object()->Parent()->Position());
}

// Redraws the icon for this member; the wait value is not used. A null member leaves the icon as
// it was.
void BattleTurnIcon_MultiPlay::UpdateIcon(Ref<MultiPlay_BattleMemberData> member, float, int iconNum) {
    if (!member) return;
    m_member = member;
    if (iconNum == 0) Object()->SetLocalScale(Vec3(kNextScale));
    const Ref<BattleCharaData> shown = member->BattleCharaData;
    if (member->IsChara()) {
        if (m_sCharaIcon) m_sCharaIcon->Object()->SetActive(true);
        if (m_sEnemyIcon) m_sEnemyIcon->Object()->SetActive(false);
        const auto chara = member->CharaMemberData();
        // Character 1 is pictured by race: CharaID 1 with RaceKind 3 gives face 3, while CharaID
        // 12 gives face 12. Without character data the face is 0.
        const int face = chara ? (chara->CharaID() == 1 ? chara->RaceKind() : chara->CharaID()) : 0;
        // The picture is requested only when the face changes. An enemy's turn in between hides
        // the picture but keeps m_faceID, so the same face can return without a new request.
        if (m_sCharaIcon && face != m_faceID) {
            m_faceID = face;
            UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPathMulti(face), m_sCharaIcon, true);
        }
    } else {
        if (m_sCharaIcon) m_sCharaIcon->Object()->SetActive(false);
        if (m_sEnemyIcon) {
            m_sEnemyIcon->sprite = member->IsBoss() ? "enemy_mark_02" : "enemy_mark";
            m_sEnemyIcon->Object()->SetActive(true);
            // Wraps posId into 0 to 4, negatives included: 6 gives colour 1 and -1 gives colour 4.
            const int slot = shown ? ((shown->posId % 5) + 5) % 5 : 0;
            m_sEnemyIcon->color = BattleHud::ColorAt(enemyIconColor, slot);
        }
    }
    if (m_CharaActionTurnBase && shown)
        if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_turnManager)
            m_CharaActionTurnBase->color = BattleHud::ColorAt(
                hud->m_turnManager->m_acBackgroundColor, static_cast<int>(BattleTurnIconManger::GetColorIndex(*shown)));
    // A leader shows the player's colour mark in place of the turn label, and a player who is
    // leaving gets a transparent one. Both branches set all three objects, because the icon may
    // have shown the other kind of member before.
    if (member->IsLeader()) {
        if (m_CharaActionTurnLab) m_CharaActionTurnLab->SetActive(false);
        if (m_CharaColorMark) m_CharaColorMark->SetActive(true);
        const Ref<MultiPlay_CharaData> player = member->CharaData();
        if (m_CharaColorMarkSprite)
            m_CharaColorMarkSprite->color =
                player && player->IsLeaving() ? Color::Clear() : BattleHud::MarkColor(player);
        if (m_CharaMyMark) m_CharaMyMark->SetActive(member->IsOwner());
    } else {
        if (m_CharaActionTurnLab) m_CharaActionTurnLab->SetActive(true);
        if (m_CharaColorMark) m_CharaColorMark->SetActive(false);
        if (m_CharaMyMark) m_CharaMyMark->SetActive(false);
    }
    bool ready = false;
    if (!member->IsEnemy()) {
        const int skills = member->ActiveSkillList().Count();
        // With two active skills a full 100 in either gauge is enough; with one, only SP0 counts.
        // SP0 = 40 and SP1 = 100 is therefore ready with two skills but not with one, and other
        // skill counts are never ready.
        ready =
            (skills == 2 && (member->SP0() >= 100 || member->SP1() >= 100)) || (skills == 1 && member->SP0() >= 100);
    }
    SetSkillReserve(ready);
    // A downed member slides out, which StartAnim_Out allows once per slide-in, so repeated
    // updates do not restart it. Other members replay the rise on every update.
    if (shown && shown->IsDown()) {
        StartAnim_Out();
    } else {
        StartAnim_UP();
    }
}

void BattleTurnIcon_MultiPlay::SetSkillReserve(bool enable) {
    if (m_goSkillReserve) m_goSkillReserve->SetActive(enable);
}

void BattleTurnIcon_MultiPlay::StartAnim(EAnimKind kind) {
    const int index = static_cast<int>(kind);
    // Covers EnumMax as well as a call made before InitData, when the list is still empty.
    if (index < 0 || index >= m_vsAnimList.Count()) return;
    m_sAnim = m_vsAnimList[index];
    // The slot is read once the icon has risen: a window resized meanwhile has moved it, and one resized in this very
    // frame is laid out only after the updates, so a place taken now would leave the icon where the slot used to be.
    if (kind == EAnimKind::eUP && Object()->Parent())
        m_sAnim->SetOnFinish({this, [this] {
                                  // The parent is checked again because this runs later, when the
                                  // rise has ended.
                                  if (Object()->Parent()) IconReset(Object()->Parent()->Position());
                              }});
    m_sAnim->ResetTweenForward();
}

// This and StartAnim_Out share m_bInOut_InFlag, so slides alternate: a second call in the same
// direction does nothing, and a slide-out needs a slide-in first.
void BattleTurnIcon_MultiPlay::StartAnim_In() {
    if (m_bInOut_InFlag) return;
    m_bInOut_InFlag = true;
    StartAnim(EAnimKind::eSLIDEIN);
}

void BattleTurnIcon_MultiPlay::StartAnim_Out() {
    if (!m_bInOut_InFlag) return;
    m_bInOut_InFlag = false;
    StartAnim(EAnimKind::eSLIDEOUT);
}

void BattleTurnIcon_MultiPlay::IconReset(Vec3 nowPos) {
    Object()->SetPosition(nowPos);
}

// --- The bar

void BattleTurnIconManger::OnWake() {
    // Whatever the template holds under the roots is cleared first, so only the icons made below
    // remain there.
    for (const Handle<SceneObject>& root : m_atrIconRoot)
        if (root) root->DestroyChildren();
    // Stops at the shorter of kIcons and the number of roots, and makes none without a prefab.
    // Icons are stored in root order, which Move relies on.
    for (int i = 0; i < kIcons && i < m_atrIconRoot.Count() && m_goIconPrefab; ++i) {
        const Handle<SceneObject> icon = Instantiate(m_goIconPrefab, m_atrIconRoot[i]);
        icon->SetActive(true);
        const Handle<BattleTurnIcon_MultiPlay> behaviour = icon->GetOrAdd<BattleTurnIcon_MultiPlay>();
        behaviour->InitData(icon);
        m_targetIconList_Multi.Add(behaviour);
    }
}

BattleTurnIconManger::ECharaKind BattleTurnIconManger::GetColorIndex(const BattleCharaData& data) {
    // The side is tested before the slot, so an enemy with posId 0 is still eENEMY and not
    // eLEADER.
    if (!data.isPlayerSide) return ECharaKind::eENEMY;
    return data.posId == m_controlPlayerCharaId ? ECharaKind::eLEADER : ECharaKind::ePARTY;
}

void BattleTurnIconManger::Move(const List<MultiPlay_BattleData::MultiPlay_BattleActionTurnData>& list) {
    if (list.empty()) return;
    // With fewer turns than icons, the remaining icons keep what they showed; an empty list
    // changes nothing.
    for (int i = 0; i < m_targetIconList_Multi.Count() && i < list.Count(); ++i)
        if (m_targetIconList_Multi[i])
            m_targetIconList_Multi[i]->UpdateIcon(list[i].BattleMember, list[i].ActionWait, i);
}

void BattleTurnIconManger::SetDrawEnable(bool enableFlag) {
    Object()->SetActive(enableFlag);
}

void BattleTurnIconManger::UpdateCount(int count) {
    if (!m_countPrefab) return;
    if (const Handle<SceneObject> child = m_countPrefab->FindChild("Count_Action_Turn_Lab"))
        if (const Handle<Label> label = child->Get<Label>()) label->text = std::to_string(count);
}

// Only sends the count through the network view; the label is written by UpdateCount.
void BattleTurnIconManger::UpdateCountRPC(int id, int count) {
    PhotonView_MultiPlay::Send_BattleTurnCountUpdate(id, count);
}
