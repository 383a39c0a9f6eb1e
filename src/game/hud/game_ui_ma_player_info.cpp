/*
 * Fills the plate with a name and a row of ailment icons, and sizes its box to them. SetPlayer and
 * SetAbnormalState can come in either order, since each measures name and icons afresh once its
 * own part has changed. A label, icon list or box widget that is not set is passed over.
 */
#include "game/hud/game_ui_ma_player_info.h"

#include <algorithm>

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/hud/abnormal_state_icon_list.h"
#include "game/hud/hud_text.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"

COMPONENT(Game_UI_MA_PlayerInfo, Component, FIELDS(m_scrLabelArray, m_scrAbnormalIcon))

namespace {

// The plate's rows: the name, and the ailments' icons above it.
constexpr float kRowHeight = 24;
constexpr float kStateWidth = 22;
// Room on either side of the name as written, for its outline.
constexpr float kNameMargin = 4;

}  // namespace

bool Game_UI_MA_PlayerInfo::IsExistLabel(eLabel kind) const {
    const int index = static_cast<int>(kind);
    return index >= 0 && m_scrLabelArray.HasIndex(index) && m_scrLabelArray[index];
}

void Game_UI_MA_PlayerInfo::SetLabelText(eLabel kind, std::string_view text) {
    if (IsExistLabel(kind)) m_scrLabelArray[static_cast<int>(kind)]->text = std::string(text);
}

void Game_UI_MA_PlayerInfo::SetLabelColor(eLabel kind, Color color) {
    if (IsExistLabel(kind)) m_scrLabelArray[static_cast<int>(kind)]->color = color;
}

void Game_UI_MA_PlayerInfo::SetPlayer(std::string_view name, Color color) {
    SetLabelText(eLabel::Name, HudText::Cap(name, kNameLength));
    SetLabelColor(eLabel::Name, color);
    FitToWhatItShows();
}

// The wider of the two rows sets the width, and the height doubles as soon as one icon is active.
// A name 50 wide takes 58 with its margins; three icons take 66, so the box becomes 66 by 48, and
// without icons 58 by 24.
void Game_UI_MA_PlayerInfo::FitToWhatItShows() {
    const Handle<Widget> box = Object()->Get<Widget>();
    if (!box) return;
    float width = 0;
    if (IsExistLabel(eLabel::Name))
        width = m_scrLabelArray[static_cast<int>(eLabel::Name)]->TextSize().x + 2 * kNameMargin;
    int states = 0;
    if (m_scrAbnormalIcon)
        for (const Handle<SceneObject>& icon : m_scrAbnormalIcon->Object()->Children())
            if (icon->IsActive()) ++states;
    width = std::max(width, states * kStateWidth);
    box->size = Vec2(width, states > 0 ? 2 * kRowHeight : kRowHeight);
}

List<int> Game_UI_MA_PlayerInfo::AbnormalStatesOf(const MultiPlay_CharaData& chara) {
    auto states = List<int>::Empty();
    if (!MasterData::AbnormalState) return states;
    const auto order = MasterData::AbnormalState->AbnormalStateList();
    // Members go first and the master list's order second: with a master order of 2, 3, 5, a
    // member with 3 and 5 followed by one with 2 and 5 gives 3, 5, 2.
    for (const auto& [index, member] : chara.MemberList) {
        if (!member) continue;
        for (const Ref<AbnormalState>& state : order)
            if (state && member->IsState(state->id) && !states.Contains(state->id)) states.Add(state->id);
    }
    return states;
}

void Game_UI_MA_PlayerInfo::SetAbnormalState(const MultiPlay_CharaData& chara) {
    // The icons are made before the fit, which counts the active ones.
    if (m_scrAbnormalIcon) m_scrAbnormalIcon->MakeObject(AbnormalStatesOf(chara));
    FitToWhatItShows();
}
