/*
 * Shows a synthesis before, during and after it runs. The preview lists the product's skills and
 * passes its possible traits to a part that shows one directly or opens a list of candidates.
 * While the synthesis runs, effects play at an anchor for each ingredient, from copies kept for
 * the next run. The result and level-up windows close in two stages: the way out plays first, and
 * its end hides the window and calls back the opener.
 */
#include "game/alchemy/alter_result_manager.h"

#include "engine/base/format.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_look.h"
#include "game/items/row/item_marks.h"
#include "game/net/schema/party.h"
#include "game/party/limit_break_mark.h"
#include "game/platform/fox_event_sender.h"
#include "game/tutorial/tutorial_button.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(AlterExecuteResultSkillItem, Component, FIELDS(m_sName))
COMPONENT(AlterCandidateSkillItem, SkillMark, FIELDS(m_sRate, m_goRankUp, m_goFIX))
COMPONENT(AlterCandidateSkillList, UIListView, FIELDS(m_sAnim), METHODS(OnClose))
COMPONENT(AlterExecuteResultExtraSkill, Component,
          FIELDS(m_sFixSkill, m_goMultiBar, m_goNonText, m_goMultiButton, m_sCandidateSkill, m_goRankUp, m_skillMark),
          METHODS(OnCandidateSkillList))
COMPONENT(AlterExecuteResultInfo, UIListView, FIELDS(m_sName, m_goNoneText, m_sExtraSkill, m_sLimitBreak))
COMPONENT(AlterExecuteResultIcon, Component, FIELDS(m_sQuarity, m_sIcon, m_goGreatSuccessEffect, m_sAnim))
COMPONENT(AlterExecuteEffect, Component, FIELDS(m_goIngredientPrefab, m_atrIngredient, m_asResult, m_goSuccessEffect))
COMPONENT(AlterResultText, Component, FIELDS(m_goEquip, m_goItem))
COMPONENT(AlterResultManager, Component,
          FIELDS(m_sAnim, m_trDetailRoot, m_asLimitBreak, m_asText, m_goEquipBlackFilter, m_goItemBlackFilter,
                 m_sGetPoint, m_sTotalPoint, m_sOKButton),
          METHODS(OnClose, OnCloseEnd))
COMPONENT(AlterLvUpWindow, Component, FIELDS(m_beforeLv, m_curLv, m_sAnim), METHODS(OnDismiss))

// --- The preview

void AlterExecuteResultSkillItem::Init(const Ref<ActiveSkill>& skill) {
    // A skill that was not found shows as question marks.
    m_sName->text = skill ? std::string(skill->name) : "？？？？";
}

// The number of possible traits picks the layout. With none, only the text for "none" shows; with
// one, its name and mark show beside the button; with three, the button and the bar show, and the
// names are left to the candidate list.
void AlterExecuteResultExtraSkill::Init(Ref<AlchemyConfirm::Item> detail) {
    m_sDetail = std::move(detail);
    m_goNonText->SetActive(false);
    const int count = m_sDetail ? m_sDetail->TRC.Count() : 0;
    m_goNonText->SetActive(count == 0);
    m_goMultiButton->SetActive(count > 0);
    m_goMultiBar->SetActive(count > 1);
    m_sFixSkill->Object()->SetActive(count == 1);
    // The count is tested first, which keeps TRC[0] from being read when the list is empty or
    // there is no detail.
    m_goRankUp->SetActive(count == 1 && m_sDetail->TRC[0]->EV > 0);
    m_skillMark->Object()->SetActive(count == 1);
    if (count != 1) return;
    const Ref<ActiveSkill> skill = FindSkill(m_sDetail->TRC[0]->DF);
    m_sFixSkill->Init(skill);
    m_skillMark->Init(skill);
}

void AlterExecuteResultExtraSkill::OnCandidateSkillList() {
    if (m_sDetail) m_sCandidateSkill->Init(m_sDetail->TRC);
}

// --- The candidates

// The chance is the server's decimal fraction: "0.25" shows 25%.
void AlterCandidateSkillItem::Init(const Ref<AlchemyConfirm::CandidateSkill>& skill, int denominator) {
    SkillMark::Init(FindSkill(skill->DF));
    Object()->SetActive(true);
    // Text that is not a number counts as a chance of 0.
    const float chance = Parse::Float(skill->LWP).value_or(0) * 100.0f;
    m_sRate->text = Format::Number(chance) + "%";
    m_goRankUp->SetActive(skill->EV > 0);
    // `denominator` is the number of candidates in the list, tested before the division. With two
    // candidates, an LW of 2 gives 1.0 and shows the mark, while 1 gives 0.5 and does not.
    m_goFIX->SetActive(denominator > 0 && static_cast<double>(skill->LW) / denominator >= 1.0);
}

void AlterCandidateSkillList::Init(const List<Ref<AlchemyConfirm::CandidateSkill>>& candidates) {
    Object()->SetActive(true);
    // The rows are built afresh on each opening, so none stay from another product's candidates.
    Clear();
    for (const auto& candidate : candidates) GetObject()->Init(candidate, candidates.Count());
    if (m_sScroll) m_sScroll->ResetPosition();
    Reposition();
    Bringin();
}

void AlterCandidateSkillList::Bringin() {
    Object()->SetActive(true);
    // Drops the handler that OnClose sets on this same tween. If the list is opened again during
    // its way out, that handler would otherwise hide it when the opening motion ends.
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
    Util::SetEnableButton(Object(), true);
    SystemSound::Play(SystemSound::kOpen);
}

void AlterCandidateSkillList::OnClose() {
    // The buttons stay off during the way out, and Bringin turns them on again at the next
    // opening.
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnFinish({this, &AlterCandidateSkillList::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}

void AlterCandidateSkillList::OnCloseEnd() {
    m_sAnim->ResetOnFinish();
    Object()->SetActive(false);
}

// The quality decides which of the product's skills are listed. Rows are counted after the loop,
// so the text for "none" appears just when the loop made no row.
void AlterExecuteResultInfo::ShowSkills(const MasterItem& master, int quality) {
    Clear();
    for (const Ref<ActiveSkill>& skill : master.GetSkillList(quality)) GetObject()->Init(skill);
    m_goNoneText->SetActive(UseCount() == 0);
    Reposition();
}

// For a product without a forecast from the server: its skills at quality 0, no quality mark and
// no trait.
void AlterExecuteResultInfo::InitNone(const MasterItem& master) {
    m_sName->text = master.NAME;
    m_sLimitBreak->Init(EQuality::eNONE);
    ShowSkills(master, 0);
    m_sExtraSkill->Init(nullptr);
}

void AlterExecuteResultInfo::Init(const Ref<AlchemyConfirm::Item>& data) {
    // Without data the skills and the trait go, while the name and the quality mark keep what they
    // last showed.
    if (!data) {
        Clear();
        m_sExtraSkill->Init(nullptr);
        return;
    }
    const Ref<MasterItem> product = ItemLook::Master(data->DF);
    m_sName->text = product->NAME;
    m_sLimitBreak->Init(GameUtil::GetQualityRank(data->QTY));
    ShowSkills(*product, data->QTY);
    m_sExtraSkill->Init(data);
}

// Refreshes the trait alone and leaves the name, the quality mark and the skill rows as they are.
void AlterExecuteResultInfo::ShowTrait(const Ref<AlchemyConfirm::Item>& data) {
    m_sExtraSkill->Init(data);
}

// --- While it runs

void AlterExecuteResultIcon::Init(int icon, bool greatSuccess) {
    m_sQuarity->text = "";
    m_goGreatSuccessEffect->SetActive(greatSuccess);
    m_sIcon->sprite = UIDefine::GetCategoryIconName(icon);
    m_sAnim->ResetTweenForward();
}

void AlterExecuteEffect::Init() {
    Object()->SetActive(false);
}

namespace {

// On the layer of the interface, which a new copy does not take by itself.
void Show(const Handle<ParticleSystem>& particle, int layer) {
    particle->Object()->SetLayerRecursively(layer);
    particle->Object()->SetActive(true);
    // The direct children are switched on one by one, since activating the parent does not change
    // a child's own flag.
    for (const Handle<SceneObject>& child : particle->Object()->Children()) child->SetActive(true);
    particle->Play();
}

}  // namespace

// The last anchor is the ether's, the one before it the extra item's.
void AlterExecuteEffect::Action(int ingredientNum, bool extra, bool greatSuccess) {
    m_goSuccessEffect->SetActive(greatSuccess);
    // Hides what an earlier run left, because a run with fewer ingredients would otherwise show
    // the extra effects too.
    for (const Handle<ParticleSystem>& particle : m_vIngredientEffects) particle->Object()->SetActive(false);
    for (int i = 0; i < m_asResult.Count(); ++i) {
        // Entry 1 belongs to a great success and entry 0 to an ordinary one; further entries stay
        // hidden.
        m_asResult[i]->Object()->SetActive(i == (greatSuccess ? 1 : 0));
        m_asResult[i]->Play();
    }
    // The last two anchors are held back. With seven anchors and six ingredients, the loop fills 0
    // to 4, and 5 and 6 remain for the extra item and the ether.
    for (int index = 0; index < ingredientNum && index < m_atrIngredient.Count() - 2; ++index) {
        // Copies are made as they are first needed. Because the loop climbs from 0, a new copy
        // lands in the list at the index of its anchor.
        if (!m_vIngredientEffects.HasIndex(index))
            m_vIngredientEffects.Add(
                ::Instantiate(m_goIngredientPrefab, m_atrIngredient[index])->Get<ParticleSystem>());
        const Handle<ParticleSystem> particle = m_vIngredientEffects[index];
        particle->Object()->SetParent(m_atrIngredient[index]);
        particle->Object()->SetLocalEuler({0, 0, 0});
        Show(particle, Object()->Layer());
    }
    m_sMana = PlayEffect(m_sMana, m_atrIngredient.Count() - 1);
    if (extra) m_sFree = PlayEffect(m_sFree, m_atrIngredient.Count() - 2);
    Object()->SetActive(true);
}

void AlterExecuteEffect::HideGreatSuccess() {
    if (m_goSuccessEffect) m_goSuccessEffect->SetActive(false);
}

// Makes the copy on the first call only. The caller must store what is returned, or the next run
// would make another one.
Handle<ParticleSystem> AlterExecuteEffect::PlayEffect(Handle<ParticleSystem> particle, int index) {
    if (!particle) particle = ::Instantiate(m_goIngredientPrefab, m_atrIngredient[index])->Get<ParticleSystem>();
    Show(particle, Object()->Layer());
    return particle;
}

// --- The result

void AlterResultText::Init(bool isEquip) {
    m_goEquip->SetActive(isEquip);
    m_goItem->SetActive(!isEquip);
}

void AlterResultManager::Init(Ref<InventoryInfo> inv, int, int64_t totalPoint, Callback<> onClose) {
    const Ref<MasterItem> product = ItemLook::Master(inv->DF);
    const bool equipment = GameUtil::IsEquip(product->CATEG);
    Object()->SetActive(true);
    m_sOnClose = std::move(onClose);

    if (!m_sDetailWindow) m_sDetailWindow = ItemDetailWindow::Create(m_trDetailRoot);
    m_sDetailWindow->InitAlterResult(inv);

    const EQuality rank = GameUtil::GetQualityRank(inv->QTY);
    const int stars = GameUtil::GetQualityStarNum(rank);
    // Each star is switched through its parent: three stars light indexes 0 to 2. The sprite ends
    // in 02 for the highest rank and in 01 for the others.
    for (int i = 0; i < m_asLimitBreak.Count(); ++i) {
        m_asLimitBreak[i]->Object()->Parent()->SetActive(i < stars);
        m_asLimitBreak[i]->sprite = fmt::format("Limit_Break_Mark_{:02}", rank == EQuality::eMAX ? 2 : 1);
    }
    // The row closes up round the stars that are shown, before the window is drawn.
    if (!m_asLimitBreak.empty())
        if (const Handle<ChildLayout> row = m_asLimitBreak[0]->Object()->Parent()->Parent()->Get<ChildLayout>())
            row->LayOut();
    for (int j = 0; j < m_asText.Count(); ++j) {
        // Texts are ordered by rank starting from 1, so rank 2 shows entry 1.
        m_asText[j]->Object()->SetActive(static_cast<int>(rank) == j + 1);
        m_asText[j]->Init(equipment);
    }
    const Handle<SceneObject> points = m_sGetPoint->Object()->Parent();
    // With a total of 0 the whole block is hidden and its labels are not filled.
    points->SetActive(totalPoint > 0);
    if (totalPoint > 0) {
        m_sGetPoint->text = Format::Number(product->ALT->EXP, "N0");
        m_sTotalPoint->text = Format::Number(totalPoint, "N0");
    }
    m_goEquipBlackFilter->SetActive(equipment);
    m_goItemBlackFilter->SetActive(!equipment);
    // The window is used again for later results, so the component is added only if it is not
    // there yet.
    if (!m_sOKButton->Get<TutorialButton>()) m_sOKButton->Add<TutorialButton>();
    m_sAnim->ClearOutEndMethod();
    m_sAnim->PlayInAnimation();
    m_bClose = false;
}

// A tap while it comes in shows it whole at once.
void AlterResultManager::OnUpdate() {
    // Taps are ignored once the window is closing or has come in. The next test also leaves them
    // alone when the OK button is showing and the motion is over.
    if (m_bClose || !Util::IsTapScreen() || m_sAnim->IsInAnimationEnd()) return;
    if (m_sOKButton->IsActiveInHierarchy() && m_sAnim->IsAnimationEnd()) return;
    m_sAnim->SetInAnimEnd();
}

void AlterResultManager::OnClose() {
    if (m_bClose) return;
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
    // Stops a second press from starting the way out again; Init clears it for the next result.
    m_bClose = true;
}

void AlterResultManager::OnCloseEnd() {
    m_sAnim->ClearOutEndMethod();
    if (m_sDetailWindow) m_sDetailWindow->OnExit();
    // Taken out and cleared before it runs, and the window is hidden first. A callback that opens
    // this window again therefore keeps its new callback and stays visible.
    const Callback<> onClose = std::move(m_sOnClose);
    m_sOnClose = nullptr;
    Object()->SetActive(false);
    if (onClose) onClose();
}

bool AlterResultManager::IsAnim() {
    return !m_sAnim->IsAnimationEnd();
}

// --- The level-up

void AlterLvUpWindow::Init(int beforLv, int curLv, Callback<> onClose) {
    Object()->SetActive(true);
    m_beforeLv->text = std::to_string(beforLv);
    m_curLv->text = std::to_string(curLv);
    m_sOnClose = std::move(onClose);
    Sound_Manager::GetInst()->PlaySound(eSoundID::battle_030);
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    // Without a party the voice is asked for with ID 0.
    Sound_Manager::GetInst()->PlayWhoVoice(party ? party->GetLeaderID() : 0, ESystemVoiceID::eLEVELUP);
    // An event is sent for each threshold passed by this rise. Going from 4 to 10 sends those for
    // 5 and 10; going from 5 to 9 sends none, as 5 was already reached.
    for (const auto& [threshold, kind] :
         {std::pair{5, EFoxEventKind::eALTERLV5}, {10, EFoxEventKind::eALTERLV10}, {30, EFoxEventKind::eALTERLV30}})
        if (beforLv < threshold && curLv >= threshold) FoxEventSender::SendEvent(kind);
    // Clears a handler left by an earlier OnDismiss, so that the end of the opening motion does
    // not run OnClose.
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
}

void AlterLvUpWindow::OnDismiss() {
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnFinish({this, &AlterLvUpWindow::OnClose});
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}

void AlterLvUpWindow::OnClose() {
    // Undoes what OnDismiss switched off; Init does not, so without this the window would open
    // next time with dead buttons.
    Util::SetEnableButton(Object(), true);
    m_sAnim->ResetOnFinish();
    // As in the result window, the callback is released and the window hidden before the call, so
    // the opener may show another level-up from it.
    const Callback<> onClose = std::move(m_sOnClose);
    m_sOnClose = nullptr;
    Object()->SetActive(false);
    if (onClose) onClose();
}
