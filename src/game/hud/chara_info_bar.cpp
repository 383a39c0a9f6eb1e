/*
 * Draws one player's record onto a bar. UpdateData is the way in: crown and join button are
 * refreshed on every call with a record, the rest only when the record has changed or the call is
 * forced. Sprites, labels and buttons are found by using the enums as list indexes, and a missing
 * slot is skipped. m_bModeChange tells whether the bar swaps its two views, and ChangeMode obeys
 * it unless forced.
 */
#include "game/hud/chara_info_bar.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/core/util/ui_define.h"
#include "game/hud/chara_info_bar_manager.h"
#include "game/hud/hud_text.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(CharaInfoBarSubHP, Component, FIELDS(m_scrHpSlider))
COMPONENT(CharaInfoBarSubHPList, UIListView)
COMPONENT(CharaInfoBar, Component,
          FIELDS(m_scrSpriteAry, m_scrLabelAry, m_scrButtonAry, m_scrHpSlider, m_scrHpBarList, m_goDispAry),
          METHODS(OnAlter, OnDetail))

namespace {

// Members beyond the leader show only once the party has been introduced.
bool IsPartyShown() {
    return TutorialManager::Instance()->GetFlag(eTutorial::Main04_Battle011);
}

}  // namespace

void CharaInfoBarSubHP::SetValue(float value) {
    // Notify::No keeps the slider's change handlers quiet, as this only displays a value.
    if (m_scrHpSlider) m_scrHpSlider->SetValue(value, Notify::No);
}

void CharaInfoBarSubHPList::UpdateObject(const Ref<MultiPlay_CharaData>& chara) {
    Clear();
    if (!chara) return;
    // The leader is left out because CharaInfoBar shows that HP on its own slider.
    for (const auto& [index, member] : chara->MemberList) {
        if (!member || member->CharaID() == chara->LeaderDF() || !IsPartyShown()) continue;
        GetObject()->SetValue(member->HPRate());
    }
    Reposition();
}

int CharaInfoBar::PlayerID() const {
    // 0 stands for no player; the manager makes bars only for ids from 1 up.
    return m_clsChara ? m_clsChara->ID() : 0;
}

bool CharaInfoBar::IsActive() const {
    return m_clsChara && m_clsChara->IsActive();
}

void CharaInfoBar::OnWake() {
    for (int i = 0; i < m_scrButtonAry.Count(); ++i) {
        if (!m_scrButtonAry[i]) continue;
        // Handlers set up beforehand are dropped, so a tap runs only the one added for the
        // button's index.
        m_scrButtonAry[i]->onClick.Clear();
        if (i == static_cast<int>(eButton::Alter)) m_scrButtonAry[i]->onClick.Add({this, &CharaInfoBar::OnAlter});
        if (i == static_cast<int>(eButton::Detail)) m_scrButtonAry[i]->onClick.Add({this, &CharaInfoBar::OnDetail});
    }
    // Forced, because m_bModeChange is still false and ChangeMode would do nothing.
    ChangeMode(0, true);
}

void CharaInfoBar::UpdateData(const Ref<MultiPlay_CharaData>& chara, bool bForce, int display) {
    if (!chara) return;
    // The master changes without a word in any player's record, as when the old one fell silent: the crown
    // follows the room, not the record.
    SetSpriteActive(eSprite::HostIcon, chara->ID() == RoomClient::MasterActorNumber());
    // A co-op synthesis is a record of its own, and starting or ending one changes nothing in its host's record.
    m_clsChara = chara;
    SetButtonActive(eButton::Alter, chara->IsAlchemy());
    // Everything below is skipped for an unchanged record. The manager forces it until its first
    // UpdateList is through.
    if (!chara->IsUpdateSyncData() && !chara->IsUpdateInfoUI && !bForce) return;
    SetSpriteColor(eSprite::CharaMark, chara->MarkColor());
    // A party of three gives 2, so the base is 103 high and the dungeon view moves by (70 - 103) /
    // 2 = -16.5. An empty list gives -1, which is raised to 0 and height 70; the upper limit keeps
    // the index inside the four heights.
    const int shown = IsPartyShown() ? std::clamp(chara->MemberList.Count() - 1, 0, 3) : 0;
    const int height = sr_iBaseHeightAry[static_cast<size_t>(shown)];
    SetSpriteHeight(eSprite::Base, height);
    // The dungeon's name and floor stand in the middle of the plate, which keeps the height of the party's bars.
    if (m_goDispAry.HasIndex(1) && m_goDispAry[1])
        m_goDispAry[1]->SetLocalPosition(Vec3(0, static_cast<float>(sr_iBaseHeightAry[0] - height) / 2, 0));
    // Null outside a dungeon, without the table or without a row; SetLabel then empties both
    // dungeon labels.
    const Ref<DungeonInfo> dungeon =
        chara->IsDungeon() && MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(chara->DungeonID()) : nullptr;
    SetLabel(*chara, dungeon);
    if (const Ref<MultiPlay_CharaMemberData> leader = chara->GetLeaderCharaMemberData(); leader && m_scrHpSlider)
        m_scrHpSlider->SetValue(leader->HPRate(), Notify::No);
    if (m_scrHpBarList) m_scrHpBarList->UpdateObject(chara);
    // Set before ChangeMode, which reads it. With no dungeon to show, view 0 is forced, as a bar
    // that has just left a dungeon might otherwise stay on view 1.
    m_bModeChange = dungeon && !dungeon->IsParts();
    if (m_bModeChange)
        ChangeMode(display, false);
    else
        ChangeMode(0, true);
    chara->IsUpdateInfoUI = false;
}

void CharaInfoBar::SetLabel(const MultiPlay_CharaData& chara, const Ref<DungeonInfo>& dungeon) {
    SetLabelText(eLabel::Level, fmt::format("Lv{}", chara.Level()));
    SetLabelText(eLabel::Name, HudText::Cap(std::string(chara.DispName()), kNameLength));
    if (dungeon && !dungeon->IsParts()) {
        const Ref<FieldName> name = dungeon->GetFieldName();
        // The line break is there at any difficulty, so the name keeps to the second line:
        // difficulty 2 puts 高難度 above it, difficulty 1 an empty line.
        const std::string prefix = chara.DungeonDifficulty() > 1 ? "高難度" : "";
        SetLabelText(eLabel::DgnName, prefix + "\n" + (name ? std::string(name->strAreaName) : std::string()));
        SetLabelText(eLabel::DgnFloor, UIDefine::GetFloorName(chara.FloorID()));
    } else {
        SetLabelText(eLabel::DgnName, "");
        SetLabelText(eLabel::DgnFloor, "");
    }
}

// The manager's timer calls this unforced, so bars without a dungeon stay on view 0.
void CharaInfoBar::ChangeMode(int display, bool bForce) {
    if (!m_bModeChange && !bForce) return;
    for (int i = 0; i < m_goDispAry.Count(); ++i)
        if (m_goDispAry[i]) m_goDispAry[i]->SetActive(i == display);
}

void CharaInfoBar::SetLabelText(eLabel kind, std::string_view text) {
    const int index = static_cast<int>(kind);
    if (m_scrLabelAry.HasIndex(index) && m_scrLabelAry[index]) m_scrLabelAry[index]->text = std::string(text);
}

Handle<Sprite> CharaInfoBar::GetSprite(eSprite kind) const {
    const int index = static_cast<int>(kind);
    return m_scrSpriteAry.HasIndex(index) ? m_scrSpriteAry[index] : nullptr;
}

void CharaInfoBar::SetSpriteName(eSprite kind, std::string_view name) {
    if (const Handle<Sprite> sprite = GetSprite(kind)) sprite->sprite = std::string(name);
}

void CharaInfoBar::SetSpriteActive(eSprite kind, bool active) {
    if (const Handle<Sprite> sprite = GetSprite(kind)) sprite->Object()->SetActive(active);
}

void CharaInfoBar::SetSpriteColor(eSprite kind, Color color) {
    if (const Handle<Sprite> sprite = GetSprite(kind)) sprite->color = color;
}

void CharaInfoBar::SetSpriteHeight(eSprite kind, int height) {
    if (const Handle<Sprite> sprite = GetSprite(kind)) sprite->size.y = static_cast<float>(height);
}

void CharaInfoBar::SetButtonActive(eButton kind, bool active) {
    const int index = static_cast<int>(kind);
    if (m_scrButtonAry.HasIndex(index) && m_scrButtonAry[index]) m_scrButtonAry[index]->Object()->SetActive(active);
}

void CharaInfoBar::OnAlter() {
    // m_clsChara may still be null here; JoinAlchemy checks for that.
    if (const Handle<CharaInfoBarManager> manager = CharaInfoBarManager::Instance()) manager->JoinAlchemy(m_clsChara);
}

void CharaInfoBar::OnDetail() {
    if (!m_clsChara) return;
    if (const Handle<CharaInfoBarManager> manager = CharaInfoBarManager::Instance())
        manager->OnBarDetail(m_clsChara->ID(), m_clsChara->UserID());
}
