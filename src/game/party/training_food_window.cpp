/*
 * Shows a character's course of dishes and keeps one inventory item chosen for each dish. The dish
 * lists m_vDishDF, m_vDishQTY and m_vFoodList run in parallel, and a slot's number is its index in
 * them. UpdateInfo rebuilds them and makes a first choice; after that the picker replaces single
 * choices, and the alchemy dialog can add items or use them up. m_bLack records whether a dish is
 * without an item and drives the execute button. After a meal UpdateFoodMenu plays the
 * presentation and then fills the window for the course that follows.
 */
#include "game/party/training_food_window.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/alchemy/alter_manager.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/hud/game_ui_common.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/picker/item_select_window.h"
#include "game/items/sort/sort_util.h"
#include "game/messages/explore/fairy.h"
#include "game/messages/home/growth.h"
#include "game/net/api/network_manager.h"
#include "game/party/training_param.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(TrainingFoodItem, Component,
          FIELDS(m_txItemPic, m_sNeedNum, m_sLackMark, m_goLockMark, m_sSelectButton, m_sAlterButton, m_sQualityNum,
                 m_goSetOKMark),
          METHODS(OnSelect, OnAlter))
COMPONENT(FoodSelectWindow, Component, FIELDS(m_sDecideButton, m_sSelectWindow), METHODS(OnDecide))
COMPONENT(FoodDirectionManager, Component, FIELDS(m_sAnim, m_sName, m_txCharaPic, m_sParam, m_sOKButton, m_atxFoodPic),
          METHODS(OnFinish, OnClose, OnCloseEnd))
COMPONENT(TrainingFoodWindow, Component,
          FIELDS(m_sAnim, m_sDirection, m_sExecuteButton, m_sParam, m_sNow, m_sMaxNum, m_goInfo, m_trItemDetailRoot,
                 m_goFoodItemPrefab, m_atrFoodRoot, m_sSelectWindow, m_goExecuteEffect, m_agoExecuteFoodEffect),
          METHODS(OnClose, OnCloseEnd))

namespace {

using Items = InventoryList::Items;

// The number of courses up to the last one of this grade. With the grades 1, 1, 2, 2, 3 and grade
// 2 the last match is index 3, so the limit is 4. A grade that no course has gives the full count,
// here 5.
int CourseLimit(const MasterChara& row, int grade) {
    int last = -1;
    for (int i = 0; i < row.FDM.Count(); ++i)
        if (row.FDM[i]->GRD == grade) last = i;
    return last >= 0 ? last + 1 : row.FDM.Count();
}

// Looks for the course's own number, not its place in the list, and gives null when there is none.
Ref<MasterChara::Fdm> CourseOf(const MasterChara& row, int no) {
    return row.FDM.Find([no](const auto& course) { return course->NO == no; });
}

}  // namespace

// A dish.

void TrainingFoodItem::Init(int no, int quality, int have, const Ref<MasterItem>& master, bool disable) {
    // The window gets this number back through NO() and uses it as the index of the dish.
    m_iNO = no;
    if (master) UIAssetBundleTexture::Regist(UIDefine::GetItemMiniPicturePath(master->DF), m_txItemPic);
    m_sQualityNum->text = std::to_string(static_cast<int>(GameUtil::GetQualityRank(quality)));
    SetNeedNum(1, have);
    // A locked dish shows its lock and not a shortage, even when no item is there.
    m_sLackMark->Object()->SetActive(have < 1 && !disable);
    m_goSetOKMark->SetActive(!disable);
    m_goLockMark->SetActive(disable);
    // A shortage does not disable the button, because selecting such a dish leads to the window
    // that tells how to get the item.
    m_sSelectButton->interactable = !disable;
    if (m_sAlterButton) m_sAlterButton->interactable = !disable;
}

void TrainingFoodItem::SetNeedNum(int need, int have) {
    // The needed number is red when it exceeds what is there: need 1 and have 0 gives a red 1
    // before /0, and the mark reads 1個不足. With enough items the second text has no meaning, and
    // Init hides the mark.
    m_sNeedNum->text = fmt::format("{}[c]{}[-][/c]/{}", need > have ? "[FF4A4AFF]" : "[00897BFF]", need, have);
    m_sLackMark->text = std::to_string(need - have) + "個不足";
}

void TrainingFoodItem::OnSelect() {
    if (const Handle<TrainingFoodWindow> window = GetInParents<TrainingFoodWindow>()) window->OnMaterialSelect(this);
}

void TrainingFoodItem::OnAlter() {
    if (const Handle<TrainingFoodWindow> window = GetInParents<TrainingFoodWindow>()) window->OnAlterMaterial(this);
}

// The picker.

void FoodSelectWindow::Init(Items list, const Items& select, Handle<SceneObject> detailRoot, Callback<Items> onChoose) {
    Object()->SetActive(true);
    m_sOnChoose = std::move(onChoose);
    m_sWindow = m_sSelectWindow.GetObject<ItemSelectWindow>();
    m_sWindow->SetDetailRoot(std::move(detailRoot));
    m_sWindow->Init(false, std::move(list), select, 1, {this, &FoodSelectWindow::OnClosed});
}

void FoodSelectWindow::OnUpdate() {
    // Checked on each update, so the button follows the selection while the picker is open.
    if (m_sWindow && m_sDecideButton) m_sDecideButton->interactable = !m_sWindow->Selection().empty();
}

bool FoodSelectWindow::IsClosing() const {
    return m_sWindow && m_sWindow->IsClosing();
}

void FoodSelectWindow::Dismiss() {
    if (m_sWindow) m_sWindow->Dismiss();
}

// Deciding only starts the closing; the selection arrives later through OnClosed. A press during
// the closing is ignored.
void FoodSelectWindow::OnDecide() {
    if (!IsClosing()) Dismiss();
}

void FoodSelectWindow::OnClosed(Items select) {
    Object()->SetActive(false);
    m_sOnChoose(std::move(select));
}

// The presentation.

void FoodDirectionManager::Init(const Ref<CharaDetail>& target) {
    Object()->SetActive(true);
    m_sName->text = GameUtil::GetCharacterName(target->DF);
    const Ref<MasterChara> row = MasterData::Chara->Load(target->DF);
    UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(target->DF, EFeel::eDEFAULT), m_txCharaPic, true);
    // `target` already counts the meal just eaten. With FDM 3 the stats compare 2 meals with 3,
    // and the dishes shown are those of course 3.
    const int eaten = target->STT->FDM;
    if (row) m_sParam->Init(row->GetParam(target->STT->LV, eaten - 1), row->GetParam(target->STT->LV, eaten));
    const Ref<MasterChara::Fdm> course = row ? CourseOf(*row, eaten) : nullptr;
    // Picture places beyond the course's dishes are hidden, and all of them when no course is
    // found.
    for (int j = 0; j < m_atxFoodPic.Count(); ++j) {
        const bool shown = course && j < course->FD.Count();
        m_atxFoodPic[j]->Object()->SetActive(shown);
        if (shown) UIAssetBundleTexture::Regist(UIDefine::GetItemPicturePath(course->FD[j]->DF), m_atxFoodPic[j]);
    }
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlayVoice(target->DF, ESystemVoiceID::ePOWERUP);
    m_sOKButton->Object()->SetActive(false);
    // Called by name when the animation ends, so OnFinish must stay in METHODS. Until then the
    // button is hidden and the presentation cannot be closed with it.
    m_sAnim->SetInEndMethod(Object(), "OnFinish");
    m_sAnim->PlayInAnimation();
}

void FoodDirectionManager::OnFinish() {
    m_sOKButton->Object()->SetActive(true);
}

void FoodDirectionManager::OnClose() {
    // Hidden at once, so that the closing cannot be started twice.
    m_sOKButton->Object()->SetActive(false);
    SystemSound::Play(SystemSound::kClose);
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
}

void FoodDirectionManager::OnCloseEnd() {
    // UpdateFoodMenu waits for this object to go inactive, so this line is what lets it continue.
    Object()->SetActive(false);
}

// The window.

void TrainingFoodWindow::Init(Ref<GrowCharaData> target, Ref<ResponseDataCommon> common, Ref<FoodInfo> info,
                              Callback<> onExit) {
    Object()->SetActive(true);
    m_sTarget = target;
    // Effects that an earlier Execute left on would otherwise show again as the window opens.
    if (m_goExecuteEffect) m_goExecuteEffect->SetActive(false);
    for (const Handle<SceneObject>& effect : m_agoExecuteFoodEffect)
        if (effect) effect->SetActive(false);
    UpdateInfo(std::move(target), std::move(common), std::move(info));
    // OnClose leaves OnCloseEnd set on the animation, and the window is used again after closing.
    m_sAnim->ClearOutEndMethod();
    m_sAnim->PlayInAnimation();
    m_sOnExit = std::move(onExit);
    SystemSound::Play(SystemSound::kOpen);
}

void TrainingFoodWindow::Create() {
    // The slots are made once and kept for every later course.
    if (!m_vFoodInfoList.empty()) return;
    for (const Handle<SceneObject>& root : m_atrFoodRoot) {
        // A slot that already sits under the root is used, even an inactive one; a copy of the
        // prefab is made only where none is found.
        Handle<TrainingFoodItem> slot = root->GetInChildren<TrainingFoodItem>(Inactive::Include);
        if (!slot) slot = Util::InstantiateInChildren<TrainingFoodItem>(m_goFoodItemPrefab, root);
        m_vFoodInfoList.Add(slot);
    }
}

// The items that can serve dish `no`, which must be a valid index: the right kind, at least the
// asked quality, and not chosen for another dish. The dish's own choice stays among them, so the
// picker can show it as selected.
Items TrainingFoodWindow::Candidates(int no) const {
    const int df = m_vDishDF[no], quality = m_vDishQTY[no];
    const Items suitable = m_vInventoryList.FindAll([&](const Ref<InventoryInfo>& item) {
        if (item->DF != df || item->QTY < quality) return false;
        for (int other = 0; other < m_vFoodList.Count(); ++other)
            if (other != no && m_vFoodList[other] && m_vFoodList[other]->ID == item->ID) return false;
        return true;
    });
    // Lowest quality first, so the front item, taken as the first choice, is the least that will
    // do: for quality 40 and items of 30, 45 and 80 it is the 45.
    return SortUtil::GetSortingConsumableItemList(ESortKind::eQUALITY, suitable, EOrder::eASC);
}

void TrainingFoodWindow::UpdateInfo(Ref<GrowCharaData> target, Ref<ResponseDataCommon> common, Ref<FoodInfo> info) {
    Create();
    m_sTarget = target;
    // Cleared before the early return below, so a character without a course keeps nothing from
    // the last one.
    m_iCourse = 0;
    m_vInventoryList.Clear();
    const Ref<CharaDetail>& ch = target->CH;
    const Ref<MasterChara> master = MasterData::Chara->Load(ch->DF);
    const int limit = master ? CourseLimit(*master, ch->STT->GRD) : 0;
    m_sNow->text = std::to_string(ch->STT->FDM);
    m_sMaxNum->text = std::to_string(limit);
    // The limit turns red once every course in the master data is eaten, not merely those of the
    // present grade.
    if (master && ch->STT->FDM == master->FDM.Count()) m_sMaxNum->text = "[c][FF5C5CFF]" + std::to_string(limit);
    // Any missing piece, be it master data, reply or course, leads to the empty state.
    const Ref<MasterChara::Fdm> course = master && info && info->FDM ? CourseOf(*master, info->FDM->NO) : nullptr;
    if (!course) return InitNone(target);

    m_sParam->Init(ch, master->GetParam(ch->STT->LV, ch->STT->FDM + 1));
    m_iCourse = course->NO;
    m_vInventoryList = common && common->INV ? common->INV->AllAndContainerConditional() : Items::Empty();
    // A course numbered 0 still shows its dishes, but locked and with the info panel on.
    m_bLock = info->FDM->NO == 0;
    m_goInfo->SetActive(m_bLock);
    m_bLack = false;
    m_vDishDF.Clear();
    m_vDishQTY.Clear();
    m_vFoodList.Clear();
    // All dishes are entered before the first search, because Candidates reads the lists by index
    // and looks through every choice.
    for (const auto& dish : course->FD) {
        m_vDishDF.Add(dish->DF);
        m_vDishQTY.Add(dish->QTY);
        m_vFoodList.Add(nullptr);
    }
    for (int i = 0; i < course->FD.Count() && i < m_vFoodInfoList.Count(); ++i) {
        const auto& dish = course->FD[i];
        // The course comes from the master data and the request from the server. A dish without a
        // request counts as lacking, which keeps the execute button off.
        const Ref<FoodInfo::RequestInfo> request =
            info->FDM->RQ.Find([&](const auto& rq) { return rq && rq->DF == dish->DF; });
        if (!request) {
            Log::Problem("リクエストとマスタが一致しない " + std::to_string(dish->DF));
            m_bLack = true;
            continue;
        }
        // Each dish takes its own item: a course that names one dish twice needs two of them.
        const Items candidates = Candidates(i);
        m_vFoodInfoList[i]->Object()->SetActive(true);
        // A course lock closes every dish, while a recipe that is not unlocked closes just its
        // own.
        m_vFoodInfoList[i]->Init(i, dish->QTY, candidates.Count(), MasterData::Item->Load(dish->DF),
                                 m_bLock || request->IS_UNLOCK_RCP < 1);
        // The choice is stored inside the loop so that the next search leaves it out. With one
        // suitable item for two equal dishes, the second finds none and sets m_bLack.
        if (candidates.empty())
            m_bLack = true;
        else
            m_vFoodList[i] = candidates.front();
    }
    // The last course may have had more dishes than this one.
    for (int i = course->FD.Count(); i < m_vFoodInfoList.Count(); ++i) m_vFoodInfoList[i]->Object()->SetActive(false);
    UpdateExecuteButton();
}

void TrainingFoodWindow::InitNone(const Ref<GrowCharaData>& target) {
    m_bLack = false;
    m_bLock = true;
    m_vFoodList.Clear();
    m_sParam->Init(target->CH);
    for (const auto& slot : m_vFoodInfoList) slot->Object()->SetActive(false);
    m_goInfo->SetActive(true);
    // Set directly, since UpdateExecuteButton would enable the button while m_bLack is false.
    m_sExecuteButton->interactable = false;
    UIWidgetUpdateColor::Regist(m_sExecuteButton->Object());
}

void TrainingFoodWindow::UpdateExecuteButton() {
    m_sExecuteButton->interactable = !m_bLack;
    UIWidgetUpdateColor::Regist(m_sExecuteButton->Object());
}

// Dishes without an item are left out, so the list can be shorter than the course.
List<int64_t> TrainingFoodWindow::Feeds() const {
    List<int64_t> ids = List<int64_t>::Empty();
    for (const auto& item : m_vFoodList)
        if (item) ids.Add(item->ID);
    return ids;
}

Items TrainingFoodWindow::FeedInventory() const {
    return m_vFoodList.FindAll([](const auto& item) { return item != nullptr; });
}

void TrainingFoodWindow::OnMaterialSelect(Handle<TrainingFoodItem> item) {
    const int no = item->NO();
    if (!m_vDishDF.HasIndex(no)) return;
    const Items candidates = Candidates(no);
    // With nothing to choose from, the picker stays closed and the details on how to get the item
    // are fetched.
    if (candidates.empty()) {
        const int df = m_vDishDF[no];
        NetworkManager::FairyItem(df, {this, [this, df](Ref<FairyItemResponse> res) {
                                           if (res->ERR != 0) return;
                                           // Created on first need and used again while it exists.
                                           if (!m_sItemDetailWindow)
                                               m_sItemDetailWindow = ItemDetailWindow::Create(m_trItemDetailRoot);
                                           m_sItemDetailWindow->InitHowto(df, res->API, nullptr);
                                       }});
        return;
    }
    // The picker returns only items, so the dish it was opened for has to be remembered here.
    m_iChoosing = no;
    const Items chosen = m_vFoodList[no] ? Items{m_vFoodList[no]} : Items::Empty();
    m_sSelectWindow->Init(candidates, chosen, m_trItemDetailRoot, {this, &TrainingFoodWindow::OnChooseMaterial});
}

// The choice replaces the item of the one dish whose picker was open.
void TrainingFoodWindow::OnChooseMaterial(Items select) {
    // An empty selection keeps the earlier choice.
    if (!select.empty() && m_vFoodList.HasIndex(m_iChoosing)) m_vFoodList[m_iChoosing] = select.front();
    m_iChoosing = -1;
}

void TrainingFoodWindow::OnAlterMaterial(Handle<TrainingFoodItem> item) {
    const int no = item->NO();
    if (!m_vDishDF.HasIndex(no)) return;
    const int recipe = m_vDishDF[no];
    NetworkManager::AlchemyRecipeInfo(
        recipe, {this, [this, recipe](Ref<ResponseDataCommon> res) {
                     if (res->ERR != 0) return;
                     // The dialog works on the inventory of this reply, not on the list the window
                     // holds.
                     const Items inventory = res->INV ? res->INV->AllAndContainerConditional() : Items::Empty();
                     Game_UI_Common::Alter()->Disp(recipe, inventory, Items::Empty(),
                                                   {this, &TrainingFoodWindow::OnAlterResult}, false);
                 }});
}

// The order matters: new items come in, used ones go out, choices that were used are dropped, and
// only then are the empty dishes filled. Filling earlier could choose an item that the alchemy has
// just consumed.
void TrainingFoodWindow::OnAlterResult(bool alter, Items create, Items use) {
    if (!alter) return;
    // Only items that fit a dish are added: for quality 50 a new item of 60 goes in and one of 40
    // does not. The Contains check stops an item that suits two dishes from being added twice.
    for (int i = 0; i < m_vDishDF.Count(); ++i)
        for (const auto& made : create)
            if (made->DF == m_vDishDF[i] && made->QTY >= m_vDishQTY[i] && !m_vInventoryList.Contains(made))
                m_vInventoryList.Add(made);
    // Compared by ID. Null gives false, so the empty entries of m_vFoodList can be passed as well.
    const auto used = [&](const Ref<InventoryInfo>& item) {
        return item && use.Exists([&](const auto& u) { return u->ID == item->ID; });
    };
    m_vInventoryList.RemoveAll(used);
    for (auto& food : m_vFoodList)
        if (used(food)) food = nullptr;
    m_bLack = false;
    for (int i = 0; i < m_vDishDF.Count() && i < m_vFoodInfoList.Count(); ++i) {
        // A choice that survived is kept, so the player's own selection is not replaced.
        if (m_vFoodList[i]) continue;
        const Items candidates = m_vInventoryList.FindAll([&](const Ref<InventoryInfo>& item) {
            return item->DF == m_vDishDF[i] && item->QTY >= m_vDishQTY[i] && !m_vFoodList.Contains(item);
        });
        m_vFoodInfoList[i]->Init(i, m_vDishQTY[i], candidates.Count(), MasterData::Item->Load(m_vDishDF[i]), m_bLock);
        if (candidates.empty())
            m_bLack = true;
        else
            m_vFoodList[i] = candidates.front();
    }
    UpdateExecuteButton();
}

// The course's effect, and one over each dish of the course.
void TrainingFoodWindow::Execute() {
    // Switching off first makes an effect that is still on from the last time start over.
    const auto restart = [](const Handle<SceneObject>& effect) {
        if (!effect) return;
        effect->SetActive(false);
        effect->SetActive(true);
    };
    restart(m_goExecuteEffect);
    for (int i = 0; i < m_vDishDF.Count() && i < m_agoExecuteFoodEffect.Count(); ++i)
        restart(m_agoExecuteFoodEffect[i]);
}

Routine TrainingFoodWindow::UpdateFoodMenu(Ref<GrowCharaData> target, Ref<ResponseDataCommon> common,
                                           Ref<FoodInfo> info) {
    // Stays off through the whole sequence; UpdateInfo sets it again for the next course.
    m_sExecuteButton->interactable = false;
    const Handle<FoodDirectionManager> direction = m_sDirection.GetObject<FoodDirectionManager>();
    direction->Init(target->CH);
    // Ends when the presentation has switched itself off, or when it no longer exists.
    co_await WaitUntil{[direction] { return !direction || !direction->Object()->IsActive(); }};
    GameStateManager::Instance()->DispAnyQuestAcheive();
    // Were OnCloseEnd still set, the out animation below would close the window instead of only
    // hiding it for the refill.
    m_sAnim->ClearOutEndMethod();
    m_sAnim->PlayOutAnimation();
    co_await WaitUntil{[this] { return m_sAnim->IsOutAnimationEnd(); }};
    // The refill happens between the out and in animations, so the change of content is not seen.
    UpdateInfo(target, common, info);
    m_sAnim->PlayInAnimation();
}

void TrainingFoodWindow::OnClose() {
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
    // No button can be pressed while the window goes out. OnCloseEnd enables them again, because
    // the same object is shown the next time and its buttons would otherwise stay dead.
    Util::SetEnableButton(Object(), false);
}

void TrainingFoodWindow::OnCloseEnd() {
    m_sOnExit();
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
}
