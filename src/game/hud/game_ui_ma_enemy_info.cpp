/*
 * Fills the plate from the values passed in and keeps no record of the enemy. SetEnemy writes the
 * texts before it requests the layout, which has to measure the new ones. Widgets left unbound are
 * skipped.
 */
#include "game/hud/game_ui_ma_enemy_info.h"

#include <fmt/format.h>

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/battle/presentation/battle_chara_info.h"

COMPONENT(Game_UI_MA_EnemyInfo, Component, FIELDS(m_scrLabelArray, m_sBossMark, m_sWeak))

bool Game_UI_MA_EnemyInfo::IsExistLabel(eLabel kind) const {
    const int index = static_cast<int>(kind);
    // With two labels bound, Lv (0) and Name (1) pass while EnumMax (2) fails; an empty slot fails
    // too.
    return index >= 0 && m_scrLabelArray.HasIndex(index) && m_scrLabelArray[index];
}

void Game_UI_MA_EnemyInfo::SetLabelText(eLabel kind, std::string_view text) {
    if (IsExistLabel(kind)) m_scrLabelArray[static_cast<int>(kind)]->text = std::string(text);
}

void Game_UI_MA_EnemyInfo::SetEnemy(std::string_view strName, int iLevel, bool boss, EElement weak) {
    if (m_sWeak) m_sWeak->Init(weak);
    SetLabelText(eLabel::Name, strName);
    // Level 12 reads "Lv12".
    SetLabelText(eLabel::Lv, fmt::format("{}{}", c_strLavelHead, iLevel));
    if (m_sBossMark) m_sBossMark->Object()->SetActive(boss);
    // The row is as wide as its texts, and its middle stays over the enemy.
    if (IsExistLabel(eLabel::Name))
        if (const Handle<SceneObject> row = m_scrLabelArray[static_cast<int>(eLabel::Name)]->Object()->Parent())
            if (const Handle<ChildLayout> layout = row->Get<ChildLayout>()) layout->RequestLayOut();
}

// SetEnemy leaves the tint alone, so a plate given another enemy keeps its colour until this is
// called again.
void Game_UI_MA_EnemyInfo::ChangeColor(Color color) {
    for (const Handle<Label>& label : m_scrLabelArray)
        if (label) label->color = color;
}
