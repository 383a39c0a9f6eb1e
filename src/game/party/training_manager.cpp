/*
 * Runs the character training page: it pages through the members, shows the selected one and sends
 * potion, food and limit break requests to the server. Init seeds a cache of character data and
 * LoadChara fills it on demand; Current looks up the selected member there. A successful training
 * reply is written into that cached data before the page is redrawn from it. m_sPrevData keeps the
 * character as it was before a potion or limit break reply, for ModifyParam and DispExceedDir to
 * compare with; changing the member or opening a menu clears it, so an old result is not presented
 * again.
 */
#include "game/party/training_manager.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equipment_model.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/items/picker/dialog_fav_warning.h"
#include "game/messages/home/growth.h"
#include "game/messages/party/party_equipment.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"
#include "game/party/level_up_manager.h"
#include "game/party/limitbreak_window.h"
#include "game/party/skill_list_window.h"
#include "game/party/training_anim_event.h"
#include "game/party/training_food_window.h"
#include "game/party/training_level.h"
#include "game/party/training_limitbreak_mark.h"
#include "game/party/training_param.h"
#include "game/party/training_potion_window.h"
#include "game/quests/detail/quest_chara_window.h"
#include "game/tutorial/tutorial_define.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/lock_mark.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_widget_update_color.h"

// OnStatusInAnimEnd and OnCloseEnd are handed to the animation as strings further down, so a
// rename has to change both the entry here and the string there.
COMPONENT(TrainingManager, Component,
          FIELDS(m_sLimitbreakDirPrefab, m_sQuestListPrefab, m_sAnim, m_sCharaNum, m_agoPage, m_txExeedFaceIcon,
                 m_sExeedNum, m_sExceedPrice, m_goExceedEffect, m_sExceedAnimEvent, m_sCharaName, m_sModel,
                 m_txCharaImage, m_sLimitBreakMark, m_sLevel, m_goPotionBadge, m_goFoodBadge, m_goExceedBadge,
                 m_sPotionButton, m_sExceedButton, m_sFoodgButton, m_sFoodLockMark, m_sParam, m_sSkillWindow,
                 m_sPotionWindow, m_sFoodWindow, m_sLimitbreakWindow, m_goMenuRoot, m_sMenuAnim),
          METHODS(OnClose, OnCloseEnd, OnStatusInAnimEnd, OnNextChara, OnPrevChara, OnSkillList, OnCharaQuest,
                  OnFoodMenu, OnPotionMenu, OnExceed, OnExceedExec, OnExecutePotion, OnExecuteFood, OnPlayAction))

namespace {

constexpr const char* kNoPrice = "---";

// The number of courses open at a grade, taken as one past the last course marked with it: courses
// with grades 0, 0, 1, 1, 1 give 2 for grade 0 and 5 for grade 1. A grade that no course carries
// opens the whole list.
int FoodLimit(const MasterChara& row, int grd) {
    int last = -1;
    for (int i = 0; i < row.FDM.Count(); ++i)
        if (row.FDM[i]->GRD == grd) last = i;
    return last >= 0 ? last + 1 : row.FDM.Count();
}

}  // namespace

void TrainingManager::Init(List<Ref<PartyMember>> members, List<Ref<InventoryInfo>> items, Ref<GrowCharaData> first,
                           PartyEditRequest req) {
    if (m_goExceedEffect) m_goExceedEffect->SetActive(false);
    Object()->SetActive(true);
    m_vCharaInfo.Clear();
    // The character passed in goes into the cache, so LoadChara can show it without a request.
    m_vCharaInfo.Add(first);
    m_vEquipList = std::move(items);
    m_vMember = std::move(members);
    m_sRequest = std::move(req);
    for (const Handle<SceneObject>& page : m_agoPage) page->SetActive(m_vMember.Count() > 1);
    if (m_sExceedAnimEvent) m_sExceedAnimEvent->Init();
    const int df = first->CH->DF;
    LoadChara(std::max(0, m_vMember.FindIndex([df](const Ref<PartyMember>& member) { return member->DF == df; })));
    m_sPotionWindow->Object()->SetActive(false);
    m_sFoodWindow->Object()->SetActive(false);
    m_sLimitbreakWindow->Object()->SetActive(false);
    m_goMenuRoot->SetActive(true);
    if (m_sMenuAnim) m_sMenuAnim->PlayInAnimation();
    m_sAnim->SetInEndMethod(Object(), "OnStatusInAnimEnd");
    m_sAnim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

void TrainingManager::OnStatusInAnimEnd() {
    TutorialManager::Instance()->ExecTutorial(eTutorial::First_Training);
}

// Null when the index is out of range or the member's data is not cached yet, as between
// LoadChara's request and its reply.
Ref<GrowCharaData> TrainingManager::Current() const {
    if (!m_vMember.HasIndex(m_iSelectIndex)) return nullptr;
    const int df = m_vMember[m_iSelectIndex]->DF;
    return m_vCharaInfo.Find([df](const Ref<GrowCharaData>& data) { return data->CH->DF == df; });
}

void TrainingManager::LoadChara(int index) {
    // The old snapshot belongs to another character; ModifyParam would otherwise compare levels
    // across the two.
    m_sPrevData = nullptr;
    m_iSelectIndex = index;
    if (Current()) return InitChara();
    const auto onReply = [this](Ref<GrowCharaShowResponse> res) {
        if (res->ERR != 0) return;
        // The items join m_vEquipList before InitChara runs, because ShowModel builds the model
        // from that list.
        if (res->INV) m_vEquipList.AddRange(res->INV->All());
        m_vCharaInfo.Add(res->API);
        // A late reply is still cached, but InitChara draws whichever member is selected by then,
        // or nothing if that one is not loaded.
        InitChara();
    };
    NetworkManager::GrowCharaShow(m_vMember[index]->DF, {this, onReply});
}

void TrainingManager::InitChara() {
    const Ref<GrowCharaData> data = Current();
    if (!data) return;
    const Ref<CharaDetail>& ch = data->CH;
    const Ref<MasterChara> row = MasterData::Chara->Load(ch->DF);
    ShowModel(*data);
    // The player's own character carries its name in MK; the others, and a player without MK, take
    // the master row's.
    m_sCharaName->text = ch->DF == GameUtil::kPlayerDF && ch->MK ? std::string(ch->MK->NAME)
                         : row                                   ? std::string(row->NAME)
                                                                 : std::string();
    m_sParam->Init(ch);
    UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(UIDefine::GetCharaID(ch)), m_txCharaImage);
    m_sCharaNum->text = fmt::format("{}/{}", m_iSelectIndex + 1, m_vMember.Count());
    m_sLimitBreakMark->Init(ch->STT->GRD);
    m_sLevel->Init(ch->DF, ch->STT);
    UpdateExceedInfo(*data);
    UpdatePotionInfo();
    UpdateFoodInfo();
    UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(ch->DF, true), m_txExeedFaceIcon);
    const int badges = data->INFO && data->INFO->EXC ? GameStateManager::Instance()->GetWealth(data->INFO->EXC->DF) : 0;
    m_sExeedNum->Init(badges, ch->DF);
    UpdateBadge();
}

void TrainingManager::ShowModel(const GrowCharaData& data) {
    if (!m_sModel) return;
    m_sModel->Object()->SetActive(true);
    m_sModel->Init(GameUtil::ConvertFromCharaDetail(data.CH, m_vEquipList), true);
    m_sModel->DisableWeapon();
    m_sModel->PlayExAnim(Game_Chara_Equip_Base::EExMotionKind::eWAIT, false);
}

void TrainingManager::OnPlayAction() {
    if (m_sModel) m_sModel->PlayAction();
}

void TrainingManager::OnNextChara() {
    const int count = m_vMember.Count();
    // The modulo wraps round: with 3 members, index 2 goes on to 0 here, and OnPrevChara takes 0
    // back to 2. The added count keeps the latter from going negative.
    LoadChara((m_iSelectIndex + count + 1) % count);
    SystemSound::Play(SystemSound::kSwitch);
}

void TrainingManager::OnPrevChara() {
    const int count = m_vMember.Count();
    LoadChara((m_iSelectIndex + count - 1) % count);
    SystemSound::Play(SystemSound::kSwitch);
}

void TrainingManager::UpdatePotionInfo() {
    const Ref<CharaStatus>& status = Current()->CH->STT;
    m_sPotionButton->interactable = status->LV < status->LVCAP;
    UIWidgetUpdateColor::Regist(m_sPotionButton->Object());
}

void TrainingManager::UpdateFoodInfo() {
    const Ref<CharaStatus>& status = Current()->CH->STT;
    const bool unlocked = Tutorial::IsDone(eTutorial::First_Unlock_Cooking);
    m_sFoodLockMark->Init(!unlocked, true);
    const Ref<MasterChara> row = MasterData::Chara->Load(Current()->CH->DF);
    // With a limit of 2 for the grade, the button is disabled once the status's FDM is 2. A new
    // grade can change the limit, so OnExceedReply calls this again.
    m_sFoodgButton->interactable = unlocked && row && status->FDM < FoodLimit(*row, status->GRD);
    UIWidgetUpdateColor::Regist(m_sFoodgButton->Object());
}

// Serves both as the price and as the permission: an empty result means that no limit break is on
// offer, because the data, curve or limit is absent or the grade has reached MAX_LV.
// UpdateExceedInfo and OnExceed both rely on that.
std::optional<int> TrainingManager::ExceedPrice() const {
    const Ref<GrowCharaData> data = Current();
    const Ref<Formula> curve = GameStateManager::Instance()->sLimitbreakEXPCoef;
    if (!data || !curve || !data->LV_LIMIT || data->CH->STT->GRD >= data->LV_LIMIT->MAX_LV) return std::nullopt;
    return curve->GetIncrease(data->CH->STT->GRD);
}

// The price is worked out from Current(), so a new grade has to be stored there before this is
// called.
void TrainingManager::UpdateExceedInfo(const GrowCharaData&) {
    const std::optional<int> price = ExceedPrice();
    m_sExceedPrice->text = price ? std::to_string(*price) : kNoPrice;
    m_sExceedButton->interactable = price.has_value();
    UIWidgetUpdateColor::Regist(m_sExceedButton->Object());
}

void TrainingManager::UpdateBadge() {
    const Ref<CharaStatus>& status = Current()->CH->STT;
    const int df = Current()->CH->DF;
    m_goPotionBadge->SetActive(GameUtil::IsEnableLevelup(df, status->LV, status->LVCAP, status->EXP));
    m_goFoodBadge->SetActive(GameUtil::IsEnableFood(df, status->GRD, status->FDM));
    m_goExceedBadge->SetActive(GameUtil::IsEnableLimitbreak(df, status->GRD));
}

void TrainingManager::ModifyParam() {
    const Ref<CharaDetail>& ch = Current()->CH;
    // The food flow arrives without a snapshot, since OutMainMenu cleared it, and so skips the
    // level-up screen.
    if (m_sPrevData && m_sPrevData->STT->LV != ch->STT->LV) {
        m_sLevelupWindow = LevelUpManager::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
        m_sLevelupWindow->Init(m_sPrevData, ch->STT->LV);
        StartRoutine(WaitLevelup(m_sLevelupWindow->Object()));
    }
    m_sLevel->Init(ch->DF, ch->STT);
    m_sParam->Init(ch);
    // The marks still hold the grade from their last call, so what animates is the rise since
    // then; an unchanged grade is only redrawn.
    m_sLimitBreakMark->Play(ch->STT->GRD);
    UpdateBadge();
}

// The quest achievements that the training left pending wait until the level-up screen has gone.
Routine TrainingManager::WaitLevelup(Handle<SceneObject> target) {
    // The pause of one frame gives the screen time to become active; checked at once, a screen
    // still inactive would count as gone.
    co_await NextFrame{};
    co_await WaitUntil{[target] { return !target || !target->IsActive(); }};
    Log::Info("クエスト表示");
    GameStateManager::Instance()->DispAnyQuestAcheive();
}

// A refused menu brings the page's own menu back, or the page would be left without one.
void TrainingManager::OnFoodMenu() {
    const Ref<GrowCharaData> data = Current();
    if (!data) return;
    OutMainMenu();
    const auto onReply = [this, data](Ref<FoodInfoResponse> res) {
        if (res->ERR != 0 || !res->API) return OnCloseMenu();
        m_sFoodWindow->Init(data, res, res->API, {this, &TrainingManager::OnCloseMenu});
    };
    NetworkManager::FoodInfo(data->CH->DF, {this, onReply});
}

void TrainingManager::OnExecuteFood() {
    // The first obstacle that applies is the one reported: a course that is both locked and short
    // of items gives only the rank message.
    if (!m_sFoodWindow->IsEnableExecute()) {
        DialogCommon::CreateOKDialog("もう食べられません");
        return;
    }
    if (m_sFoodWindow->IsLock()) {
        DialogCommon::CreateOKDialog("ランクがたりません");
        return;
    }
    if (m_sFoodWindow->IsLack()) {
        DialogCommon::CreateOKDialog("ご飯が足りません");
        return;
    }
    DialogFavWarning::Guard(Object(), m_sFoodWindow->FeedInventory(), {this, &TrainingManager::ExecuteFood});
}

void TrainingManager::ExecuteFood() {
    NetworkManager::FoodApply(Current()->CH->DF, m_sFoodWindow->Feeds(), {this, &TrainingManager::OnFoodReply});
}

void TrainingManager::OnFoodReply(Ref<FoodResultResponse> res) {
    if (res->ERR != 0 || !res->API) return;
    const Ref<GrowCharaData> data = Current();
    if (!res->API->INFO || res->API->INFO->SUC == 0 || !res->API->CH) {
        // Not eaten: the window shows the course that the server says is open.
        m_sFoodWindow->UpdateInfo(data, res, res->API);
        return;
    }
    // The dishes eaten may have been the field's healing items.
    if (System_MenuManager::IsField())
        if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->UpdateHealItemCount();
    // Only the status is replaced here, unlike the potion and limit break replies, which swap the
    // whole CH. It has to come before ModifyParam and UpdateFoodInfo, which read it through
    // Current().
    data->CH->STT = res->API->CH->STT;
    m_sFoodWindow->Execute();
    m_sFoodWindow->StartRoutine(m_sFoodWindow->UpdateFoodMenu(data, res, res->API));
    ModifyParam();
    UpdateFoodInfo();
}

void TrainingManager::OnPotionMenu() {
    const Ref<GrowCharaData> data = Current();
    if (!data) return;
    OutMainMenu();
    const auto onReply = [this, data](Ref<GrowPotionResponse> res) {
        if (res->ERR != 0) return OnCloseMenu();
        m_sPotionWindow->Init(data, res, {this, &TrainingManager::OnCloseMenu});
    };
    NetworkManager::PotionInfo(data->CH->DF, {this, onReply});
}

// The food and potion windows cover the page, but a model draws in front of the page's widgets: it goes with the menu.
void TrainingManager::OutMainMenu() {
    m_sPrevData = nullptr;
    m_goMenuRoot->SetActive(false);
    if (m_sModel) m_sModel->Object()->SetActive(false);
}

void TrainingManager::OnCloseMenu() {
    m_goMenuRoot->SetActive(true);
    if (m_sMenuAnim) m_sMenuAnim->PlayInAnimation();
    // Training may have changed the status while the menu was hidden, so the parameters are
    // redrawn; ShowModel also turns the model back on after OutMainMenu switched it off.
    if (const Ref<GrowCharaData> data = Current()) {
        m_sParam->Init(data->CH);
        ShowModel(*data);
    }
}

void TrainingManager::OnExecutePotion() {
    const InventoryList::Items chosen = m_sPotionWindow->FeedsInventory();
    if (chosen.empty()) return;
    DialogFavWarning::Guard(Object(), chosen, {this, &TrainingManager::ExecutePotion});
}

void TrainingManager::ExecutePotion() {
    m_sPrevData = nullptr;
    NetworkManager::PotionApply(Current()->CH->DF, m_sPotionWindow->Feeds(), {this, &TrainingManager::OnPotionReply});
}

// The reply's status is stored before the presentation, so that the badges and the level-up screen read it whenever
// they come: at once, or at the level-up effect's moment.
void TrainingManager::OnPotionReply(Ref<PotionResultResponse> res) {
    if (res->ERR != 0 || !res->API || !res->API->CH) return;
    if (System_MenuManager::IsField())
        if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->UpdateHealItemCount();
    const Ref<GrowCharaData> data = Current();
    // Both the snapshot and lvup are taken before CH is replaced; afterwards the reply's level
    // would be compared with itself. Going from level 11 to 13, lvup is true and ModifyParam opens
    // the level-up screen for 13.
    m_sPrevData = data->CH->Clone();
    const bool lvup = res->API->CH->STT && data->CH->STT && res->API->CH->STT->LV != data->CH->STT->LV;
    data->CH = res->API->CH;
    m_sLevel->Init(data->CH->DF, data->CH->STT);
    m_sParam->Init(data->CH);
    m_sPotionWindow->Execute(lvup, {this, &TrainingManager::ModifyParam});
    m_sPotionWindow->UpdateInfo(res);
    UpdatePotionInfo();
}

void TrainingManager::OnExceed() {
    const Ref<GrowCharaData> data = Current();
    if (!data || !ExceedPrice()) return;
    m_sLimitbreakWindow->Init(data->CH);
}

void TrainingManager::OnExceedExec() {
    const Ref<GrowCharaData> data = Current();
    if (!data) return;
    m_sPrevData = nullptr;
    NetworkManager::ExceedApply(data->CH->DF, {this, &TrainingManager::OnExceedReply});
}

// A refusal leaves the window open and stores nothing.
void TrainingManager::OnExceedReply(Ref<ExceedResultResponse> res) {
    if (res->ERR != 0 || !res->API || !res->API->CH) return;
    m_sLimitbreakWindow->OnClose();
    if (m_goExceedEffect) {
        // Switched off and on so that an effect still active from an earlier limit break starts
        // anew.
        m_goExceedEffect->SetActive(false);
        m_goExceedEffect->SetActive(true);
    }
    const Ref<GrowCharaData> data = Current();
    m_sPrevData = data->CH->Clone();
    data->CH = res->API->CH;
    // With the new CH stored, all three buttons are worked out again: a higher grade changes the
    // price, and a raised level cap or course limit can reopen potions and food.
    UpdateExceedInfo(*data);
    UpdatePotionInfo();
    UpdateFoodInfo();
    ModifyParam();
    // Touches are blocked until DispExceedDir lifts the cover. This has to precede the branch
    // below: without an animation event DispExceedDir runs at once, and a cover set after it would
    // stay.
    SetCover(true);
    if (m_sExceedAnimEvent)
        m_sExceedAnimEvent->SetEvent({this, &TrainingManager::DispExceedDir});
    else
        DispExceedDir();
    const int badges = data->INFO && data->INFO->EXC ? GameStateManager::Instance()->GetWealth(data->INFO->EXC->DF) : 0;
    m_sExeedNum->SetTarget(badges);
    SystemSound::Play(SystemSound::kDecide);
}

void TrainingManager::DispExceedDir() {
    // Uncovered before the check, so the page does not stay blocked when the snapshot has been
    // cleared in the meantime.
    SetCover(false);
    if (!m_sPrevData) return;
    // Created at the first limit break and reused until OnCloseEnd releases the prefab instance
    // and clears the handle.
    if (!m_sLimitbreakDir) {
        m_sLimitbreakDir = m_sLimitbreakDirPrefab.GetObject<LimitbreakDirectionManager>();
        m_sLimitbreakDir->Init();
    }
    const Ref<CharaStatus>& now = Current()->CH->STT;
    m_sLimitbreakDir->Play(Current()->CH->DF, m_sPrevData->STT->LVCAP, now->LVCAP, m_sPrevData->STT->GRD, now->GRD);
    StartRoutine(WaitLevelup(m_sLimitbreakDir->Object()));
}

void TrainingManager::SetCover(bool sw) {
    if (!m_goTouchBlockCollision) m_goTouchBlockCollision = GameUtil::CreateTouchBlockCollision();
    if (m_goTouchBlockCollision) m_goTouchBlockCollision->SetActive(sw);
}

void TrainingManager::OnSkillList() {
    const int df = Current()->CH->DF;
    const auto onReply = [this](Ref<PartyMemberShowResponse> res) {
        // A reply that lacks the member or the items it wears leaves the page as it was.
        if (res->ERR != 0 || !res->API || !res->API->CH || !res->INV) return;
        m_sSkillWindow.GetObject<SkillListWindow>()->InitCharaSkillOnly(res->API->CH, res->INV->All());
    };
    NetworkManager::PartyMemberDetail(df, {this, onReply});
}

void TrainingManager::OnCharaQuest() {
    m_sQuestListPrefab.GetObject<QuestCharaWindow>()->Init(Current()->CH->DF);
}

void TrainingManager::OnClose() {
    // Buttons are disabled first so that a second press during the closing animation cannot start
    // it again. OnCloseEnd enables them, because the page is only deactivated and Init shows it
    // again.
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
}

// The cover goes with the page, so a page disabled in the middle of a presentation does not leave
// touches blocked. Clearing the handle lets SetCover create a new one.
void TrainingManager::OnDisable() {
    if (m_goTouchBlockCollision) Destroy(m_goTouchBlockCollision);
    m_goTouchBlockCollision = nullptr;
}

void TrainingManager::OnCloseEnd() {
    m_sQuestListPrefab.ReleaseInstance();
    m_sLimitbreakDirPrefab.ReleaseInstance();
    m_sLimitbreakDir = nullptr;
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
    // The request comes last, when the instances are released and the page is already inactive, so
    // whoever receives it finds the page closed.
    m_sRequest(EPartyMode::eNONE, 1);
}
