/*
 * Builds the gate map's layers on anchors that stand in the scene: gates with their quest marks,
 * area names, routes and facilities, and drives the banner beside them. Init splits the anchors'
 * names at underscores into numbers, and the later calls match table rows against those numbers.
 * Init therefore has to run before MakeObject, MakeObjectList or UpdateObject, which otherwise
 * find no place to fill. Game_MA_GateManager gives the unlocked gates and the latest travel,
 * MasterData the rows, GameStateManager the leader and the quests. KillChild destroys copies but
 * keeps the anchor lists, so a layer can be built again without another Init.
 */
#include "game/hud/game_ui_gate_map_layers.h"

#include <charconv>
#include <limits>
#include <optional>

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_world.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/quest.h"
#include "game/party/party_chara_data.h"
#include "game/quests/board/quest_category_mark.h"
#include "game/quests/quest_kinds.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_GateMap_WarpPoint, Game_UI_GateMap_GateButton_Base,
          FIELDS(m_scrColor, m_scrPointMark, m_goMyAreaObj, m_scrMyFace, m_scrGateName, m_goNextMark, m_goAcademyMark,
                 m_goDungeonMark))
COMPONENT(Game_UI_GateMap_WarpPointManager, Component,
          FIELDS(m_trWarpPointRoot, m_trOptionRoot, m_goPointBase, m_goQuestBase))
COMPONENT(Game_UI_GateMap_AreaName, Component, FIELDS(m_scrAreaName, m_goPinL, m_goPinS, m_goPinRoot, m_scrCharaIcon))
COMPONENT(Game_UI_GateMap_AreaNameManager, Component, FIELDS(m_trAreaNameRoot, m_goNameBase))
COMPONENT(Game_UI_GateMap_RouteManager, Component, FIELDS(m_trRouteRoot))
COMPONENT(Game_UI_GateMap_Facility, Component, FIELDS(m_sTween, m_sLabel))
COMPONENT(Game_UI_GateMap_FacilityManager, Component, FIELDS(m_trFacilityRoot, m_goFacilityBase))
COMPONENT(Game_UI_GateMap_PlayerInfoManager, Component, FIELDS(m_trPlayerInfoRoot))
COMPONENT(Game_UI_GateMap_Banner, Component, FIELDS(m_goRoot, m_sBanner, m_sButton, m_goEffRoot, m_scrTween))

namespace {

constexpr const char* kMarkNormal = "PointMark_01";
constexpr const char* kMarkAcademy = "PointMark_02";
// The academy's grounds, reached by the boat from the lakeside: the map has no gate of their own, so the player there
// stands at the academy.
constexpr int kAcademyGroundsAreaId = 2;

// False as well while no menu manager exists, so callers then fall back on the latest travel's
// area.
bool IsAcademyScene() {
    const Handle<System_MenuManager> menu = System_MenuManager::GetInst();
    return menu && menu->GetNowMenu() == eSystemMenuKind::Academy;
}

// Null both for an unknown gate and while the table is not loaded; callers treat the two alike and
// skip the gate.
Ref<GateInfo> GateRow(int area, int uiNo) {
    return MasterData::GateInfo ? MasterData::GateInfo->Find(area, uiNo) : nullptr;
}

Ref<AreaInfo> AreaRow(int area) {
    return MasterData::AreaInfo ? MasterData::AreaInfo->Find(area) : nullptr;
}

// The leader's DF selects the face icon; 1 stands in while there is no game state or no leader, so
// a path can still be formed.
int LeaderFace() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<PartyCharaData> leader = state ? state->GetLeader() : nullptr;
    return leader ? leader->DF() : 1;
}

// How far the avatar stands from where the gate sets a traveller down, while it walks the stage that the gate leads
// to; none elsewhere.
std::optional<float> AvatarDistance(const Game_UI_GateMap_GateButton_Base& gate) {
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    const Handle<Game_MapArea_Base> stage = field ? field->GetCurrentMapArea() : nullptr;
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    const auto [area, stageId, spawn] = gate.Destination();
    // A spawn point only means something on the stage it belongs to, so both area and stage must
    // match before any distance is measured.
    if (!stage || !avatar || stage->GetAreaID() != area || stage->GetStageID() != stageId) return std::nullopt;
    const Handle<SceneObject> arrival = stage->GetSpawnPos(spawn);
    // An arrival equal to the stage's own object is not taken as a spawn point; measuring to it
    // would give a distance that says nothing about the gate.
    if (!arrival || arrival == stage->Object()) return std::nullopt;
    const Vec3 apart = avatar->Object()->Position() - arrival->Position();
    // Height is left out: an avatar 3 along x, 4 along z and 10 above the arrival is 5 away.
    return glm::length(Vec2(apart.x, apart.z));
}

// Accepts an empty handle, so optional scene objects can be passed without a check at each call.
void Show(Handle<SceneObject> obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

}  // namespace

// ---- Names of anchors

std::vector<std::string> GateMapNames::Split(const std::string& name) {
    // The result has at least one part, even for an empty name, which is why the facilities may
    // take parts.back() unchecked. "Gate_M03_2" gives "Gate", "M03" and "2"; two underscores in a
    // row give an empty part between them.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = name.find('_', start);
        // For the last part, end is npos and the count is huge; substr cuts it at the end of the
        // name.
        parts.push_back(name.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

int GateMapNames::Number(const std::string& part, bool area) {
    std::string digits = part;
    // Area parts carry a letter before the number: "M03" becomes "03" and then 3.
    if (area) std::erase(digits, 'M');
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text has to be a number. "2b" stops before its end, an empty part has no digits
    // and an overflowing one reports an error, so all three give 0.
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

// ---- Warp points

void Game_UI_GateMap_WarpPoint::AwakeSub() {
    // Starts hidden; SetInfo leaves this mark alone.
    Show(m_goNextMark, false);
}

void Game_UI_GateMap_WarpPoint::SetInfo(int iArea, int iStage, int iSpawnNo, const std::string& strGateName,
                                        const std::string& strDialogName, bool bDungeon) {
    // The base takes the dialog's name, while the label on the map gets strGateName further down,
    // so the two texts may differ.
    Game_UI_GateMap_GateButton_Base::SetInfo(iArea, iStage, iSpawnNo, strDialogName);
    const bool isAcademy = iArea == Game_MA_GateManager::sc_iAcademyAreaId;
    const bool inAcademy = IsAcademyScene();
    // The academy is drawn in the colour of area 1, as its own id is not used to look up an area
    // row.
    const Ref<AreaInfo> area = AreaRow(isAcademy ? 1 : iArea);
    if (area)
        for (const Handle<Sprite>& sprite : m_scrColor)
            if (sprite) sprite->color = area->cMapColor;
    const int nowArea = Game_MA_GateManager::s_iLatestAreaId;
    // In the academy or on its grounds only the academy's point shows the face. Elsewhere every
    // gate of the latest area does at first, and the manager's KeepOneFace then leaves one.
    SetActiveMyAreaObj(inAcademy || nowArea == kAcademyGroundsAreaId ? isAcademy : iArea == nowArea);
    Show(m_goAcademyMark, isAcademy && inAcademy);
    Show(m_goDungeonMark, bDungeon);
    if (m_scrGateName) m_scrGateName->text = strGateName;
    if (m_scrPointMark) m_scrPointMark->sprite = isAcademy ? kMarkAcademy : kMarkNormal;
    // The academy's point cannot be tapped while the player is already there. Both outcomes are
    // written each time because points are reused when the map is rebuilt.
    SetEnableTouch(!(isAcademy && inAcademy));
}

void Game_UI_GateMap_WarpPoint::SetActiveGateName(bool b) {
    // Repeated calls with the same value stop here. The label's visibility should therefore change
    // only through this method, or the remembered value no longer matches what is shown.
    if (b == m_bNameActiveLog) return;
    m_bNameActiveLog = b;
    if (m_scrGateName) m_scrGateName->Object()->SetActive(b);
}

bool Game_UI_GateMap_WarpPoint::IsLatestJump() const {
    // All three ids are compared, since gates of one area can share a stage and differ only in
    // their spawn number.
    return m_iArea == Game_MA_GateManager::s_iLatestAreaId && m_iStage == Game_MA_GateManager::s_iLatestStageId &&
           m_iSpawnNo == Game_MA_GateManager::s_iLatestSpawnId;
}

void Game_UI_GateMap_WarpPoint::SetActiveMyAreaObj(bool b) {
    Show(m_goMyAreaObj, b);
    // The icon is requested only when the face is shown, so the other points cause no texture
    // loads.
    if (b && m_scrMyFace) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(LeaderFace()), m_scrMyFace, true);
}

void Game_UI_GateMap_WarpPointManager::Init() {
    // The list is filled once; a second Init keeps the entries together with the points and marks
    // they hold.
    if (m_clsPosList.empty() && m_trWarpPointRoot)
        for (const Handle<SceneObject>& child : m_trWarpPointRoot->Children()) {
            const std::vector<std::string> parts = GateMapNames::Split(child->Name());
            // An anchor whose name does not tell its area and number is not a place.
            if (parts.size() < 3) {
                Log::Warning("the gate map's anchor {} has no area and number", child->Name());
                continue;
            }
            m_clsPosList.push_back({.trPos = child,
                                    .iArea = GateMapNames::Number(parts[1], true),
                                    .iUINo = GateMapNames::Number(parts[2], false)});
        }
    if (m_trOptionRoot)
        for (const Handle<SceneObject>& child : m_trOptionRoot->Children()) {
            const std::vector<std::string> parts = GateMapNames::Split(child->Name());
            if (parts.size() < 3) continue;
            const int area = GateMapNames::Number(parts[1], true);
            const int no = GateMapNames::Number(parts[2], false);
            // An option object belongs to the anchor with the same area and number, and the first
            // one found without an option takes it. It stays hidden until UpdateWarpPoint shows it
            // with its gate. On a second Init the anchors already have their options, so nothing
            // is hidden again.
            for (PosInfo& pos : m_clsPosList)
                if (pos.iArea == area && pos.iUINo == no && !pos.goOption) {
                    pos.goOption = child;
                    child->SetActive(false);
                    break;
                }
        }
    // The templates are switched on only while copies are made from them, so that they do not
    // appear on the map themselves.
    Show(m_goPointBase, false);
    Show(m_goQuestBase, false);
}

void Game_UI_GateMap_WarpPointManager::MakeObject() {
    Show(m_goPointBase, true);
    Show(m_goQuestBase, true);
    for (PosInfo& pos : m_clsPosList) {
        // An anchor without a table row gets no point. A negative iUnlockGateId means that the
        // gate needs no unlocking; otherwise that gate must be among the unlocked ones.
        const Ref<GateInfo> row = GateRow(pos.iArea, pos.iUINo);
        if (row && (row->iUnlockGateId < 0 || Game_MA_GateManager::GetUnlockGate(row->iUnlockGateId)))
            UpdateWarpPoint(pos, *row);
    }
    // Has to follow the loop: it compares the faces that SetInfo has just switched on across all
    // points.
    KeepOneFace();
    MakeQuestMarks();
    Show(m_goPointBase, false);
    Show(m_goQuestBase, false);
}

// An area has several gates, and the player stands at one place: the face goes to the gate nearest the avatar on the
// stage it walks, as one who walked to a gate after travelling is there and not where the travel ended; away from the
// gates' stages (in a dungeon) it stays on the gate of the latest travel, or on the area's first one.
void Game_UI_GateMap_WarpPointManager::KeepOneFace() {
    Handle<Game_UI_GateMap_WarpPoint> kept;
    std::optional<float> nearest;
    for (const PosInfo& pos : m_clsPosList) {
        if (!pos.scrPoint || !pos.scrPoint->IsHere()) continue;
        const std::optional<float> distance = AvatarDistance(*pos.scrPoint);
        // A measured distance beats any gate without one, and the nearer of two measured gates
        // wins; on a tie the earlier stays. With gates at 12, unmeasured and 5, the first is kept,
        // the second passed over and the third takes its place. While nothing is measured, the
        // first gate holds the face until the gate of the latest travel replaces it.
        const bool better = distance ? !nearest || *distance < *nearest
                                     : !nearest && (!kept || (!kept->IsLatestJump() && pos.scrPoint->IsLatestJump()));
        if (!better) continue;
        kept = pos.scrPoint;
        if (distance) nearest = distance;
    }
    // Runs only after the choice is final, because IsHere is what the loop above uses to find its
    // candidates.
    for (const PosInfo& pos : m_clsPosList)
        if (pos.scrPoint && pos.scrPoint != kept && pos.scrPoint->IsHere()) pos.scrPoint->SetActiveMyAreaObj(false);
}

// Every place that a quest under way leads to.
void Game_UI_GateMap_WarpPointManager::MakeQuestMarks() {
    // Old marks go before the checks below, so a map without game state or quest table shows none
    // instead of stale ones.
    for (PosInfo& pos : m_clsPosList) {
        if (pos.scrQuest) Destroy(pos.scrQuest->Object());
        pos.scrQuest = nullptr;
    }
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (!state || !MasterData::Quest) return;
    List<Ref<QuestDetail>> ordered = state->sQuestStatusList;
    // Empty entries must be gone before the sort, whose comparison dereferences both sides.
    ordered.RemoveAll([](const Ref<QuestDetail>& quest) { return !quest; });
    ordered.Sort([](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) { return QuestDetail::Compare(*a, *b) < 0; });
    for (const Ref<QuestDetail>& quest : ordered) {
        if (quest->STT != static_cast<int>(EQuestSTT::Ordering)) continue;
        const Ref<MasterQuestInfo> row = MasterData::Quest->Find(quest->DF);
        if (!row) continue;
        // GetPosInfo returns a read-only entry; its offset from the start of the list finds the
        // same entry for writing. This holds because the list does not grow during the loop.
        if (const PosInfo* pos = GetPosInfo(row->DESTINATION))
            UpdateQuestMark(m_clsPosList[pos - m_clsPosList.data()], *row);
    }
}

void Game_UI_GateMap_WarpPointManager::UpdateQuestMark(PosInfo& pos, const MasterQuestInfo& quest) {
    // One mark a place: when two quests lead to the same gate, the one earlier in
    // QuestDetail::Compare's order keeps it.
    if (pos.scrQuest || !m_goQuestBase) return;
    // Where the template stands beside its point.
    pos.scrQuest = Util::InstantiateInChildren<QuestCategoryMark>(m_goQuestBase, pos.trPos, true, true);
    if (!pos.scrQuest) return;
    pos.scrQuest->Object()->SetActive(true);
    pos.scrQuest->SetCategory(quest.CATEG, quest.GROUP, quest.CHARA);
}

void Game_UI_GateMap_WarpPointManager::UpdateWarpPoint(PosInfo& pos, const GateInfo& row) {
    // A point from an earlier build is reused and only its values are refreshed.
    if (!pos.scrPoint) pos.scrPoint = Util::InstantiateInChildren<Game_UI_GateMap_WarpPoint>(m_goPointBase, pos.trPos);
    if (!pos.scrPoint) return;
    pos.scrPoint->Object()->SetActive(true);
    // A row without a name for the dialog uses the gate's own name there too.
    const std::string dialog = row.strDialogName.empty() ? std::string(row.strName) : std::string(row.strDialogName);
    pos.scrPoint->SetInfo(row.iArea, row.iStage, row.iSpawnNo, std::string(row.strName), dialog, row.bDungeon);
    Show(pos.goOption, true);
}

void Game_UI_GateMap_WarpPointManager::SetActive(bool b) const {
    Show(m_trWarpPointRoot, b);
}

void Game_UI_GateMap_WarpPointManager::SetActiveName(bool b) const {
    for (const PosInfo& pos : m_clsPosList)
        if (pos.scrPoint) pos.scrPoint->SetActiveGateName(b);
}

// Clearing the handle is what makes the next UpdateWarpPoint create a new point. Quest marks are
// not touched here; MakeQuestMarks replaces them itself.
void Game_UI_GateMap_WarpPointManager::KillChild() {
    for (PosInfo& pos : m_clsPosList) {
        if (pos.scrPoint) Destroy(pos.scrPoint->Object());
        pos.scrPoint = nullptr;
    }
}

// Null when no anchor has that pair. The pointer leads into m_clsPosList and must not be kept past
// a change of that list.
const Game_UI_GateMap_WarpPointManager::PosInfo* Game_UI_GateMap_WarpPointManager::GetPosInfo(int area,
                                                                                              int uiNo) const {
    for (const PosInfo& pos : m_clsPosList)
        if (pos.iArea == area && pos.iUINo == uiNo) return &pos;
    return nullptr;
}

const Game_UI_GateMap_WarpPointManager::PosInfo* Game_UI_GateMap_WarpPointManager::GetPosInfo(int portalId) const {
    // The academy and its front gate have fixed anchors in area 1, numbers 1 and 5, and are
    // answered before the gate table is asked. Other ids go through their row to the row's area
    // and number.
    if (portalId == Game_MA_GateManager::sc_iAcademyAreaId) return GetPosInfo(1, 1);
    if (portalId == Game_MA_GateManager::sc_iAcadeyFrontId) return GetPosInfo(1, 5);
    const Ref<GateInfo> row = MasterData::GateInfo ? MasterData::GateInfo->Find(portalId) : nullptr;
    return row ? GetPosInfo(row->iArea, row->iUINo) : nullptr;
}

// Meaningful only after MakeObject, as the points and their faces do not exist before it.
bool Game_UI_GateMap_WarpPointManager::ShowsFace() const {
    for (const PosInfo& pos : m_clsPosList)
        if (pos.scrPoint && pos.scrPoint->IsHere()) return true;
    return false;
}

// Null both for an unknown place and for a known one whose gate has no point, such as a locked
// gate.
Handle<Game_UI_GateMap_WarpPoint> Game_UI_GateMap_WarpPointManager::PointAt(int area, int uiNo) const {
    const PosInfo* pos = GetPosInfo(area, uiNo);
    return pos ? pos->scrPoint : nullptr;
}

// ---- Area names

std::pair<int, int> Game_UI_GateMap_AreaName::PinsFor(int count) {
    // One large pin is worth sr_iPinMax + 1 small ones. If the maximum were 4, a count of 13 would
    // give 2 large and 3 small pins. Negative counts become 0. Past the cap the large pins stay at
    // the maximum while the small ones go on counting the remainder.
    const int shown = std::max(count, 0);
    return {std::min(shown / (sr_iPinMax + 1), sr_iPinMax), shown % (sr_iPinMax + 1)};
}

void Game_UI_GateMap_AreaName::SetInfo(int iArea, int iLv, int nowArea) {
    const Ref<AreaInfo> area = AreaRow(iArea);
    const Ref<FieldName> name = area ? area->GetAreaName() : nullptr;
    // Without an area row or a name the object stays as it is, pins and face included.
    if (!name) return;
    const auto [large, small] = PinsFor(iLv);
    // Each pin is set either way, so a lower count on a later call also removes pins.
    for (int i = 0; i < m_goPinL.Count(); ++i) Show(m_goPinL[i], i < large);
    for (int i = 0; i < m_goPinS.Count(); ++i) Show(m_goPinS[i], i < small);
    // The number of visible pins may have changed, so the row is asked to arrange itself again.
    if (const Handle<ChildLayout> pins = m_goPinRoot ? m_goPinRoot->Get<ChildLayout>() : nullptr) pins->RequestLayOut();
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (m_scrAreaName)
        m_scrAreaName->text = state && state->IsUnlockArea(iArea) ? std::string(name->strAreaName) : "???";
    // nowArea may be a value that no area has, which hides the face on every name.
    const bool here = iArea == nowArea;
    if (m_scrCharaIcon) {
        m_scrCharaIcon->Object()->SetActive(here);
        if (here) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(LeaderFace()), m_scrCharaIcon, true);
    }
}

void Game_UI_GateMap_AreaName::SetActivePin(bool b) const {
    Show(m_goPinRoot, b);
}

void Game_UI_GateMap_AreaNameManager::Init() {
    if (m_clsPosList.empty() && m_trAreaNameRoot)
        for (const Handle<SceneObject>& child : m_trAreaNameRoot->Children()) {
            const std::vector<std::string> parts = GateMapNames::Split(child->Name());
            // Only the area is needed here, so two parts are enough, against three for a gate's
            // anchor.
            if (parts.size() < 2) continue;
            m_clsPosList.push_back({.trPos = child, .iArea = GateMapNames::Number(parts[1], true)});
        }
    Show(m_goNameBase, false);
}

void Game_UI_GateMap_AreaNameManager::SetActive(bool b) const {
    Show(m_trAreaNameRoot, b);
}

// With the face on a gate, m_faceArea becomes the smallest int, which matches no area. It is kept
// in a member because SetRoomCounts redraws the names later and must make the same choice about
// the face.
void Game_UI_GateMap_AreaNameManager::MakeObjectList(int nowArea, bool faceOnGate) {
    // One face for one player: beside the gate's face, a second one by the area's name read as another place.
    m_faceArea = faceOnGate ? std::numeric_limits<int>::min() : nowArea;
    Show(m_goNameBase, true);
    // The academy's front gate is added separately from the unlocked list, so its area gets a name
    // even when that list is missing.
    MakeObject(Game_MA_GateManager::GetAcademyFrontGateData(), m_faceArea);
    if (const Ref<UnlockGateList> gates = Game_MA_GateManager::GetUnlockGateList(false))
        for (const Ref<UnlockGate>& gate : gates->LIST)
            if (gate) MakeObject(Game_MA_GateManager::GetGateData(gate->DF), m_faceArea);
    Show(m_goNameBase, false);
}

void Game_UI_GateMap_AreaNameManager::MakeObject(const Ref<GateInfo>& row, int nowArea) {
    if (!row) return;
    for (NameInfo& info : m_clsPosList) {
        if (info.iArea != row->iArea) continue;
        // Several gates share an area, so later gates find the name already made and change
        // nothing. A name also keeps its old face on a second MakeObjectList; KillChild before it,
        // or SetRoomCounts after it, brings the new nowArea in.
        if (!info.scrName) {
            info.scrName = Util::InstantiateInChildren<Game_UI_GateMap_AreaName>(m_goNameBase, info.trPos);
            if (info.scrName) info.scrName->SetInfo(row->iArea, RoomCount(row->iArea), nowArea);
        }
        return;
    }
}

Vec3 Game_UI_GateMap_AreaNameManager::GetNamePos(int iAreaId) const {
    // A negative id counts as area 1. The search then tries the wanted area and falls back on area
    // 1: an area 7 without an anchor gives the position of area 1, and zero comes back only if
    // that is missing too.
    const int area = iAreaId < 0 ? 1 : iAreaId;
    for (const int wanted : {area, 1})
        for (const NameInfo& info : m_clsPosList)
            if (info.iArea == wanted && info.trPos) return info.trPos->LocalPosition();
    return Vec3(0);
}

void Game_UI_GateMap_AreaNameManager::SetActivePin(bool b) const {
    for (const NameInfo& info : m_clsPosList)
        if (info.scrName) info.scrName->SetActivePin(b);
}

// An area without an entry has 0 rooms, and so no pins.
int Game_UI_GateMap_AreaNameManager::RoomCount(int area) const {
    const auto found = m_roomCounts.find(area);
    return found == m_roomCounts.end() ? 0 : found->second;
}

// Works before or after MakeObjectList: existing names are redrawn here, and names made later read
// the stored counts. The new map replaces the old one entirely, so areas left out of it drop to 0.
void Game_UI_GateMap_AreaNameManager::SetRoomCounts(std::map<int, int> counts) {
    m_roomCounts = std::move(counts);
    for (const NameInfo& info : m_clsPosList)
        if (info.scrName) info.scrName->SetInfo(info.iArea, RoomCount(info.iArea), m_faceArea);
}

void Game_UI_GateMap_AreaNameManager::KillChild() {
    for (NameInfo& info : m_clsPosList) {
        if (info.scrName) Destroy(info.scrName->Object());
        info.scrName = nullptr;
    }
}

// ---- Routes

void Game_UI_GateMap_RouteManager::Init() {
    if (!m_clsPosList.empty() || !m_trRouteRoot) return;
    for (const Handle<SceneObject>& child : m_trRouteRoot->Children()) {
        const std::vector<std::string> parts = GateMapNames::Split(child->Name());
        if (parts.size() < 2) continue;
        m_clsPosList.push_back({.trRoute = child, .iArea = GateMapNames::Number(parts[1], true)});
    }
}

void Game_UI_GateMap_RouteManager::SetActive(bool b) const {
    Show(m_trRouteRoot, b);
}

void Game_UI_GateMap_RouteManager::UpdateObject() {
    const Ref<UnlockGateList> gates = Game_MA_GateManager::GetUnlockGateList(false);
    // No list at all hides the whole layer, whereas an empty list leaves the root on with every
    // route hidden.
    if (!gates || gates->LIST.IsNull()) {
        Show(m_trRouteRoot, false);
        return;
    }
    Show(m_trRouteRoot, true);
    // All routes are hidden first, and the unlocked gates then switch theirs back on. Hiding
    // inside the loop below would undo routes shown for earlier gates.
    for (const RouteInfo& route : m_clsPosList) Show(route.trRoute, false);
    for (const Ref<UnlockGate>& gate : gates->LIST) {
        const Ref<GateInfo> row = gate ? Game_MA_GateManager::GetGateData(gate->DF) : nullptr;
        if (!row) continue;
        for (const RouteInfo& route : m_clsPosList)
            if (route.iArea == row->iUIArea) {
                Show(route.trRoute, true);
                break;
            }
    }
}

// ---- Facilities

void Game_UI_GateMap_Facility::OnEnable() {
    // Restarts the animation each time the object is enabled, not just the first time.
    if (m_sTween) m_sTween->ResetTweenForward();
}

void Game_UI_GateMap_Facility::SetInfo(const std::string& sText, bool bActive) {
    // The text is set before the object is switched on, so it does not appear with the template's
    // text.
    if (m_sLabel) m_sLabel->text = sText;
    Object()->SetActive(bActive);
}

void Game_UI_GateMap_FacilityManager::Init() {
    if (m_cPosList.empty() && m_trFacilityRoot)
        for (const Handle<SceneObject>& child : m_trFacilityRoot->Children()) {
            const std::vector<std::string> parts = GateMapNames::Split(child->Name());
            // The id is the last part of the name, however many parts come before it; a name that
            // ends in no number gets 0.
            m_cPosList.push_back({.trPos = child, .iId = GateMapNames::Number(parts.back(), false)});
        }
    Show(m_goFacilityBase, false);
}

void Game_UI_GateMap_FacilityManager::SetActive(bool b) const {
    Show(m_trFacilityRoot, b);
}

void Game_UI_GateMap_FacilityManager::MakeObjectList() {
    if (!MasterData::MapFacility) return;
    Show(m_goFacilityBase, true);
    for (const Ref<MapFacility>& row : MasterData::MapFacility->List) {
        if (!row) continue;
        for (FacilityPos& pos : m_cPosList) {
            // Rows are matched by iUiId, and the first anchor with that id takes the row. If two
            // rows share an id, the later one overwrites the text and visibility.
            if (pos.iId != row->iUiId) continue;
            if (!pos.sFacility)
                pos.sFacility = Util::InstantiateInChildren<Game_UI_GateMap_Facility>(m_goFacilityBase, pos.trPos);
            const Ref<FieldName> name = MasterData::FieldName ? MasterData::FieldName->Find(row->iNameId) : nullptr;
            // A locked facility still gets its object, but a hidden one, so a later call can
            // reveal it once IsUnlock answers true.
            if (pos.sFacility) pos.sFacility->SetInfo(name ? std::string(name->strAreaName) : "", row->IsUnlock());
            break;
        }
    }
    Show(m_goFacilityBase, false);
}

void Game_UI_GateMap_FacilityManager::KillChild() {
    for (FacilityPos& pos : m_cPosList) {
        if (pos.sFacility) Destroy(pos.sFacility->Object());
        pos.sFacility = nullptr;
    }
}

// ---- The players' layer and the banner

void Game_UI_GateMap_PlayerInfoManager::SetActive(bool b) const {
    Show(m_trPlayerInfoRoot, b);
}

// The root is switched if one is set; otherwise the banner's own object is.
void Game_UI_GateMap_Banner::SetActive(bool b) const {
    if (m_goRoot)
        m_goRoot->SetActive(b);
    else
        Object()->SetActive(b);
}

void Game_UI_GateMap_Banner::SetTexture(const std::string& sPath) const {
    // A full URL is passed on unchanged, while a bare name is looked up in the home banners'
    // folder: "spring" becomes "Banner/01_Home/spring".
    if (m_sBanner) GameUtil::LoadBanner(Util::IsUrl(sPath) ? sPath : "Banner/01_Home/" + sPath, m_sBanner, true);
}

void Game_UI_GateMap_Banner::SetButtonEnable(bool b) const {
    if (m_sButton) m_sButton->SetEnableDraw(b);
}

bool Game_UI_GateMap_Banner::SetArea(int iAreaId) const {
    const Ref<AreaInfo> area = AreaRow(iAreaId);
    // False means that nothing was changed, and the button keeps its previous destination.
    if (!area || !m_sButton) return false;
    const Ref<FieldName> name = area->GetAreaName();
    // The button leads to stage 1, spawn 0 of the area. An area without a name shows its number
    // instead, for example "領区7" for area 7.
    m_sButton->SetInfo(iAreaId, 1, 0, name ? std::string(name->strAreaName) : "領区" + std::to_string(iAreaId));
    return true;
}

void Game_UI_GateMap_Banner::SetActiveEffect(bool b) const {
    // The effect's root and the tween are independent, so either may be absent without stopping
    // the other.
    if (m_goEffRoot) m_goEffRoot->SetActive(b);
    if (!m_scrTween) return;
    if (b)
        m_scrTween->ResetTweenForward();
    else
        m_scrTween->Reset();
}
