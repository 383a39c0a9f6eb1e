/*
 * Runs the alchemy screen through its stages: kinds, recipes, synthesis. Opened in full, it
 * fetches the recipe list, and the end of one panel's way out brings in the next; opened for one
 * recipe, it goes straight to the synthesis and leaves when that closes. m_bAlterOnly tells the
 * two apart, and m_bCloseNow holds off further back presses while something is closing. The ways
 * out end in OnDismiss, which hides the object, and OnDisable then gives the opener the result.
 */
#include "game/alchemy/alter_manager.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/alchemy/alter_execute_window.h"
#include "game/alchemy/recipe_list_window.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/lock_mark.h"
#include "game/ui/system_sound.h"

COMPONENT(AlterCategoryButton, Component, FIELDS(m_eKind, m_sBadge, m_sTexture, m_sButton, m_sLockMark))
COMPONENT(AlterManager, Component,
          FIELDS(m_sAnim, m_asTitleList, m_sCategorySelect, m_sExecuteWindow, m_sRecipeList, m_trDetailRoot,
                 m_asCategoryButton),
          METHODS(OnBack, OnSelectCategory, OnDispRecipe, OnDispCategorySelect, OnDismiss, OnCloseExecuteWindow))

namespace {

constexpr int kAlchemyMotion = 1;  // the avatar's menu motion while the screen is open

// In a map area the avatar stirs a cauldron while the screen is open, for everyone in the room to see.
void SetMenuMotion(int motion) {
    // Outside a map area, or without character data of one's own, the motion is left alone.
    if (!System_MenuManager::IsMapArea()) return;
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData()) own->SetMotionID(motion);
}

}  // namespace

// --- A category

void AlterCategoryButton::Init(int num) {
    m_sBadge->text = std::to_string(num);
    // The label's parent is switched, so the whole badge goes when there is nothing new.
    m_sBadge->Object()->Parent()->SetActive(num > 0);
}

void AlterCategoryButton::SetEnable(bool enable) {
    m_sButton->interactable = enable;
    if (m_sLockMark) m_sLockMark->Init(!enable, !enable);
}

void AlterCategoryButton::OnEnable() {
    // The picture's frame starts clear, so the picture alone shows.
    const Handle<SceneObject> first = Object()->ChildCount() > 0 ? Object()->Child(0) : nullptr;
    if (const Handle<Sprite> sprite = first ? first->Get<Sprite>() : nullptr) sprite->SetAlpha(0);
}

// --- Opening

void AlterManager::Disp(AlterCallback onExit) {
    // The screen is set up only when a reply without an error arrives; until then nothing on it
    // changes.
    const auto onReply = [this, onExit](Ref<AlchemyInfoResponse> res) {
        if (res->ERR == 0) Init(res->API, onExit);
    };
    NetworkManager::AlchemyRecipeList({this, onReply});
}

void AlterManager::Init(Ref<RecipeList> list, AlterCallback onExit) {
    m_sCallback = std::move(onExit);
    m_bAlterOnly = false;
    m_bActive = true;
    m_sExecuteWindow->Object()->SetActive(false);
    m_sRecipeList->Object()->Parent()->SetActive(false);
    // The list must have its data before OnDispCategorySelect below, which counts the badges from
    // it.
    m_sRecipeList->SetData(std::move(list), {this, &AlterManager::OnSelectRecipe},
                           {this, &AlterManager::OnDetailRecipe});
    Object()->SetActive(true);
    m_sAnim->PlayInAnimation();
    OnDispCategorySelect();
}

// Shared by both openings for a single recipe. All the panels start hidden, and the synthesis
// window is shown later by DispExecuteWindow. m_bAlterOnly makes the closing of that window take
// the whole screen out.
void AlterManager::OpenOneRecipe(AlterCallback onExit) {
    m_sCallback = std::move(onExit);
    m_bAlterOnly = true;
    m_bActive = true;
    m_eKind = EAlterKind::eDEFAULT;
    SetTitle();
    Object()->SetActive(true);
    m_sCategorySelect->Object()->Parent()->SetActive(false);
    m_sRecipeList->Object()->Parent()->SetActive(false);
    m_sExecuteWindow->Object()->SetActive(false);
    m_sAnim->PlayInAnimation();
}

void AlterManager::Disp(int recipeID, AlterCallback onExit, bool onceQuit) {
    OpenOneRecipe(std::move(onExit));
    FetchAndDispExecuteWindow(recipeID, onceQuit);
}

void AlterManager::Disp(int recipeID, List<Ref<InventoryInfo>> inventory, List<Ref<InventoryInfo>> ignore,
                        AlterCallback onExit, bool onceQuit) {
    OpenOneRecipe(std::move(onExit));
    DispExecuteWindow(recipeID, std::move(inventory), std::move(ignore), onceQuit);
}

void AlterManager::FetchAndDispExecuteWindow(int recipeID, bool onceQuit) {
    const auto onReply = [this, recipeID, onceQuit](Ref<ResponseDataCommon> res) {
        if (res->ERR != 0) return;
        // A reply without an inventory gives an empty pool, and no items to ignore are passed on
        // this path.
        const InventoryList::Items pool = res->INV ? res->INV->AllAndContainerConditional() : InventoryList::Items();
        DispExecuteWindow(recipeID, pool, nullptr, onceQuit);
    };
    NetworkManager::AlchemyRecipeInfo(recipeID, {this, onReply});
}

// --- The category choice and the recipes

void AlterManager::OnDispCategorySelect() {
    // OnBack also sets this when it leaves the recipes, so it must be cleared on the return to the
    // kinds, or the next back press would do nothing.
    m_bCloseNow = false;
    SystemSound::Play(SystemSound::kOpen);
    // Cooking opens once its tutorial is done, or when the preference to ignore tutorials exists,
    // whatever its value. The other kinds are not touched here.
    const bool cooking =
        Tutorial::IsDone(eTutorial::First_Unlock_Cooking) || Preferences::HasKey(GameDefine::sKEY_IGNORE_TUTORIAL);
    for (const Handle<AlterCategoryButton>& button : m_asCategoryButton)
        if (button->Kind() == EAlterKind::eFOOD) button->SetEnable(cooking);
    InitCategoryBadges();
    const Handle<SceneObject> panel = m_sCategorySelect->Object()->Parent();
    panel->SetActive(true);
    m_sCategorySelect->PlayInAnimation();
    Util::SetEnableButton(panel, true);
    m_eKind = EAlterKind::eDEFAULT;
    SetTitle();
}

void AlterManager::OnSelectCategory(EAlterKind kind) {
    SystemSound::Play(SystemSound::kPress);
    // Stored before the motion starts, because OnDispRecipe reads it for the title and the list
    // when the motion ends.
    m_eKind = kind;
    // The method is given by its name, so renaming OnDispRecipe means changing this string and the
    // METHODS entry too.
    m_sCategorySelect->SetOnEndMethod(Object(), "OnDispRecipe");
    m_sCategorySelect->PlayOutAnimation();
    // No second kind can be pressed during the way out. OnDispCategorySelect turns the buttons on
    // again.
    Util::SetEnableButton(m_sCategorySelect->Object()->Parent(), false);
}

void AlterManager::OnDispRecipe() {
    // OnBack plays the same way out when the whole screen leaves; with the end method still set,
    // that would bring the recipes back in.
    m_sCategorySelect->ClearOutEndMethod();
    SetTitle();
    m_sCategorySelect->Object()->Parent()->SetActive(false);
    m_sRecipeList->Object()->Parent()->SetActive(true);
    m_sRecipeList->Init(m_eKind);
}

void AlterManager::OnSelectRecipe(Ref<RecipeInfo> recipe) {
    FetchAndDispExecuteWindow(recipe->DF, false);
}

void AlterManager::OnDetailRecipe(Ref<RecipeInfo> recipe) {
    // Made at the first request and then used again for later recipes.
    if (!m_sDetailWindow) m_sDetailWindow = ItemDetailWindow::Create(m_trDetailRoot);
    m_sDetailWindow->InitRecipe(recipe->DF);
}

// Both the fetched and the given inventory end up here, so this is the one place where the
// synthesis window is filled.
void AlterManager::DispExecuteWindow(int recipeID, InventoryList::Items inv, InventoryList::Items ignoreInventory,
                                     bool onceQuit) {
    m_sExecuteWindow->Object()->SetActive(true);
    m_sExecuteWindow->Init(recipeID, std::move(inv), std::move(ignoreInventory), onceQuit);
    SystemSound::Play(SystemSound::kPress);
}

// For a single recipe the screen itself goes out. Otherwise the recipes stay, and the list is
// fetched again, since a synthesis can change what counts as new. After an error the old list and
// badges remain.
void AlterManager::OnCloseExecuteWindow() {
    m_sExecuteWindow->Object()->SetActive(false);
    if (m_bAlterOnly) {
        m_sAnim->SetOnEndMethod(Object(), "OnDismiss");
        m_sAnim->PlayOutAnimation();
        return;
    }
    const auto onReply = [this](Ref<AlchemyInfoResponse> res) {
        if (res->ERR != 0) return;
        m_sRecipeList->Modify(res->API);
        // The back key over the synthesis may have brought the kinds back before the fresh list came: their badges
        // then still counted the product as new.
        InitCategoryBadges();
    };
    NetworkManager::AlchemyRecipeList({this, onReply});
}

// Counts from the data that the recipe list holds, so it has to follow SetData or Modify.
void AlterManager::InitCategoryBadges() {
    for (const Handle<AlterCategoryButton>& button : m_asCategoryButton)
        button->Init(m_sRecipeList->GetNewRecipeNum(button->Kind()));
}

// --- Leaving

void AlterManager::OnBack() {
    // A press while a way out is running is dropped. OnDispCategorySelect, OnDismiss and AllClose
    // lift this.
    if (m_bCloseNow) return;
    m_bCloseNow = true;
    if (m_sRecipeList->Object()->IsActiveInHierarchy()) {
        // A synthesis window open over the recipes goes with them, as its own cancel takes it, rather than standing on
        // over the kinds.
        if (m_sExecuteWindow && m_sExecuteWindow->Object()->IsActiveInHierarchy() && !m_sExecuteWindow->IsClosing())
            m_sExecuteWindow->OnCancel();
        m_sRecipeList->Dismiss();
        return;
    }
    // From the kinds, the choice and the screen go out together, with the buttons off until
    // OnDismiss.
    SystemSound::Play(SystemSound::kClose);
    if (m_sCategorySelect->Object()->IsActiveInHierarchy()) m_sCategorySelect->PlayOutAnimation();
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnEndMethod(Object(), "OnDismiss");
    m_sAnim->PlayOutAnimation();
}

void AlterManager::OnDismiss() {
    m_sAnim->ClearOutEndMethod();
    m_bCloseNow = false;
    Util::SetEnableButton(Object(), true);
    m_bActive = false;
    // Hiding comes last: it sets off OnDisable, and the opener called from there should find
    // IsActive() false and the buttons restored.
    Object()->SetActive(false);
}

// Closes the windows at once rather than one after another, so that the screen itself goes out straight away.
void AlterManager::AllClose() {
    if (!m_bActive) return;
    if (m_sExecuteWindow->Object()->IsActiveInHierarchy()) {
        m_sExecuteWindow->AllClose();
        m_sExecuteWindow->Object()->SetActive(false);
    }
    // With the recipes hidden, OnBack skips its branch for them and takes the screen out. The flag
    // below is cleared because OnBack would return at once if an earlier press had set it.
    m_sRecipeList->Object()->Parent()->SetActive(false);
    m_bCloseNow = false;
    OnBack();
}

// A synthesis window that is still active does not count as open once it reports itself closed.
// The screen's own way out must have ended too.
bool AlterManager::IsAllClose() const {
    if (m_sExecuteWindow && m_sExecuteWindow->Object()->IsActiveInHierarchy() && !m_sExecuteWindow->IsAllClose())
        return false;
    if (m_sRecipeList && m_sRecipeList->Object()->IsActiveInHierarchy()) return false;
    return !IsActive();
}

// The kind's value is the index of its title: eFOOD is 3, so the fourth label shows and the others
// hide.
void AlterManager::SetTitle() {
    for (int i = 0; i < m_asTitleList.Count(); ++i)
        m_asTitleList[i]->Object()->SetActive(i == static_cast<int>(m_eKind));
}

// --- Showing and hiding

void AlterManager::OnEnable() {
    Util::SetEnableButton(Object(), true);
    SetMenuMotion(kAlchemyMotion);
}

void AlterManager::OnDisable() {
    // Runs however the screen came to be hidden, so the opener also hears of a visit in which
    // nothing was made; the first argument tells it so. The lists come from the synthesis window,
    // which must keep them after it closes.
    if (m_sCallback && m_sExecuteWindow)
        m_sCallback(m_sExecuteWindow->IsAlter(), m_sExecuteWindow->CreateList(), m_sExecuteWindow->UseList());
    SetMenuMotion(0);
}
