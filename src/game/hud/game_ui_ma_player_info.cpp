#include "game/hud/game_ui_ma_player_info.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/hud/abnormal_state_icon_list.h"
#include "game/hud/hud_text.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"

COMPONENT(Game_UI_MA_PlayerInfo, Component, FIELDS(m_scrLabelArray, m_scrAbnormalIcon))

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
}

List<int> Game_UI_MA_PlayerInfo::AbnormalStatesOf(const MultiPlay_CharaData& chara) {
    auto states = List<int>::Empty();
    if (!MasterData::AbnormalState) return states;
    const auto order = MasterData::AbnormalState->AbnormalStateList();
    for (const auto& [index, member] : chara.MemberList) {
        if (!member) continue;
        for (const Ref<AbnormalState>& state : order)
            if (state && member->IsState(state->id) && !states.Contains(state->id)) states.Add(state->id);
    }
    return states;
}

void Game_UI_MA_PlayerInfo::SetAbnormalState(const MultiPlay_CharaData& chara) {
    if (m_scrAbnormalIcon) m_scrAbnormalIcon->MakeObject(AbnormalStatesOf(chara));
}
