/*
 * Builds a row of skill slots for each party member, fills them with SP and turns taps or tactics
 * into skill reservations. A slot keeps three figures: the SP it last took from the member's
 * record (taken), what it has gained since (plus) and what the bar shows. In each update it gains,
 * reconciles with the record, then lets the tactics act. Hand taps and tactics both go through
 * DidTapSkill, which sends the request; ChangeStep later moves the slot on and reopens it. Enemies
 * have no widgets and write their gain straight to the record.
 */
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/battle_sound_manager.h"
#include "game/audiofx/sound_ids.h"
#include "game/battle/engine/battle_turn_builder.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_chara_info.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_skill_chain_gauge_manager.h"
#include "game/core/util/ui_define.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/long_tap_button.h"

COMPONENT(BattleSkillGaugeListItem, UIBase, FIELDS(m_slider, m_button, m_longTapParentObj, m_defaultColor, m_grayColor),
          METHODS(OnTap))
COMPONENT(BattleSkillGaugeManager, Component, FIELDS(m_gaugePrefab))

namespace {

using Step = BattleSkillGaugeListItem::ESkillGaugeStep;
// The SP at which a skill can be used, and also the bar's maximum where the character data gives
// none.
constexpr float kFull = 100;
constexpr float kWaitMoment = 0.2f;
// Fractions of full HP: at or below these a healing skill is used by itself. The careful strategy
// heals earlier, so at 65 percent HP it acts and the others wait.
constexpr double kHealThreshold = 0.6;
constexpr double kHealThresholdCareful = 0.75;
constexpr int kStone = static_cast<int>(EAbnormalState::eSTONE);

bool ForceTutorialDone() {
    return Tutorial::IsDone(eTutorial::End_ForceTutorial);
}

// SP grows only while the turns run free: from the second turn, outside a chain, an escape or a join, a pause and the
// battle's start skills.
bool SPGrows(const MultiPlay_BattleData& battle) {
    return ForceTutorialDone() && battle.BattleLogTurn() >= 2 && battle.SkillChainCount() <= 0 &&
           !battle.IsEscapeOrJoin() && !battle.IsAdventBattleStop;
}

// The two factors multiply: 1.5 from states and 1.2 from effects give 1.8 times the gain.
float SPRate(MultiPlay_BattleMemberData& member) {
    return BattleTurnBuilder::GetStateRate(EAbnormalStateTarget::eSADD, member) *
           BattleTurnBuilder::ParamChange(member, EBattleEffectKind::eSTATUS_RATE, EBattleEffectTarget::eSKILL);
}

// The lists keep entries already dealt with, and the two counts say how many those are. With 5
// skills of which 3 are done and 2 items of which 1 is done, 2 + 1 = 3 are pending. Cancelled
// entries are counted too.
int PendingReservations(const MultiPlay_BattleData& battle) {
    return (battle.InterruptSkillList.Count() - battle.SkillCount()) +
           (battle.InterruptItemList.Count() - battle.ItemCount());
}

void Show(Handle<SceneObject> object, bool show) {
    if (object) object->SetActive(show);
}

}  // namespace

// --- The manager

Handle<BattleSkillGaugeManager> BattleSkillGaugeManager::GetInst() {
    // Null while there is no battle display, which makes the static SPChange do nothing.
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    return hud ? hud->m_skillGaugeManager : nullptr;
}

void BattleSkillGaugeManager::SPChange(int memberID) {
    if (const Handle<BattleSkillGaugeManager> gauges = GetInst()) gauges->SPChangeAll(memberID);
}

void BattleSkillGaugeManager::SPChangeAll(int memberID) {
    for (const Handle<BattleSkillGaugeListItem>& item : GaugeItemArray)
        if (item) item->SPChange(memberID);
}

void BattleSkillGaugeManager::AddSkillGauge(Ref<MultiPlay_BattleMemberData> memberData) {
    if (!memberData || !m_gaugePrefab) return;
    if (!SkillGaugeRoot) SkillGaugeRoot = Object()->GetInChildren<Grid>(Inactive::Include);
    // Without a grid the row hangs directly under this object.
    const Handle<SceneObject> row = Instantiate(m_gaugePrefab, SkillGaugeRoot ? SkillGaugeRoot->Object() : Object());
    row->SetActive(true);
    if (const auto chara = memberData->CharaMemberData())
        if (const Handle<SceneObject> face = BattleHud::Find(row, "Icon_Chara_Face_Tex"))
            if (const Handle<Picture> picture = face->Get<Picture>())
                UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(chara->CharaID(), true), picture, true);
    if (const Handle<BattleCharaInfo> info = row->GetInChildren<BattleCharaInfo>(Inactive::Include))
        info->Init(memberData, info->Object()->Get<LongTapButton>());
    // A slot's place among the row's children is its skill index, so reordering the slots in the
    // prefab would swap the skills they use.
    int index = 0;
    for (const Handle<BattleSkillGaugeListItem>& item :
         row->GetAllInChildren<BattleSkillGaugeListItem>(Inactive::Include)) {
        item->Init(memberData, index++);
        GaugeItemArray.Add(item);
    }
    GaugeArray.Add(row);
    if (SkillGaugeRoot) SkillGaugeRoot->RequestLayOut();
}

void BattleSkillGaugeManager::AddSkillGaugeEnemy(Ref<MultiPlay_BattleMemberData> member) {
    // A plain object without a scene node: nothing updates it except this manager's OnUpdate.
    const auto enemy = MakeRef<BattleSkillGaugeListItemEnemy>();
    enemy->Init(std::move(member));
    GaugeItemEnemyList.Add(enemy);
}

// Unlike the overload without an argument this removes nothing; it passes the flag to each row's
// character panel, and the slots go on working.
void BattleSkillGaugeManager::ClearSkillGauge(bool flag) {
    for (const Handle<SceneObject>& row : GaugeArray)
        if (row)
            if (const Handle<BattleCharaInfo> info = row->GetInChildren<BattleCharaInfo>(Inactive::Include))
                info->SetDraw(flag);
}

void BattleSkillGaugeManager::ClearSkillGauge() {
    for (const Handle<SceneObject>& row : GaugeArray) {
        if (!row) continue;
        if (const Handle<BattleCharaInfo> info = row->GetInChildren<BattleCharaInfo>(Inactive::Include)) info->Delete();
        // Detached first, so the grid no longer counts the row, whenever the destruction takes
        // effect.
        row->SetParent(nullptr);
        Destroy(row);
    }
    GaugeArray.Clear();
    GaugeItemArray.Clear();
    GaugeItemEnemyList.Clear();
}

void BattleSkillGaugeManager::DidTapSkill(int memberID, int skillListID) {
    for (const Handle<BattleSkillGaugeListItem>& item : GaugeItemArray)
        if (item) item->DidTapSkillOut(memberID, skillListID);
}

// The member ID here is matched against UniqueID, whereas SPChange and DidTapSkill match theirs
// against ID. The two must not be mixed up.
void BattleSkillGaugeManager::ChangeStep(ESkillGaugeStep step, int memberID, int skillListID) {
    for (const Handle<BattleSkillGaugeListItem>& item : GaugeItemArray)
        if (item) item->ChangeStep(step, memberID, skillListID);
}

// A slot still in ReserveWait is not returned, only one whose step has already been set to
// Reserve.
Handle<BattleSkillGaugeListItem> BattleSkillGaugeManager::GetReserveSkill() const {
    for (const Handle<BattleSkillGaugeListItem>& item : GaugeItemArray)
        if (item && item->GetStep() == Step::Reserve) return item;
    return nullptr;
}

// The slots keep what they looked up of the records while the records' places stay as they were in the last frame.
void BattleSkillGaugeManager::OnUpdate() {
    if (!GaugeItemArray.empty()) {
        MultiPlay_BattleData::RecordPlaces(nullptr, m_places);
        if (m_places != m_lastPlaces) {
            ++m_placesChanges;
            // Swapped rather than copied: the older list becomes the buffer that the next call
            // fills.
            m_lastPlaces.swap(m_places);
        }
    }
    for (const Handle<BattleSkillGaugeListItem>& item : GaugeItemArray)
        if (item) item->UpdateMe(m_placesChanges);
    const float delta = Time::Delta();
    for (const Ref<BattleSkillGaugeListItemEnemy>& enemy : GaugeItemEnemyList) enemy->UpdateMe(delta);
}

// --- One slot

void BattleSkillGaugeListItem::Init(Ref<MultiPlay_BattleMemberData> memberData, int index) {
    m_battleData = BattleHud::CurrentBattle();
    m_memberData = memberData;
    m_SP0 = memberData->SP0();
    m_SP1 = memberData->SP1();
    m_plusSP0 = m_plusSP1 = 0;
    m_plusSPFlag = true;
    // The shown SP lives in data shared by the member's slots, each writing its own half. ShownSP
    // hands out references into it, so it has to exist before the first use below.
    if (!memberData->BattleCharaData) memberData->BattleCharaData = MakeRef<BattleCharaData>();
    m_battleCharaData = memberData->BattleCharaData;
    m_charaData = m_battleData ? m_battleData->GetBattleCharaDataFromID(memberData->ID()) : nullptr;
    m_index = index;
    m_beforeTurn = 0;
    m_spAddRate = 1;
    m_step = Step::Accept;
    const List<Ref<ActiveSkill>> skills = memberData->ActiveSkillList();
    // A slot beyond the member's skills stays without one, and UpdateMe then does no more for it
    // than the settling at the battle's end.
    m_skill = index < skills.Count() ? skills[index] : nullptr;
    if (m_button) {
        const Handle<SceneObject> holder = m_button->Parent();
        skillObj.mainObj = m_button;
        skillObj.noneObj = holder ? holder->FindChild("Skill_None") : nullptr;
        skillObj.maxObj = BattleHud::Find(m_button, "Skill_Gauge_MAX");
        skillObj.efcTap = BattleHud::Find(m_button, "Efc_Tap");
        skillObj.gaugeRec = BattleHud::Find(m_button, "Skill_Gauge_Rec");
        // The icons are numbered from 1, so slot 0 looks for Icon_Skill_Texture1.
        if (const Handle<SceneObject> icon =
                BattleHud::Find(m_button, "Icon_Skill_Texture" + std::to_string(index + 1)))
            skillObj.color = icon->Get<Picture>();
        m_button->GetOrAdd<TutorialButton>();
        const auto chara = memberData->CharaMemberData();
        const int charaID = chara ? chara->CharaID() : 0;
        // HeldByLesson passes this name to the tutorial, so it must match the name a lesson waits
        // for. Character 2 gets the suffix 1, others their own ID. The suffix is appended to the
        // current name, so a second Init on the same button would add it twice.
        m_button->SetName(m_button->Name() + (charaID == 2 ? std::string("1") : std::to_string(charaID)));
    }
    if (m_skill && m_button) {
        m_button->SetActive(true);
        if (skillObj.color) {
            skillObj.color->Object()->SetActive(true);
            skillObj.color->texture = Resources::Load<Texture>("Icon/Skill/" + std::string(m_skill->iconPath));
        }
        Show(skillObj.noneObj, false);
    }
    if (m_longTapParentObj) {
        m_longTapObj = Resources::Instantiate(kBalloon, m_longTapParentObj);
        if (m_longTapObj) {
            // The balloon holds two variants, and each slot hides the one it doesn't need.
            BattleHud::SetActive(m_longTapObj, index == 1 ? "Hukidasi_L" : "Hukidasi_R", false);
            m_longTapObj->SetActive(false);
            for (const Handle<UITweenReset>& tween : m_longTapObj->GetAll<UITweenReset>())
                if (tween->m_tweenGroup == 1) {
                    m_longTapOuttweens = tween;
                    // Added beside any hooks already there; the balloon is hidden once its closing
                    // animation ends.
                    tween->AddOnFinish({this, &BattleSkillGaugeListItem::OnOutFinished});
                }
        }
    }
    // The bar is a cover that shrinks as SP grows: 25 of 100 gives 0.75, a full slot 0.
    if (m_slider) m_slider->SetValue(1 - Math::Clamp01(ShownSP() / ShownMax()), Notify::No);
    if (m_button) {
        if (const Handle<Button> button = m_button->Get<Button>())
            button->onClick.Add({this, &BattleSkillGaugeListItem::OnTap});
        if (const Handle<LongTapButton> longTap = m_button->Get<LongTapButton>()) {
            longTap->SetStartDelegate({this, &BattleSkillGaugeListItem::DidLongTapSkill});
            longTap->SetEndDelegate({this, &BattleSkillGaugeListItem::ClearLongTapSkill});
        }
    }
}

float& BattleSkillGaugeListItem::ShownSP() {
    return m_index == 1 ? m_battleCharaData->skill1_Now : m_battleCharaData->skill0_Now;
}

// Never returns zero or less, as callers divide by it.
float BattleSkillGaugeListItem::ShownMax() const {
    const float max = m_index == 1 ? m_battleCharaData->skill1_Max : m_battleCharaData->skill0_Max;
    return max > 0 ? max : kFull;
}

// Outside an update the member is looked up anew; within one, through the records kept.
float BattleSkillGaugeListItem::RecordSP() {
    if (m_places == 0) return m_memberData->GetSP(m_index);
    const Looked& looked = LookUp();
    // Out-of-range slots read as 0. A character has SP for slots 0 and 1 only, an enemy for up to
    // six.
    if (m_index < 0 || m_index > 5) return 0;
    if (looked.chara) return m_index == 0 ? looked.chara->SP0() : m_index == 1 ? looked.chara->SP1() : 0;
    return looked.enemy ? looked.enemy->GetSP(m_index) : 0;
}

const BattleSkillGaugeListItem::Looked& BattleSkillGaugeListItem::LookUp() {
    const int64_t records = PhotonView_SyncData::Changes();
    // The kept answers hold only within an update, and only while the record places, the count of
    // record changes and both master tables are the same. If any of them differs, everything is
    // looked up again.
    if (m_places != 0 && m_looked.places == m_places && m_looked.records == records &&
        m_looked.states.get() == MasterData::AbnormalState.Get() &&
        m_looked.effects.get() == MasterData::AbnormalEffect.Get())
        return m_looked;
    m_looked.records = records;
    m_looked.places = m_places;
    // Held, so that no other table takes the same address.
    m_looked.states = MasterData::AbnormalState.Shared();
    m_looked.effects = MasterData::AbnormalEffect.Shared();
    m_looked.chara = m_memberData->CharaMemberData();
    m_looked.enemy = m_looked.chara ? nullptr : m_memberData->EnemyMemberData();
    m_looked.active = m_memberData->IsActive();
    m_looked.stone = m_memberData->IsState(kStone);
    m_looked.banned = m_memberData->GetStateEffect(EAbnormalStateEffect::eSTATE_ACTION_BAN) > 0 ||
                      m_memberData->GetStateEffect(EAbnormalStateEffect::eSTATE_SKILL_BAN) > 0;
    return m_looked;
}

float& BattleSkillGaugeListItem::TakenSP() {
    return m_index == 1 ? m_SP1 : m_SP0;
}

float& BattleSkillGaugeListItem::PlusSP() {
    return m_index == 1 ? m_plusSP1 : m_plusSP0;
}

void BattleSkillGaugeListItem::ShowGrey() {
    if (skillObj.color) skillObj.color->color = m_grayColor;
    Show(skillObj.efcTap, false);
    Show(skillObj.gaugeRec, false);
    Show(skillObj.maxObj, false);
}

void BattleSkillGaugeListItem::UpdateMe(uint64_t places) {
    if (!m_battleData || !m_memberData) return;
    m_places = places;
    // Clears m_places on every way out of this method. Zero marks "not in an update", so taps and
    // routines that run later look the member up afresh instead of using this frame's answers.
    const struct Done {
        uint64_t& places;
        ~Done() { places = 0; }
    } done{m_places};
    if (m_battleData->IsFinish()) {
        // Gain not yet written would be lost with the battle, so it goes into the record once: a
        // record of 40 with 12.5 gained becomes 52.5. The flag keeps later frames from adding it
        // again.
        if (m_plusSPFlag) {
            m_memberData->SetSPFloat(0, m_memberData->SP0() + m_plusSP0);
            m_memberData->SetSPFloat(1, m_memberData->SP1() + m_plusSP1);
            m_plusSPFlag = false;
        }
        return;
    }
    // Comes after the settling above, which a slot without a skill also goes through.
    if (!m_skill) return;
    // A fallen or petrified member shows a fully covered, grey bar and gains nothing.
    if (const Looked& looked = LookUp(); !looked.active || looked.stone) {
        if (m_slider) m_slider->SetValue(1, Notify::No);
        ShowGrey();
        return;
    }
    // During the forced tutorial SP doesn't grow here, so the first slot follows the record
    // directly.
    if (!ForceTutorialDone() && m_index == 0) {
        ShownSP() = m_memberData->SP0();
        if (m_slider) m_slider->SetValue(1 - Math::Clamp01(ShownSP() / ShownMax()), Notify::No);
    }
    GainSP();
    SyncWithRecord();
    // Looked up again, because the step before may have written to the record. A banned member
    // still gains SP but neither glows nor acts by tactics.
    if (LookUp().banned) {
        ShowGrey();
        return;
    }
    // Tests the record and not the shown value, so the slot glows only when the skill counts as
    // ready there.
    if (RecordSP() >= kFull && !HeldByLesson()) {
        Show(skillObj.maxObj, true);
    } else {
        Show(skillObj.maxObj, false);
        Show(skillObj.efcTap, false);
        Show(skillObj.gaugeRec, false);
    }
    // Tried again each frame until found, since it may have been null at Init.
    if (!m_charaData) m_charaData = m_battleData->GetBattleCharaDataFromID(m_memberData->ID());
    if (!m_charaData || !ForceTutorialDone()) return;
    UseByTactics();
    ShowStep();
}

// In the practice's lesson battles a tap on a skill does nothing unless the lesson asks for it: there a full slot
// glows only while the lesson waits for its button, or it would glow turn after turn and take no tap.
bool BattleSkillGaugeListItem::HeldByLesson() const {
    if (ForceTutorialDone()) return false;
    return !(m_button && TutorialManager::IsExist() &&
             TutorialManager::Instance()->IsRequestButtonNow(m_button->Name()));
}

void BattleSkillGaugeListItem::GainSP() {
    if (!SPGrows(*m_battleData) || m_battleData->StartSkillFlag()) return;
    // The rate is worked out once a turn, so a state that changes in mid-turn counts from the next
    // turn. SP grows from turn 2 at the earliest, so the starting 0 guarantees a first reading.
    if (m_battleData->BattleLogTurn() > m_beforeTurn) {
        m_spAddRate = SPRate(*m_memberData);
        m_beforeTurn = m_battleData->BattleLogTurn();
    }
    if (RecordSP() >= kFull) return;
    // With spAdd 4 and a rate of 1.5, half a second adds 3 SP.
    PlusSP() += Time::Delta() * m_skill->spAdd * m_spAddRate;
    ShownSP() = TakenSP() + PlusSP();
}

// The gain stays on this client until the slot fills, the record changes or the battle ends; a change made elsewhere
// is taken over with the gain on top, unless it emptied the slot.
void BattleSkillGaugeListItem::SyncWithRecord() {
    // A difference means that the record was changed by something other than this slot. With 40
    // taken, 5 gained and the record now at 60, 65 is written back and the gain starts again from
    // 0. A record at 0 means the SP was spent, so the gain is dropped.
    if (TakenSP() != RecordSP()) {
        if (RecordSP() > 0) m_memberData->SetSPFloat(m_index, RecordSP() + PlusSP());
        TakenSP() = RecordSP();
        PlusSP() = 0;
        ShownSP() = RecordSP();
    }
    if (RecordSP() >= kFull) ShownSP() = RecordSP();
    if (m_slider) m_slider->SetValue(1 - Math::Clamp01(ShownSP() / ShownMax()), Notify::No);
    // Writes the full value to the record once; after that the record is full as well and the test
    // fails.
    if (ShownSP() >= kFull && RecordSP() < kFull) {
        m_memberData->SetSPFloat(m_index, ShownSP());
        TakenSP() = RecordSP();
        PlusSP() = 0;
    }
}

void BattleSkillGaugeListItem::UseByTactics() {
    // Under these three strategies the slot never acts by itself.
    const auto strategy = static_cast<eStrategyKind>(m_charaData->NowStrategy());
    if (strategy == eStrategyKind::eNone || strategy == eStrategyKind::eSkillBan ||
        strategy == eStrategyKind::eNormalAttack)
        return;
    // Skills other than healing are reserved as soon as the slot is full; healing ones wait until
    // someone needs it.
    if (m_skill->effect != EBattleEffectKind::eHP_RECOVERY) {
        // Asked every frame: a slot that is not full would refuse the tap right after following the battle.
        if (RecordSP() < kFull)
            FollowCurrentBattle();
        else
            DidTapSkill(true);
        return;
    }
    const double threshold = strategy == eStrategyKind::eInochiDaiji ? kHealThresholdCareful : kHealThreshold;
    const auto wants = [threshold](const MultiPlay_BattleMemberData& member) {
        return member.IsActive() && member.IsChara() && static_cast<double>(member.HPRate()) <= threshold;
    };
    if (m_skill->targetScope == EBattleTargetAreaDefine::eUSER) {
        if (wants(*m_memberData)) DidTapSkill(true);
    } else if (m_skill->targetScope == EBattleTargetAreaDefine::eALL ||
               m_skill->targetScope == EBattleTargetAreaDefine::eONE) {
        // One wounded character is enough, whoever it belongs to; the member check leaves out
        // enemies and the fallen.
        for (const auto& [key, member] : m_battleData->MemberList)
            if (wants(*member)) {
                // Leaving the loop at once also matters because the tap may replace m_battleData,
                // which owns the list being walked.
                DidTapSkill(true);
                break;
            }
    }
}

void BattleSkillGaugeListItem::ShowStep() {
    if (m_step == Step::Accept) {
        if (skillObj.color) skillObj.color->color = m_defaultColor;
        Show(skillObj.efcTap, false);
        Show(skillObj.gaugeRec, false);
        return;
    }
    // Starts at the first entry not yet dealt with. This slot's own live entry lights it up, while
    // any other pending entry, a cancelled one included, greys the icon.
    for (int key = m_battleData->SkillCount(); key < m_battleData->InterruptSkillList.Count(); ++key) {
        const MultiPlay_BattleData::InterruptSkill* entry = m_battleData->InterruptSkillList.Find(key);
        if (!entry || !m_battleData->GetMemberDataFromUniqueID(entry->member)) continue;
        if (!entry->cancel && entry->member == m_memberData->UniqueID() && entry->skillNO == m_index) {
            Show(skillObj.efcTap, true);
            Show(skillObj.gaugeRec, true);
        } else if (skillObj.color) {
            skillObj.color->color = m_grayColor;
        }
    }
}

// A player who has left a battle that goes on keeps the gauges until the stage clears them, and they reserve nothing
// then; the battle they show stays until then.
bool BattleSkillGaugeListItem::FollowCurrentBattle() {
    const Ref<MultiPlay_BattleData> battle = BattleHud::CurrentBattle();
    if (!battle) return false;
    m_battleData = battle;
    return true;
}

void BattleSkillGaugeListItem::DidTapSkill(bool autoTap) {
    if (!FollowCurrentBattle()) return;
    // In the tutorial a hand tap counts only while a lesson waits for a button.
    if (!ForceTutorialDone()) {
        const bool waiting = TutorialManager::IsExist() && TutorialManager::Instance()->IsRequestButtonNow();
        if (m_step != Step::Accept || !(autoTap || waiting)) return;
    }
    if (m_battleData->StartSkillFlag()) return;
    if (!m_memberData || !m_memberData->IsActive()) return;
    if (!m_memberData->IsUseSkill(m_index)) return;
    // A hand tap on a reserved slot takes the reservation back, but only under a strategy that
    // bans skills or attacks normally. Under one that uses skills by itself, UseByTactics could
    // simply reserve it again.
    if (m_step == Step::Reserve) {
        if (autoTap || !m_charaData) return;
        const auto strategy = static_cast<eStrategyKind>(m_charaData->NowStrategy());
        if (strategy != eStrategyKind::eSkillBan && strategy != eStrategyKind::eNormalAttack) return;
        for (const auto& [key, entry] : m_battleData->InterruptSkillList)
            if (entry.member == m_memberData->UniqueID() && !entry.cancel) {
                // Set before sending, so that further taps find neither Reserve nor Accept and
                // send nothing more.
                m_step = Step::CancelWait;
                PhotonView_MultiPlay::Send_BattleInterruptSkillCancel(m_memberData);
                break;
            }
        return;
    }
    if (m_step != Step::Accept) return;
    // A pending count equal to the limit still lets this one through; only a count above it
    // refuses.
    if (PendingReservations(*m_battleData) > kPendingLimit) return;
    // The battle's list may already hold a live entry for this slot even though the step says
    // Accept; a second one would reserve the skill twice.
    for (int key = m_battleData->SkillCount(); key < m_battleData->InterruptSkillList.Count(); ++key)
        if (const auto* entry = m_battleData->InterruptSkillList.Find(key);
            entry && !entry->cancel && entry->member == m_memberData->UniqueID() && entry->skillNO == m_index)
            return;
    Log::Info("{}:{}:{}:{}", std::string(m_memberData->Name()), m_battleData->SkillCount(),
              m_battleData->InterruptSkillList.Count(), static_cast<int>(m_step));
    // Kept as the last check, because SetTime does more than answer: it may cancel the skill
    // already waiting. A later refusal would lose that reservation for nothing.
    if (m_battleData->SkillChainCount() > 0) {
        const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
        if (!hud || !hud->m_skillChainGaugeManager ||
            !hud->m_skillChainGaugeManager->SetTime(m_skill ? m_skill->id : 0))
            return;
    }
    // Blocks the slot from here until ChangeStep moves it on; the tactics ask again every frame
    // and would otherwise send a request each time.
    m_step = Step::ReserveWait;
    PhotonView_MultiPlay::Send_BattleInterruptSkill(m_memberData, m_index);
    if (!autoTap && ForceTutorialDone())
        if (const Handle<Battle_Sound_Manager> voices = Battle_Sound_Manager::GetInst()) {
            // The voice is chosen by the chain so far: none gives the plain line, 1 the
            // second-link line, 2 or more the third. Automatic use stays silent.
            const int chain = m_battleData->SkillChainCount();
            const auto chara = m_memberData->CharaMemberData();
            voices->PlayVoice(chara ? chara->CharaID() : 0, chain <= 0   ? EBattleVoiceID::eBATTLESKILL
                                                            : chain == 1 ? EBattleVoiceID::eBATTLE2CHAIN
                                                                         : EBattleVoiceID::eBATTLE3CHAIN);
        }
    SystemSound::Play(eSoundID::battle_002);
}

// Comes in as an automatic tap, so it plays no voice and can't cancel a reservation.
void BattleSkillGaugeListItem::DidTapSkillOut(int memberID, int index) {
    if (m_memberData && m_memberData->ID() == memberID && index == m_index) DidTapSkill(true);
}

void BattleSkillGaugeListItem::ChangeStep(ESkillGaugeStep step, int memberID, int index) {
    if (!m_memberData || m_memberData->UniqueID() != memberID || index != m_index) return;
    // Neither of these two reopens the slot directly: WaitMoment does so after 0.2 seconds, Accept
    // once the SP has dropped. Other steps apply at once.
    if (step == Step::WaitMoment) {
        StartRoutine(WaitMoment());
    } else if (step == Step::Accept) {
        StartRoutine(Accept());
    } else {
        m_step = step;
    }
}

// Takes the record as it stands and drops the local gain, so SyncWithRecord sees no difference to
// add it to.
void BattleSkillGaugeListItem::SPChange(int memberID) {
    if (!m_memberData || m_memberData->ID() != memberID) return;
    TakenSP() = RecordSP();
    PlusSP() = 0;
    ShownSP() = RecordSP();
}

// Waits until the used SP has left the record. Reopened while still full, the slot could be
// reserved again at once by the tactics for a skill just used.
Routine BattleSkillGaugeListItem::Accept() {
    while (m_memberData && RecordSP() >= kFull) co_await NextFrame{};
    m_step = Step::Accept;
}

Routine BattleSkillGaugeListItem::WaitMoment() {
    co_await WaitSeconds{kWaitMoment};
    m_step = Step::Accept;
}

void BattleSkillGaugeListItem::DidLongTapSkill() {
    if (!m_skill || !m_longTapObj) return;
    BattleHud::SetText(m_longTapObj, "Item_Name_Lab", m_skill->name);
    BattleHud::SetText(m_longTapObj, "Item_Info_Lab", GetSkillText());
    if (const Handle<SceneObject> icon = BattleHud::Find(m_longTapObj, "Icon_Attribute_Status"))
        if (const Handle<Sprite> sprite = icon->Get<Sprite>()) sprite->sprite = m_skill->iconPath;
    m_longTapObj->SetActive(true);
}

void BattleSkillGaugeListItem::ClearLongTapSkill() {
    // With a tween the balloon is hidden by OnOutFinished at its end, otherwise right here.
    if (!m_longTapObj || !m_longTapObj->IsActive()) return;
    if (m_longTapOuttweens)
        m_longTapOuttweens->ResetTweenForward();
    else
        m_longTapObj->SetActive(false);
}

void BattleSkillGaugeListItem::OnOutFinished() {
    if (m_longTapObj) m_longTapObj->SetActive(false);
}

std::string BattleSkillGaugeListItem::GetSkillText() const {
    return m_skill ? GetSkillText(*m_skill) : std::string();
}

// Static, so the text can be made for a skill that sits in no slot.
std::string BattleSkillGaugeListItem::GetSkillText(const ActiveSkill& skill) {
    static constexpr std::array<const char*, 7> kElements = {"無", "火", "水", "風", "土", "光", "闇"};
    std::string text = "威力：";
    // Only damage and healing have a power figure; the fraction of a percent is cut off, not
    // rounded, so 1.256 shows as 125%.
    if (skill.effect == EBattleEffectKind::eDAMAGE || skill.effect == EBattleEffectKind::eHP_RECOVERY)
        text += std::to_string(static_cast<int>(skill.effectValue * 100.0f)) + "%";
    else
        text += "-";
    text += "\n属性：";
    // An element outside the table leaves the entry blank instead of reading past its end.
    if (skill.element >= 0 && skill.element < static_cast<int>(kElements.size())) text += kElements[skill.element];
    text += "\nタイプ：";
    switch (skill.attribute) {
        case EBattleAttribute::eSLASH_DAMAGED: text += "斬撃"; break;
        case EBattleAttribute::eBLOW_DAMAGED: text += "打撃"; break;
        case EBattleAttribute::eMAGIC_DAMAGED: text += "魔法"; break;
        default: text += "-"; break;
    }
    text += "\n範囲：";
    // The side is added only for the scopes of all and one; a team other than 0 or 1 leaves it
    // out.
    const char* side = skill.targetTeam == 1 ? "敵" : skill.targetTeam == 0 ? "味方" : "";
    if (skill.targetScope == EBattleTargetAreaDefine::eUSER)
        text += "自分";
    else if (skill.targetScope == EBattleTargetAreaDefine::eALL)
        text += std::string(side) + "全体";
    else if (skill.targetScope == EBattleTargetAreaDefine::eONE)
        text += std::string(side) + "単体";
    return text;
}

// --- An enemy's SP

void BattleSkillGaugeListItemEnemy::Init(Ref<MultiPlay_BattleMemberData> member) {
    m_battleData = BattleHud::CurrentBattle();
    m_memberData = std::move(member);
    // Without a member the skill list stays empty, and UpdateMe returns at its first line.
    if (m_memberData) m_skillList = m_memberData->ActiveSkillList();
}

void BattleSkillGaugeListItemEnemy::UpdateMe(float delta) {
    if (!m_battleData || m_battleData->IsFinish() || m_skillList.empty() || !m_memberData) return;
    // Growth follows the same rule as the party's, so enemies also stand still during a chain, an
    // escape or a join.
    if (!m_memberData->IsActive() || m_memberData->IsState(kStone) || !SPGrows(*m_battleData)) return;
    if (m_battleData->BattleLogTurn() > m_beforeTurn) {
        m_spAddRate = SPRate(*m_memberData);
        m_beforeTurn = m_battleData->BattleLogTurn();
    }
    // Up to six skills gain side by side, each at its own spAdd. There is no local figure to
    // reconcile, as the sum is written to the record on each update.
    for (int i = 0; i < m_skillList.Count() && i < 6; ++i)
        m_memberData->SetSPFloat(i, m_memberData->GetSP(i) + delta * m_skillList[i]->spAdd * m_spAddRate);
}
