/*
 * Builds the window for one active skill and takes it away again. CreateDialog looks the skill up,
 * instantiates the prefab and hands the record to Init, which fills in name, text and icon and
 * then adds the property rows through AddLine. The free functions turn the record's values into
 * the Japanese text of those rows. OnAnimationEnd starts the closing and OnCloseEnd removes the
 * object.
 */
#include "game/party/dialog_active_skill.h"

#include "engine/base/format.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/net/schema/stats.h"

COMPONENT(DialogActiveSkill, UIWindowBase,
          FIELDS(m_sSkillName, m_sSkillIcon, m_sContext, m_sSkillStatus, m_sSkillStatusRoot), METHODS(OnAnimationEnd))

namespace {

bool IsPhysical(const ActiveSkill& skill) {
    return skill.attribute == EBattleAttribute::eSLASH_DAMAGED || skill.attribute == EBattleAttribute::eBLOW_DAMAGED;
}

bool IsMagic(const ActiveSkill& skill) {
    return skill.attribute == EBattleAttribute::eMAGIC_DAMAGED;
}

// The side is a prefix for the whole-group and single scopes: team 1 with eALL gives 敵全体. eUSER
// ignores the team, and a team other than 0 or 1 gives no prefix.
std::string RangeText(const ActiveSkill& skill) {
    const std::string side = skill.targetTeam == 0 ? "味方" : skill.targetTeam == 1 ? "敵" : "";
    switch (skill.targetScope) {
        case EBattleTargetAreaDefine::eUSER: return "自身";
        case EBattleTargetAreaDefine::eALL: return side + "全体";
        case EBattleTargetAreaDefine::eONE: return side + "単体";
        default: return "";
    }
}

std::string ElementText(const ActiveSkill& skill) {
    // Zero means no element and is caught before the cast to EElement.
    return skill.element == 0 ? "無" : UIDefine::GetElementName(static_cast<EElement>(skill.element));
}

std::string AddedStatesText(const ActiveSkill& skill) {
    std::string text;
    for (const Ref<ActiveSkill::SkillState>& added : skill.state) {
        // A state not found in the master data loses its name but keeps its rate. The rate is a
        // fraction: 0.5 is shown as 50%.
        const Ref<AbnormalState> state = MasterData::AbnormalState->Find(added->id);
        text += Format::Composite("{0}付与確率{1}%", state ? state->name : Text(), added->rate * 100);
    }
    return text;
}

}  // namespace

Handle<DialogActiveSkill> DialogActiveSkill::CreateDialog(int df) {
    const Ref<ActiveSkill> master = FindSkill(df);
    if (!master) return nullptr;
    const auto dialog = Resources::Instantiate<DialogActiveSkill>("UI/Dialog/Dialog_SkillDetails");
    dialog->Init(master);
    return dialog;
}

void DialogActiveSkill::Init(const Ref<ActiveSkill>& master) {
    m_sContext->Object()->SetActive(true);
    m_sSkillName->text = master->name;
    m_sContext->text = master->detail;
    m_sSkillIcon->texture = Resources::Load<Texture>(UIDefine::GetActiveSkillIconPath(master->iconPath));

    // The numbers become the row names and are fixed by kind, so a row left out leaves a gap: a
    // support skill without a damage effect gets 1, 2 and 5.
    AddLine(1, "攻撃タイプ", IsPhysical(*master) ? "物理" : IsMagic(*master) ? "魔法" : "補助");
    AddLine(2, "範囲", RangeText(*master));
    if (IsPhysical(*master) || IsMagic(*master)) AddLine(3, "属性", ElementText(*master));
    if (master->effect == EBattleEffectKind::eDAMAGE && !master->state.empty())
        AddLine(4, "追加効果", AddedStatesText(*master));
    AddLine(5, "SP自然回復量", Format::Number(master->spAdd));
    // The template row is hidden after the last copy has been taken from it and before the grid is
    // laid out.
    m_sSkillStatus->SetActive(false);
    m_sSkillStatusRoot->LayOut();

    Bringin();
    // Cleared after Bringin, so an animation end reported before this point does not close the
    // dialog.
    m_bBringin = false;
}

void DialogActiveSkill::AddLine(int number, std::string heading, std::string value) {
    const Handle<SceneObject> line = Util::InstantiateInChildren(m_sSkillStatus, m_sSkillStatusRoot->Object());
    line->SetName(Format::Number(number));
    line->FindChild("Skill_Title_Lab")->Get<Label>()->text = std::move(heading);
    line->FindChild("Skill_Status_Lab")->Get<Label>()->text = std::move(value);
}

void DialogActiveSkill::OnAnimationEnd() {
    if (!m_bBringin) OnClose();
}

void DialogActiveSkill::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    if (m_bDestroy) Destroy(Object());
}
