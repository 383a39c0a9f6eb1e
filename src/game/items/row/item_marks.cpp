/*
 * Fills the small badges of item rows through handles to existing widgets: grade digits in the
 * frame sprites, the wearer's face with its tint, and a skill's icon with level and texts. Each
 * badge has its own Init, which can run again when the row gets another item.
 */
#include "game/items/row/item_marks.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/items/row/item_look.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"

COMPONENT(SkillMark, Component, FIELDS(m_sName, m_sValue, m_sSkillMarkIcon, m_sDetail))

namespace {

using Tints = std::array<Color, 2>;
constexpr Tints kMainTints{Color::FromRgb(0x00ffea), Color::FromRgb(0x4fdbff)};
constexpr Tints kSubTints{Color::FromRgb(0xffae00), Color::FromRgb(0xffaa4f)};
constexpr Tints kVisualTints{Color::FromRgb(0xff70fb), Color::FromRgb(0xf949f4)};

// False without a party, without the wearer in it or without a CD_EQU block; the badge then falls
// back to the main tint.
bool IsWornForLooks(const InventoryInfo& inv) {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const Ref<PartyMember> wearer = party ? party->GetMember(inv.EC) : nullptr;
    return wearer && wearer->CD_EQU && wearer->CD_EQU->IsEquiped(inv.ID);
}

}  // namespace

void ItemQualityFrame::Init(EQuality rank) const {
    // With 3 stars a sprite name that ends in 05 comes to end in 03. Names need at least two
    // characters.
    const std::string digits = fmt::format("{:02}", GameUtil::GetQualityStarNum(rank));
    for (const Handle<Sprite> frame : asFrame)
        frame->sprite.replace(frame->sprite.size() - digits.size(), digits.size(), digits);
}

void ItemEquipMark::Init(const Ref<InventoryInfo>& inv, bool tellVisual) const {
    goEquipMarkRoot->SetActive(inv->EC > 0);
    if (inv->EC <= 0) return;
    ItemLook::ShowFace(inv->EC, txEquipFaceIcon);
    // A SUB above 0 wins over looks, and the party is searched only when tellVisual asks for it.
    const Tints& tints = inv->SUB() > 0 ? kSubTints : tellVisual && IsWornForLooks(*inv) ? kVisualTints : kMainTints;
    asEquipKindColor[0]->color = tints[0];
    asEquipKindColor[1]->color = tints[1];
}

void SkillMark::Init(const Ref<ActiveSkill>& skill) {
    Object()->SetActive(static_cast<bool>(skill));
    // Set before the early return, so that null clears a former skill's description.
    if (m_sDetail) m_sDetail->text = skill ? skill->detail : "";
    if (!skill) return;
    m_sValue->text = std::to_string(skill->skillLV);
    m_sSkillMarkIcon->sprite = fmt::format("icon_specialskills_{:02}", skill->markID);
    if (m_sName) m_sName->text = skill->name;
}
