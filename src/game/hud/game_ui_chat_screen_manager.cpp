#include "game/hud/game_ui_chat_screen_manager.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/widget.h"
#include "game/audiofx/sound_manager.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/hud/game_ui_chat_baloon.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/scripts/talk/npc_talk.h"
#include "game/ui/information_manager.h"

COMPONENT(Game_UI_Chat_Screen_PosCaluc, Component,
          FIELDS(m_scrColliderArray_F, m_scrColliderArray_B, m_scrColliderArray_T))
COMPONENT(Game_UI_Chat_Screen_Manager, Component,
          FIELDS(m_goBaloonRoot, m_goBaloonBase, m_scrPosCaluc, m_goOutFieldArray, m_scrGrid))

namespace {

using PosCaluc = Game_UI_Chat_Screen_PosCaluc;
using Arrow = PosCaluc::eBaloonArrow;

constexpr std::array<Vec3, 4> c_v3OffsetArray_F{Vec3(0, -150, 0), Vec3(0, 50, 0), Vec3(-50, 0, 0), Vec3(50, 0, 0)};
constexpr std::array<Vec3, 4> c_v3OffsetArray_B{Vec3(0, -200, 0), Vec3(0, 175, 0), Vec3(-100, 75, 0), Vec3(100, 75, 0)};
constexpr std::array<Arrow, 4> c_eArrowPriorityArray{Arrow::Down, Arrow::Right, Arrow::Left, Arrow::Up};
// How far under a speaker's feet the tail of a line below the speaker ends.
constexpr float kUnderTheFeet = 8;
// Where a speaker without an anchor of its own is looked for.
constexpr Vec3 kNoAnchor{0, -512, 0};

float Shift(float p, float low, float high) {
    if (p < low) return low - p;
    if (p > high) return high - p;
    return 0;
}

// In the field a line stands over its speaker's head wherever there is room for it there, with its tail lowered
// towards the head as far as the head itself: the room between the head and the top of the screen is often a little
// short of the full rise, and a balloon set beside the speaker instead lies over whoever stands next to it, its tail
// at that neighbour's head.
bool HoldsOverHead(PosCaluc::eOffset offset, Arrow arrow, Vec3 shift) {
    if (offset != PosCaluc::eOffset::Field || arrow != Arrow::Down) return false;
    const float rise = c_v3OffsetArray_F[static_cast<int>(Arrow::Down)].y;
    return shift.x == 0 && shift.y < 0 && -shift.y <= rise;
}

}  // namespace

// ---- Where a balloon may sit

Vec3 PosCaluc::GetOffset(eOffset offset, eBaloonArrow arrow) {
    const int a = static_cast<int>(arrow);
    if (a < 0 || a >= 4) return Vec3(0);
    if (offset == eOffset::Field) return c_v3OffsetArray_F[a];
    if (offset == eOffset::Battle) return c_v3OffsetArray_B[a];
    return Vec3(0);
}

Vec3 PosCaluc::GetDiff(Vec3 p, Vec2 bl, Vec2 tr, eBaloonArrow arrow, Vec2 size) {
    const float w = size.x;
    const float h = size.y;
    Vec2 low{0};
    Vec2 high{0};
    switch (arrow) {
        case eBaloonArrow::Up: low = {bl.x + w / 2, bl.y + h}, high = {tr.x - w / 2, tr.y}; break;
        case eBaloonArrow::Down: low = {bl.x + w / 2, bl.y}, high = {tr.x - w / 2, tr.y - h}; break;
        case eBaloonArrow::Right: low = {bl.x + w, bl.y + h / 2}, high = {tr.x, tr.y - h / 2}; break;
        case eBaloonArrow::Left: low = {bl.x, bl.y + h / 2}, high = {tr.x - w, tr.y - h / 2}; break;
        default: return {0, 0, 1};
    }
    if (low.x > high.x || low.y > high.y) return {0, 0, 1};
    return {Shift(p.x, low.x, high.x), Shift(p.y, low.y, high.y), 0};
}

namespace {

// Where the body of a balloon with its tail's tip at `tip` lies: on the side away from the tail.
Rect BodyOf(Vec3 tip, Arrow arrow, Vec2 size) {
    switch (arrow) {
        case Arrow::Up: return Rect::FromCorners({tip.x - size.x / 2, tip.y - size.y}, {tip.x + size.x / 2, tip.y});
        case Arrow::Down: return Rect::FromCorners({tip.x - size.x / 2, tip.y}, {tip.x + size.x / 2, tip.y + size.y});
        case Arrow::Right: return Rect::FromCorners({tip.x - size.x, tip.y - size.y / 2}, {tip.x, tip.y + size.y / 2});
        default: return Rect::FromCorners({tip.x, tip.y - size.y / 2}, {tip.x + size.x, tip.y + size.y / 2});
    }
}

// The tail keeps this far from either end of the edge it stands on: its half width, and the box's rounded corner.
constexpr float kTailFromCorner = 24;

// Of a shift `d` that keeps the body inside, the part along the tail's edge that the body alone can take.
Vec3 SlideAlongTheTail(Arrow arrow, Vec2 size, Vec3 d) {
    const bool across = arrow == Arrow::Up || arrow == Arrow::Down;
    const float reach = std::max(0.0f, (across ? size.x : size.y) / 2 - kTailFromCorner);
    return across ? Vec3(std::clamp(d.x, -reach, reach), 0, 0) : Vec3(0, std::clamp(d.y, -reach, reach), 0);
}

bool CoversAny(const Rect& body, const std::vector<Vec2>& points) {
    return std::ranges::any_of(points, [&](Vec2 point) {
        return point.x > body.x && point.x < body.Max().x && point.y > body.y && point.y < body.Max().y;
    });
}

bool CoversAny(const Rect& body, const std::vector<Rect>& boxes) {
    return std::ranges::any_of(boxes, [&](const Rect& box) {
        return box.x < body.Max().x && body.x < box.Max().x && box.y < body.Max().y && body.y < box.Max().y;
    });
}

}  // namespace

PosCaluc::BaloonPos PosCaluc::Search(Vec3 p, eOffset offset, Vec2 size, const std::vector<Area>& areas,
                                     const std::vector<Vec2>& others, std::optional<float> feet,
                                     const std::vector<Rect>& names) {
    // The best place clear of the others' heads, and the best of all, which is taken where none is clear.
    struct Best {
        Vec3 shift{0};
        Vec3 candidate{0};
        Arrow arrow = Arrow::EnumMax;
        bool found = false;
        Vec3 slide{0};
        void Take(Vec3 d, Vec3 at, Arrow side, Vec3 along) {
            if (found && glm::dot(d, d) >= glm::dot(shift, shift)) return;
            *this = {d, at, side, true, along};
        }
    } clear, any;
    // Over the speaker's head but on another player's name: taken only where no place beside or under the speaker
    // fits as it is, clear of the others' heads and names.
    std::optional<BaloonPos> overAName;
    for (const Arrow arrow : c_eArrowPriorityArray) {
        Vec3 candidate = p + GetOffset(offset, arrow);
        // Under a speaker far off, and so small on the screen, the full drop from the head hung the line far below
        // the feet, over whoever stood there: it hangs from just below the feet, and never lower than that drop.
        if (offset == eOffset::Field && arrow == Arrow::Up && feet)
            candidate.y = std::max(candidate.y, *feet - kUnderTheFeet);
        std::optional<BaloonPos> overHead;
        for (const Area& area : areas) {
            const Vec3 d =
                GetDiff(candidate, area.center - area.size / 2.0f, area.center + area.size / 2.0f, arrow, size);
            if (d.z != 0) continue;
            // What the body can give way by along the tail's edge, the tail staying where it points at the speaker;
            // only the rest moves the tail. Moved whole, a line near the screen's side stood far from its speaker,
            // over another, its tail at empty ground.
            const Vec3 slide = SlideAlongTheTail(arrow, size, d);
            const Vec3 rest = d - slide;
            // Over its speaker's head in the field, a line names its speaker whoever stands behind.
            const bool overSpeaker = offset == eOffset::Field && arrow == Arrow::Down &&
                                     (rest == Vec3(0) || HoldsOverHead(offset, arrow, rest));
            const Rect body = BodyOf(candidate + d, arrow, size);
            const bool onAName = CoversAny(body, names);
            const bool free = (overSpeaker || !CoversAny(body, others)) && !onAName;
            if (rest == Vec3(0) && free) return {candidate, arrow, slide};
            if (overSpeaker && onAName) {
                if (!overAName) overAName = BaloonPos{candidate + rest, arrow, slide};
                continue;
            }
            if (!overHead && HoldsOverHead(offset, arrow, rest)) overHead = BaloonPos{candidate + rest, arrow, slide};
            any.Take(rest, candidate, arrow, slide);
            if (free) clear.Take(rest, candidate, arrow, slide);
        }
        if (overHead) return *overHead;
    }
    if (overAName) return *overAName;
    const Best& best = clear.found ? clear : any;
    if (!best.found) return {};
    return {best.candidate + best.shift, best.arrow, best.slide};
}

PosCaluc::BaloonPos PosCaluc::GetInsidePos(Vec3 p, Game_UI_Chat_Manager::eMode mode, eOffset offset, Vec2 size,
                                           const std::vector<Vec2>& others, std::optional<float> feet,
                                           const std::vector<Rect>& names) const {
    const List<Handle<Widget>>& set = mode == Game_UI_Chat_Manager::eMode::Town     ? m_scrColliderArray_T
                                      : mode == Game_UI_Chat_Manager::eMode::Battle ? m_scrColliderArray_B
                                                                                    : m_scrColliderArray_F;
    std::vector<Area> areas;
    for (const Handle<Widget>& rect : set) {
        if (!rect) continue;
        const Vec3 at = rect->Object()->LocalPosition();
        areas.push_back({{at.x, at.y}, rect->size});
    }
    return Search(p, offset, size, areas, others, feet, names);
}

// ---- The balloons

void Game_UI_Chat_Screen_Manager::OnWake() {
    if (m_goBaloonBase) m_goBaloonBase->SetActive(false);
}

void Game_UI_Chat_Screen_Manager::SetActive(bool active) {
    if (m_goBaloonRoot) m_goBaloonRoot->SetActive(active);
}

Handle<Game_UI_Chat_Chara_Baloon> Game_UI_Chat_Screen_Manager::BalloonOf(int playerId) const {
    const auto found = m_clsBaloonDic.find(playerId);
    return found == m_clsBaloonDic.end() ? nullptr : found->second.scrBaloon;
}

void Game_UI_Chat_Screen_Manager::AddRemark(const MultiPlay_ChatData& line) {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (field && field->IsAreaTitle()) return;
    Object()->SetActive(true);
    if (line.Type == static_cast<int>(eChatType::System)) {
        InformationManager::Instance()->Init(line.Text, 0);
        return;
    }
    if (line.Type > static_cast<int>(eChatType::Stamp) || !m_goBaloonBase || !m_goBaloonRoot) return;

    m_goBaloonBase->SetActive(true);
    const Handle<Game_UI_Chat_Chara_Baloon> balloon =
        Util::InstantiateInChildren<Game_UI_Chat_Chara_Baloon>(m_goBaloonBase, m_goBaloonRoot, true);
    m_goBaloonBase->SetActive(false);
    if (!balloon) return;
    balloon->SetChatData(line);
    BaloonInfo info{.scrBaloon = balloon, .eMode = static_cast<Game_UI_Chat_Manager::eMode>(line.Situation)};
    Stalk(line.PlayerID, info, true);
    if (const auto old = m_clsBaloonDic.find(line.PlayerID); old != m_clsBaloonDic.end()) {
        BreakBaloon(old->second, true);
        m_clsBaloonDic.erase(old);
    }
    m_clsBaloonDic[line.PlayerID] = info;
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::system_006);
}

void Game_UI_Chat_Screen_Manager::OnUpdate() {
    if (m_clsBaloonDic.empty()) {
        Object()->SetActive(false);
        return;
    }
    std::vector<int> remove;
    for (auto& [id, info] : m_clsBaloonDic) {
        bool gone = false;
        if (!info.bBroken) {
            info.fWaitTime -= Time::Delta();
            if (info.fWaitTime < 0) BreakBaloon(info, false);
        } else if (!info.scrBaloon) {
            if (info.scrGrid) info.scrGrid->RequestLayOut();
            gone = true;
        }
        if (gone)
            remove.push_back(id);
        else if (info.scrBaloon)
            Stalk(id, info, false);
    }
    for (const int id : remove) m_clsBaloonDic.erase(id);
}

void Game_UI_Chat_Screen_Manager::BreakBaloon(BaloonInfo& info, bool bSoon) {
    if (!info.scrBaloon) return;
    info.scrBaloon->Remove(bSoon);
    info.bBroken = true;
}

Vec3 Game_UI_Chat_Screen_Manager::OutFieldPosition(int playerId) const {
    const Handle<SceneObject> anchor = m_goOutFieldArray.At(PhotonView_MultiPlay::GetRoomIndex(playerId));
    return anchor ? anchor->Position() : kNoAnchor;
}

void Game_UI_Chat_Screen_Manager::SetArrow(BaloonInfo& info, int arrow, bool bStartTween) {
    if (arrow == info.eArrow) return;
    info.eArrow = arrow;
    info.scrBaloon->SetArrow(arrow, bStartTween);
}

void Game_UI_Chat_Screen_Manager::IntoGrid(BaloonInfo& info, bool bStartTween) {
    info.scrBaloon->SetRemarkerUI(true);
    info.scrGrid = m_scrGrid;
    if (m_scrGrid && info.scrBaloon->Object()->Parent() != m_scrGrid->Object()) {
        info.scrBaloon->Object()->SetParent(m_scrGrid->Object());
        m_scrGrid->RequestLayOut();
    }
    SetArrow(info, static_cast<int>(Arrow::Left), bStartTween);
    info.scrBaloon->SlideBody(Vec3(0));
}

bool Game_UI_Chat_Screen_Manager::IsResultShown() {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    return hud && hud->m_resultManager && hud->m_resultManager->IsShown();
}

Handle<SceneObject> Game_UI_Chat_Screen_Manager::BattleBodyOf(const Ref<MultiPlay_CharaData>& chara, int playerId) {
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(chara);
    if (!battle) return nullptr;
    bool together = false;
    Ref<BattleCharaData> speaker;
    for (const auto& [key, member] : battle->MemberList) {
        if (!member) continue;
        if (member->ID() == PhotonView_MultiPlay::PlayerID()) together = true;
        if (!speaker && member->ID() == playerId && member->BattleCharaData) speaker = member->BattleCharaData;
    }
    return together && speaker ? speaker->GetNode_Body() : nullptr;
}

std::vector<Vec2> Game_UI_Chat_Screen_Manager::HeadsBeside(int playerId) const {
    std::vector<Vec2> heads;
    const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
    for (const auto& [id, chara] : PhotonView_MultiPlay::CharaList()) {
        if (id == playerId || !chara || !chara->IsActive()) continue;
        Handle<Game_Chara_MA_Player> avatar = chara->CharaMA;
        if (id == PhotonView_MultiPlay::PlayerID()) avatar = Game_Chara_MA_Player::GetInst();
        const Handle<SceneObject> head =
            avatar && avatar->Object()->IsActiveInHierarchy() ? avatar->GetNode_Head() : nullptr;
        if (!head || (rig && !rig->IsInSight(head->Position()))) continue;
        heads.emplace_back(m_goBaloonRoot->ToLocal(Game_UI_MA_Manager::WorldToUi(head->Position())));
    }
    return heads;
}

std::vector<Rect> Game_UI_Chat_Screen_Manager::NamesBeside(const Handle<SceneObject>& speaker) const {
    std::vector<Rect> names;
    if (const Handle<Game_UI_OverHeadIcon> marks = Game_UI_Common::OverHead()) {
        const List<Rect> plates = marks->PlayerPlates(*m_goBaloonRoot, speaker);
        names.assign(plates.begin(), plates.end());
    }
    // A line over a townsman's talk bubble hid that he has something to say.
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst())
        for (const Handle<Game_UI_Talk>& talk : hud->Object()->GetAllInChildren<Game_UI_Talk>()) {
            const Handle<SceneObject> bubble = talk->m_targetChild;
            const Handle<Panel> drawn = bubble ? bubble->Get<Panel>() : nullptr;
            if (talk->Step() != Game_UI_Talk::eMainStep::Disp || !drawn || drawn->alpha <= 0 ||
                !bubble->IsActiveInHierarchy())
                continue;
            if (const std::optional<Rect> box = Game_UI_OverHeadIcon::DrawnBoxOf(*m_goBaloonRoot, *bubble))
                names.push_back(*box);
        }
    return names;
}

void Game_UI_Chat_Screen_Manager::Stalk(int playerId, BaloonInfo& info, bool bStartTween) {
    const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::GetCharaDataFromID(playerId);
    if (!chara || !chara->IsActive()) {
        BreakBaloon(info, true);
        return;
    }
    const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst();
    const auto mode = chat ? chat->GetNowMode() : Game_UI_Chat_Manager::eMode::Field;
    bool follow = true;
    auto offset = PosCaluc::eOffset::None;
    Vec3 world = OutFieldPosition(playerId);
    std::optional<Vec3> feet;
    Handle<SceneObject> speaker;
    switch (mode) {
        case Game_UI_Chat_Manager::eMode::Field: {
            const Handle<Game_Chara_MA_Player> own = Game_Chara_MA_Player::GetInst();
            Handle<Game_Chara_MA_Player> avatar = chara->CharaMA;
            if (!avatar && playerId == PhotonView_MultiPlay::PlayerID()) avatar = own;
            const Handle<SceneObject> head = avatar ? avatar->GetNode_Head() : nullptr;
            // A speaker out of the camera's sight, as behind it, speaks from its place at the top with its name: its
            // head, shifted onto the screen, would put the line over the local player's own avatar.
            const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
            if (head && (!rig || rig->IsInSight(head->Position()))) {
                world = Game_UI_MA_Manager::WorldToUi(head->Position());
                feet = Game_UI_MA_Manager::WorldToUi(avatar->Object()->Position());
                offset = PosCaluc::eOffset::Field;
                speaker = avatar->Object();
            } else {
                follow = false;
            }
            break;
        }
        case Game_UI_Chat_Manager::eMode::Town: follow = false; break;
        case Game_UI_Chat_Manager::eMode::Battle: {
            follow = false;
            // The victory's panel covers the top of the stage, where a speaker's place is, and the bodies go as it
            // comes: every line stacks beside it with its name, rather than behind it.
            if (IsResultShown()) return IntoGrid(info, bStartTween);
            if (info.eMode != Game_UI_Chat_Manager::eMode::Battle) break;
            // Over the speaker's body while the local player fights in the same battle; else stacked with its name.
            const Handle<SceneObject> body = BattleBodyOf(chara, playerId);
            const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
            if (!body || !camera) return IntoGrid(info, bStartTween);
            follow = true;
            world = camera->GetNGUIScreenPos(body->Position());
            offset = PosCaluc::eOffset::Battle;
            break;
        }
        case Game_UI_Chat_Manager::eMode::UI: return IntoGrid(info, bStartTween);
    }
    if (info.scrGrid) {
        info.scrBaloon->Object()->SetParent(m_goBaloonRoot);
        info.scrGrid->RequestLayOut();
        info.scrGrid = nullptr;
    }
    Vec3 check = m_goBaloonRoot->ToLocal(world);
    check.z = 0;
    const bool field = offset == PosCaluc::eOffset::Field;
    const std::vector<Vec2> others = field ? HeadsBeside(playerId) : std::vector<Vec2>{};
    const std::vector<Rect> names = field ? NamesBeside(speaker) : std::vector<Rect>{};
    const std::optional<float> feetAt =
        feet ? std::optional<float>(m_goBaloonRoot->ToLocal(*feet).y) : std::optional<float>{};
    const PosCaluc::BaloonPos place =
        m_scrPosCaluc
            ? m_scrPosCaluc->GetInsidePos(check, mode, offset, info.scrBaloon->GetBaloonSize(), others, feetAt, names)
            : PosCaluc::BaloonPos{check, Arrow::Down};
    info.scrBaloon->Object()->SetLocalPosition(place.v3Pos);
    SetArrow(info, static_cast<int>(place.eArrow), bStartTween);
    info.scrBaloon->SlideBody(place.v3Slide);
    info.scrBaloon->SetRemarkerUI(!follow);
}
