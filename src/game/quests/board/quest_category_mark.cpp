/*
 * Sets up a quest's mark from its category, group and character. The group decides the icon, the
 * base colour and whether the mark shows at all, while the category switches the extra and special
 * parts. A mark can be set again for another quest.
 */
#include "game/quests/board/quest_category_mark.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/util/ui_define.h"
#include "game/quests/quest_kinds.h"

COMPONENT(QuestCategoryMark, Component, FIELDS(m_scrMark, m_scrMarkBase, m_scrCharaIcon, m_goExtra, m_goSpecial))

Color QuestCategoryMark::GroupColor(EQuestGroup eGroup) {
    switch (eGroup) {
        case EQuestGroup::Main: return Color::FromRgb(0xe81515);
        case EQuestGroup::Chara: return Color::FromRgb(0x4b92cc);
        case EQuestGroup::Side: return Color::FromRgb(0x26a948);
        case EQuestGroup::Event: return Color::FromRgb(0xfb4f65);
        default: return Color::White();
    }
}

void QuestCategoryMark::SetCategory(EQuestCategory eCategory, EQuestGroup eGroup, int charaID) {
    // A normal quest carries no mark at all.
    if (eGroup == EQuestGroup::Normal) {
        Object()->SetActive(false);
        return;
    }
    // Undoes the hiding that an earlier normal quest may have left on the same object.
    Object()->SetActive(true);
    if (m_scrMark) m_scrMark->sprite = UIDefine::QuestCategoryName(eGroup);
    if (m_scrMarkBase) m_scrMarkBase->color = GroupColor(eGroup);
    // The face needs both the character group and a positive ID; otherwise the icon is hidden and
    // no picture is requested.
    const bool face = eGroup == EQuestGroup::Chara && charaID > 0;
    if (m_scrCharaIcon) {
        m_scrCharaIcon->Object()->SetActive(face);
        if (face) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(charaID, true), m_scrCharaIcon, true);
    }
    if (m_goExtra)
        m_goExtra->SetActive(eCategory == EQuestCategory::Sub_Extra || eCategory == EQuestCategory::Event_Extra);
    if (m_goSpecial) m_goSpecial->SetActive(eCategory == EQuestCategory::Event_Special);
}
