/*
 * Fills a balloon from a chat line, sizes its box around the text or stamp, and hangs the box on a
 * tail that points at the speaker. SetChatData comes first, because it measures the size from
 * which SetArrow and SlideBody work out where the body stands; the name tag is then placed from
 * the body. The arrow's index also picks the tween that opens and closes the balloon. Remove
 * starts the closing motion, and OnUpdate destroys the object when it has run.
 */
#include "game/hud/game_ui_chat_baloon.h"

#include <algorithm>

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_rect.h"
#include "game/core/util/ui_define.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_chat_screen_manager.h"
#include "game/hud/hud_text.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

COMPONENT(Game_UI_Chat_Baloon_Base, Component, FIELDS(m_scrLabelArray, m_scrSpriteArray))
COMPONENT(Game_UI_Chat_Chara_Baloon, Game_UI_Chat_Baloon_Base,
          FIELDS(m_scrBaloonArrowArray, m_goOffsetObj, m_goTweenObj, m_goNameRoot))

namespace {

// The most characters of a name on a tag.
constexpr int kNameMax = 12;
// Room between the box and the name tag under it.
constexpr float kNameGap = 4;

}  // namespace

// ---- The base

bool Game_UI_Chat_Baloon_Base::IsExistLabel(int index) const {
    // A slot can be in range and still hold no label. The setters ask here first, so a balloon may
    // lack a part and calls for it do nothing.
    return index >= 0 && index < m_scrLabelArray.Count() && m_scrLabelArray[index];
}

bool Game_UI_Chat_Baloon_Base::IsExistSprite(int index) const {
    return index >= 0 && index < m_scrSpriteArray.Count() && m_scrSpriteArray[index];
}

void Game_UI_Chat_Baloon_Base::SetLabelText(int index, const std::string& text) {
    if (IsExistLabel(index)) m_scrLabelArray[index]->text = text;
}

void Game_UI_Chat_Baloon_Base::SetLabelActive(int index, bool active) {
    if (IsExistLabel(index)) m_scrLabelArray[index]->Object()->SetActive(active);
}

void Game_UI_Chat_Baloon_Base::SetSprite(int index, const std::string& name, bool bStamp) {
    if (!IsExistSprite(index)) return;
    if (bStamp)
        Game_UI_Chat_Manager::SetStampSprite(m_scrSpriteArray[index], name);
    else
        m_scrSpriteArray[index]->sprite = name;
}

void Game_UI_Chat_Baloon_Base::SetSpriteSize_Phrase(int index, const std::string& phrase) {
    // The width is counted from the characters, not measured. With the speaker balloon's values, 3
    // em and 2 half characters give 68 + 3 * 23 + 2 * 13 = 163, and the height is fixed at 70.
    const auto [em, half] = HudText::CountEmHalf(phrase);
    SetSpriteSize(index,
                  static_cast<float>(c_iBaloonWidth_Char_Origin() + em * c_iBaloonWidth_Char_PerEm() +
                                     half * c_iBaloonWidth_Char_PerHalf()),
                  static_cast<float>(c_iBaloonHeight_Char()));
}

void Game_UI_Chat_Baloon_Base::SetSpriteSize_Stamp(int index) {
    SetSpriteSize(index, static_cast<float>(c_iBaloonWidth_Stamp()), static_cast<float>(c_iBaloonHeight_Stamp()));
}

void Game_UI_Chat_Baloon_Base::SetSpriteSize(int index, float width, float height) {
    if (IsExistSprite(index)) m_scrSpriteArray[index]->size = {width, height};
}

void Game_UI_Chat_Baloon_Base::SetSpriteColor(int index, Color color) {
    if (IsExistSprite(index)) SetSpriteColor(m_scrSpriteArray[index], color);
}

void Game_UI_Chat_Baloon_Base::SetSpriteColor(Handle<Sprite> sprite, Color color) {
    if (sprite) sprite->color = color;
}

void Game_UI_Chat_Baloon_Base::SetSpriteActive(int index, bool active) {
    if (IsExistSprite(index)) m_scrSpriteArray[index]->Object()->SetActive(active);
}

Vec2 Game_UI_Chat_Baloon_Base::GetSpriteSize(int index) const {
    return IsExistSprite(index) ? m_scrSpriteArray[index]->size : Vec2(0);
}

void Game_UI_Chat_Baloon_Base::FitSpriteToLabel(int sprite, int label) {
    if (!IsExistLabel(label)) return;
    // The label must already hold its new text, since the box is measured from it. In the speaker
    // balloon a text of 100 by 24 gives a box of 168 by 70.
    const Vec2 text = m_scrLabelArray[label]->TextSize();
    SetSpriteSize(sprite, text.x + static_cast<float>(c_iBaloonWidthOffset()),
                  text.y + static_cast<float>(c_iBaloonHeightOffset()));
}

// ---- The balloon over a speaker

// A balloon holds one line: a line break or tab that a typed or pasted line carries is shown as a space, or a line of
// breaks would stand taller than the screen.
std::string Game_UI_Chat_Chara_Baloon::DispText(const std::string& text) {
    std::string line = text;
    std::ranges::replace_if(line, [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return HudText::Cap(line, cs_iDispTextCount, "...");
}

void Game_UI_Chat_Chara_Baloon::OnWake() {
    for (int arrow = 0; arrow < 4; ++arrow) {
        // The wrappers are indexed by arrow, not by tween group: arrow 2 plays group 4 and arrow 3
        // plays group 3.
        m_clsTweenWrapper[arrow].Initialize(m_goTweenObj ? m_goTweenObj : Object(), false, kArrowGroups[arrow]);
        m_clsTweenWrapper[arrow].StopTween();
    }
    if (m_goNameRoot) {
        m_goNameRoot->SetActive(false);
        // Kept before PlaceName first moves the tag, which has to find its way back here when the
        // arrow is Down.
        m_v3NameAt = m_goNameRoot->LocalPosition();
    }
}

void Game_UI_Chat_Chara_Baloon::SetChatData(const MultiPlay_ChatData& data) {
    m_iPlayerId = data.PlayerID;
    const int remark = static_cast<int>(eLabel::Remark);
    const int stamp = static_cast<int>(eSprite::Stamp);
    const int square = static_cast<int>(eSprite::BaloonSquare);
    // Each branch also switches off the other's widget, so a balloon that is filled again with the
    // other type shows no leftover.
    if (data.Type == static_cast<int>(eChatType::Stamp)) {
        SetSprite(stamp, data.Text, true);
        SetSpriteActive(stamp, true);
        SetLabelActive(remark, false);
        SetSpriteSize_Stamp(square);
    } else {
        SetLabelText(remark, DispText(data.Text));
        SetLabelActive(remark, true);
        SetSpriteActive(stamp, false);
        FitSpriteToLabel(square, remark);
    }
    // The arrow's size is added on both axes, whichever way the arrow points: a stamp's 145 by 145
    // becomes 170 by 170.
    m_v2BaloonSize = GetSpriteSize(square) + Vec2(c_iBaloonArrowSize);

    const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::GetCharaDataFromID(data.PlayerID);
    // For an unknown speaker the text and size are already set, while the colours and the name
    // stay as they were.
    if (!chara) return;
    // A room index out of the tables' range, as a peer may claim, takes the nearest colour.
    const int c = std::clamp(PhotonView_MultiPlay::GetRoomIndex(data.PlayerID), 0,
                             static_cast<int>(UIDefine::asBALOON_COLOR.size()) - 1);
    SetSpriteColor(square, UIDefine::asBALOON_COLOR[c]);
    for (const Handle<Sprite>& arrow : m_scrBaloonArrowArray) SetSpriteColor(arrow, UIDefine::asBALOON_COLOR[c]);
    SetSpriteColor(static_cast<int>(eSprite::RemarkerMark), UIDefine::asPLAYERMARK_COLOR[c]);
    SetLabelText(static_cast<int>(eLabel::Name), HudText::Cap(std::string(chara->DispName()), kNameMax));
}

void Game_UI_Chat_Chara_Baloon::SetArrow(int arrow, bool bStartTween) {
    // Stored even when out of range, because Remove, SlideBody and OnUpdate test it to tell
    // whether the balloon has an arrow.
    m_eArrow = arrow;
    const bool valid = arrow >= 0 && arrow < 4;
    for (int i = 0; i < m_scrBaloonArrowArray.Count(); ++i)
        if (m_scrBaloonArrowArray[i]) m_scrBaloonArrowArray[i]->Object()->SetActive(valid && i == arrow);
    if (!valid) return;
    const Vec3 body = BodyBesideTheTail(arrow);
    if (m_goOffsetObj) m_goOffsetObj->SetLocalPosition(body);
    PlaceName(body);
    if (bStartTween) m_clsTweenWrapper[arrow].PlayTween(true);
}

Vec3 Game_UI_Chat_Chara_Baloon::BodyBesideTheTail(int arrow) const {
    // The tail's tip is the origin, and the body's centre lies half the balloon away on the side
    // opposite the arrow. A stamp balloon of 170 by 170 with arrow 1 (Down) gets (0, 85, 0), plus
    // the slide.
    const Vec2 half = m_v2BaloonSize / 2.0f;
    const std::array<Vec3, 4> offsets{Vec3(0, -half.y, 0), Vec3(0, half.y, 0), Vec3(-half.x, 0, 0), Vec3(half.x, 0, 0)};
    return offsets[static_cast<size_t>(arrow)] + m_v3Slide;
}

void Game_UI_Chat_Chara_Baloon::SlideBody(Vec3 slide) {
    if (slide == m_v3Slide) return;
    m_v3Slide = slide;
    // With no arrow there is nothing to move yet; the slide is kept, and the next valid SetArrow
    // applies it.
    if (m_eArrow < 0 || m_eArrow >= 4) return;
    const Vec3 body = BodyBesideTheTail(m_eArrow);
    if (m_goOffsetObj) m_goOffsetObj->SetLocalPosition(body);
    PlaceName(body);
}

// Under a box that stands over its tail the name tag stands where the template has it, below the tail; beside the
// tail it would lie across the box's lower half, and in the stack beside the victory's panel reach behind the panel:
// there it stands under the box, from the box's left edge.
void Game_UI_Chat_Chara_Baloon::PlaceName(Vec3 body) {
    if (!m_goNameRoot) return;
    // The tag is hidden from OnWake until SetRemarkerUI shows it, so the search has to include
    // inactive objects.
    const Handle<UiRect> plate = m_goNameRoot->GetInChildren<UiRect>(Inactive::Include);
    if (m_eArrow == static_cast<int>(Game_UI_Chat_Screen_PosCaluc::eBaloonArrow::Down) || !plate) {
        m_goNameRoot->SetLocalPosition(m_v3NameAt);
        return;
    }
    // The bare box, without the arrow's 25. With the body at (0, -85), a box of 145 by 145 and a
    // tag of 100 by 24, the tag's centre lands at x = -72.5 + 50 = -22.5 and y = -85 - 72.5 - 4 -
    // 12 = -173.5.
    const Vec2 box = GetSpriteSize(static_cast<int>(eSprite::BaloonSquare));
    const Vec2 tag = plate->Size();
    m_goNameRoot->SetLocalPosition(
        Vec3(body.x - box.x / 2 + tag.x / 2, body.y - box.y / 2 - kNameGap - tag.y / 2, m_v3NameAt.z));
}

void Game_UI_Chat_Chara_Baloon::SetRemarkerUI(bool shown) {
    if (m_goNameRoot) m_goNameRoot->SetActive(shown);
}

// A balloon that has no arrow has no closing motion, and goes at once.
void Game_UI_Chat_Chara_Baloon::Remove(bool bSoon) {
    if (bSoon || m_eArrow < 0 || m_eArrow >= 4) {
        Destroy(Object());
        return;
    }
    // Runs the opening motion backwards; the object lives on until OnUpdate sees the end of it.
    m_clsTweenWrapper[m_eArrow].PlayTween(false);
    m_bDismissTween = true;
}

void Game_UI_Chat_Chara_Baloon::OnUpdate() {
    // The flag is needed because the opening motion also ends as finished, and without it a
    // balloon would vanish as soon as it had opened.
    if (m_bDismissTween && m_eArrow >= 0 && m_eArrow < 4 && m_clsTweenWrapper[m_eArrow].IsTweenFinished())
        Destroy(Object());
}
