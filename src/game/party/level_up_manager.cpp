/*
 * Shows a character's level-up with old and new level, parameters and a page for each newly
 * learned skill. Init fills the window and starts the entrance animation, whose end calls
 * SetCoroutine, and that runs Execute to present the pages in turn. The OK button appears when
 * Execute is through or after OnSkip. OnOK removes the pages and plays the exit animation, whose
 * end calls Clear to destroy the window. m_bSkipped and m_sSkillList are shared by these steps,
 * which can overlap.
 */
#include "game/party/level_up_manager.h"

#include <string>

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/center_on_child.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/wrap_content.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/net/schema/chara.h"
#include "game/party/training_param.h"
#include "game/ui/animation_controller.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/ui_page_grid.h"

COMPONENT(LevelUpManager, Component,
          FIELDS(m_sAnim, m_sCharaName, m_sCharaIcon, m_sAfterLevel, m_sBeforeLevel, m_sStatus, m_sNewSkillRoot,
                 m_sNewSkill, m_goOKButton, m_goSkipButton, m_sCenter, m_sPage),
          METHODS(OnSkip, OnOK, SetCoroutine, Clear))

namespace {

constexpr const char* kTemplate = "UI/UI_CharaTraining/UI_Chara_LevelUP_Root";

}  // namespace

Handle<LevelUpManager> LevelUpManager::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<LevelUpManager>(Resources::LoadTemplate(kTemplate), root, false, false, false);
}

void LevelUpManager::OnWake() {
    // These methods are passed as strings, so the names must agree with those registered in
    // COMPONENT above; the compiler does not notice a renamed method here.
    m_sAnim->SetInEndMethod(Object(), "SetCoroutine");
    m_sAnim->SetOnEndMethod(Object(), "Clear");
    m_sCenter->onCenter = {this, &LevelUpManager::SetCenter};
}

void LevelUpManager::Init(Ref<CharaDetail> charaDetail, int afterLevel) {
    // Centring and the page display start switched off and come on further down only if there is
    // more than one skill page.
    m_sCenter->SetEnabled(false);
    m_sPage->Object()->Parent()->SetActive(false);
    Object()->SetActive(true);
    m_goSkipButton->SetActive(true);
    m_goOKButton->SetActive(false);

    const int df = charaDetail->DF;
    const Ref<CharaStatus>& status = charaDetail->STT;
    const Ref<MasterChara> row = MasterData::Chara->Load(df);
    // The rows with DF 1 and 2 show the player's own user name instead of the name in the master
    // data.
    if (row)
        m_sCharaName->text = row->DF == 1 || row->DF == 2 ? std::string(GameStateManager::Instance()->UserName())
                                                          : std::string(row->NAME);
    UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(df, EFeel::eDEFAULT), m_sCharaIcon, true);
    m_sBeforeLevel->text = std::to_string(status->LV);
    m_sAfterLevel->text = std::to_string(afterLevel);
    if (const Handle<TrainingParam> param = m_sStatus->Get<TrainingParam>(); param && row)
        param->Init(charaDetail, row->GetParam(afterLevel, status->FDM));

    // New skills are those in the list for the new level but not in the one for the old: {3, 5}
    // before and {3, 5, 9} after give one page, for 9. Without a master row both lists are empty
    // and no page is made.
    const List<int> before = row ? row->GetSkillList(status->LV) : List<int>();
    const List<int> after = row ? row->GetSkillList(afterLevel) : List<int>();
    m_sNewSkillRoot->SetActive(false);
    for (const int id : after) {
        if (before.Contains(id)) continue;
        m_sNewSkillRoot->SetActive(true);
        const Ref<ActiveSkill> skill = FindSkill(id);
        const Handle<SceneObject> page = Instantiate(m_sNewSkill, m_sNewSkill->Parent());
        page->SetActive(true);
        // The name is the page's index, taken before the page is added, so the first is "0".
        // SetCenter turns it back into a number and LayOutByName arranges by it, so it must stay a
        // plain index.
        page->SetName(std::to_string(m_sSkillList.Count()));
        m_sSkillList.Add(page);
        if (const Handle<Label> label = page->GetInChildren<Label>(); label && skill) label->text = skill->name;
    }
    if (m_sSkillList.Count() > 1) {
        if (const Handle<WrapContent> wrap = m_sNewSkill->Parent()->Get<WrapContent>()) wrap->LayOutByName();
        m_sPage->Init(m_sSkillList.Count());
        m_sPage->Change(0);
        m_sPage->Object()->Parent()->SetActive(true);
        m_sCenter->SetEnabled(true);
        m_sCenter->CenterOn(m_sSkillList[0], true);
    }

    m_sAnim->PlayInAnimation();
    // The handle is kept so that OnSkip can stop the sound while it is still waiting for its 1.2
    // seconds.
    m_hSound = StartRoutine(LevelUpSound());
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlayVoice(df, before.Count() == after.Count() ? ESystemVoiceID::eLEVELUP : ESystemVoiceID::eSKILLGET);
}

Routine LevelUpManager::LevelUpSound() {
    co_await WaitSeconds{1.2f};
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::menu_046);
}

void LevelUpManager::SetCoroutine() {
    m_hExecute = StartRoutine(Execute());
}

// The pages are looked up afresh after every wait: OK may have taken them away meanwhile.
Routine LevelUpManager::Execute() {
    for (int i = 0; i < m_sSkillList.Count(); ++i) {
        m_sCenter->CenterOn(m_sSkillList[i], i == 0);
        // After a skip the tween is not started again, since OnSkip has already put it at its end.
        if (const Handle<UITweenReset> tween = m_sSkillList[i]->Get<UITweenReset>(); tween && !m_bSkipped)
            tween->ResetTweenForward();
        co_await WaitUntil{[this, i] {
            // A skip leaves the pages finished but their tweens uncounted: the wait passes at once.
            if (!m_sSkillList.HasIndex(i) || m_bSkipped) return true;
            const Handle<UITweenReset> tween = m_sSkillList[i]->Get<UITweenReset>();
            return !tween || tween->IsAnimEnd();
        }};
        // Half a second to read the page after its tween. The loop then tests the count again
        // before it touches the next page.
        co_await WaitSeconds{0.5f};
    }
    m_goSkipButton->SetActive(false);
    m_goOKButton->SetActive(true);
    // OnOK stops this very routine, so the call has to remain its last step.
    if (Game_UI_MA_Manager::IsAutoPick()) OnOK();
}

void LevelUpManager::OnSkip() {
    m_bSkipped = true;
    m_sAnim->StopAnimation();
    // The end method is removed before the animation is set to its end, so that this jump does not
    // start the page routine through SetCoroutine.
    m_sAnim->ClearInEndMethod();
    m_sAnim->SetInAnimEnd();
    StopRoutine(m_hSound);
    // Pages not yet presented are finished as well, so all of them stand complete when OK appears.
    for (const Handle<SceneObject>& page : m_sSkillList)
        if (const Handle<UITweenReset> tween = page->Get<UITweenReset>()) tween->SetFinish(false);
    m_goSkipButton->SetActive(false);
    m_goOKButton->SetActive(true);
}

void LevelUpManager::OnOK() {
    // The page routine may still be waiting on a page; it ends here rather than walk a list that is being emptied.
    StopRoutine(m_hExecute);
    // With fewer than two new skills Init never set the pager up, hence the test before going back
    // to the first page.
    if (m_sPage->PageNum() > 0) m_sPage->Change(0);
    m_sCenter->SetEnabled(false);
    m_sPage->Object()->Parent()->SetActive(false);
    m_sNewSkillRoot->SetActive(false);
    m_goOKButton->SetActive(false);
    // The page objects are destroyed before the list is cleared, as the list holds the handles
    // needed to reach them.
    for (int i = m_sSkillList.Count() - 1; i >= 0; --i) Destroy(m_sSkillList[i]);
    m_sSkillList.Clear();
    m_sAnim->PlayOutAnimation();
}

void LevelUpManager::Clear() {
    Object()->SetActive(false);
    Destroy(Object());
}

void LevelUpManager::SetCenter(Handle<SceneObject> page) {
    if (!page) return;
    // std::stoi throws for a name that does not begin with a number or is out of range. Such an
    // object is not one of the numbered pages, and the pager keeps its position.
    try {
        m_sPage->Change(std::stoi(page->Name()));
    } catch (const std::exception&) {
    }
}
