/*
 * Builds a character from part templates hung on the nodes of a body, and runs the pointer, wheel
 * and list controls of the viewers. Initialize must come before any build, since it makes the node
 * that MakeCharaObject hangs the body on. The test characters live in static lists that
 * SetOtherUserCharaList fills and SetOtherUserChara turns into looks, one after another.
 * CharaViewerRotationModel adds its drag angle to the character's own yaw, and measures the drag
 * at the static point that Camera_Move_CharaViewer orbits. EnemyViewer works apart from these,
 * with its own drag, zoom and list state.
 */
#include "game/field/player/viewers/chara_viewer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/random.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/battle/presentation/game_chara_ba_anime_set.h"
#include "game/field/player/face_motion_data.h"
#include "game/field/player/game_chara_facial_anime.h"
#include "game/field/population/game_enemy_face_data.h"

COMPONENT(Game_Chara_Base_Chara_Viewer, Game_Mover_Base, FIELDS(m_charaModelOffset))
COMPONENT(EnemyViewer, DebugGuiBehaviour,
          FIELDS(m_sCamera, m_eEnemyKind, m_iKind, m_goRoot, m_goEnemy, m_sAnim, m_sFace, m_vsAnimationName))
COMPONENT(CharaViewerRotationModel, Component, FIELDS(m_sCamera))
COMPONENT(Camera_Move_CharaViewer, Component, FIELDS())
COMPONENT(CharaViewerInfo, Component, FIELDS())
COMPONENT(ModelViewer, Component, FIELDS())
COMPONENT(ModelCapture, Component, FIELDS(cat))

namespace {

constexpr const char* kSpinePath = "Bip001/B_Pelvis/B_Spine/B_Spine1";
constexpr const char* kHeadPath = "Bip001/B_Pelvis/B_Spine/B_Spine1/B_Neck/B_Head/D_Head";
constexpr const char* kTextures = "Game/Chara/Textures/";
// The face shown while the viewer stands: 300 seconds of one key.
constexpr int kStillFaceFrames = 18000;
// The battle clips the viewer shows are those of every character.
constexpr int kCommonChara = 0;
// The zoom limits keep the orthographic size above zero, where the view would have no extent.
constexpr float kZoomStep = 0.1f, kSmallestZoom = 0.1f, kLargestZoom = 10;
// A drag of 0.25 world units turns the character by 25 degrees.
constexpr float kDragDegreesAWorldUnit = 100;

// The first direct child with a renderer.
Handle<Renderer> FirstChildRenderer(Handle<SceneObject> object) {
    // Looks neither at the object itself nor below its direct children.
    for (const Handle<SceneObject>& child : object->Children())
        if (const Handle<Renderer> renderer = child->Get<Renderer>()) return renderer;
    return nullptr;
}

Ref<Texture> TextureNamed(const std::string& name) {
    return Resources::Load<Texture>(kTextures + name);
}

// The template of a test character's part (by its place in the test lists) for a look number; empty for the area and
// the motion, which name none. The weapon is the first of its kind.
std::string TestPartPath(int part, int look) {
    // Most parts count their looks from 0 and their templates from 1, so look 2 is body_03. Helm
    // and weapon use the number as it is, because 0 means none there: look 2 is helm_02 and
    // weapon02_0001. The numbering must match the paths MakeCharaObject builds, or TestLooks would
    // approve parts that are not the ones made.
    switch (part) {
        case 1: return fmt::format("Game/Chara/Body/body_{:02}", look + 1);
        case 2: return fmt::format("Game/Chara/Head/head_{:02}", look + 1);
        case 3: return fmt::format("Game/Chara/Hair/hair_{:02}", look + 1);
        case 4: return fmt::format("Game/Chara/Helm/helm_{:02}", look);
        case 5: return fmt::format("Game/Chara/Misc/Ruck{:03}", look + 1);
        case 6: return fmt::format("Game/Weapon/weapon{:02}_{:04}", look, 1);
        default: return "";
    }
}

// The looks from 1 to 4 whose part the built-in resources hold; else only 0, the first look (no helm, no weapon), so
// that a test character is never missing a part.
std::vector<int> TestLooks(int part) {
    // With only body_02 and body_04 among the templates tried, the body's looks are 1 and 3. An
    // empty path counts as present, so the area and the motion keep all four looks.
    std::vector<int> looks;
    for (int look = 1; look <= Game_Chara_Base_Chara_Viewer::kTestPartLooks; ++look) {
        const std::string path = TestPartPath(part, look);
        if (path.empty() || Resources::LoadTemplate(path)) looks.push_back(look);
    }
    if (looks.empty()) looks.push_back(0);
    return looks;
}

}  // namespace

// ---- Test characters

void Game_Chara_Base_Chara_Viewer::SetOtherUserCharaList() {
    // Starts the turn over, so the next character built is the first of the new lists.
    m_otherUserCharaId_Now = 0;
    m_otherUserCharaId_Max = kTestCharacters;
    for (int part = 0; part < kTestParts; ++part) {
        // TestLooks gives at least one look, so there is an entry to pick. A look may be drawn for
        // several characters.
        const std::vector<int> looks = TestLooks(part);
        m_otherUserCharaList[part].assign(kTestCharacters, 0);
        for (int& look : m_otherUserCharaList[part]) look = looks[Random::Range(0, static_cast<int>(looks.size()))];
    }
}

List<std::string> Game_Chara_Base_Chara_Viewer::GetAsyncTextureList() {
    static constexpr std::array<const char*, kTestParts> kNames{"Chara00_area1_",   "Chara00_body1_",  "Chara00_head1_",
                                                                "Chara00_hair1_",   "Chara00_helm1_",  "Chara00_ruck1_",
                                                                "Chara00_weapon1_", "Chara00_motion1_"};
    List<std::string> names = List<std::string>::Empty();
    // The eight lists are filled together to the same length, so the first one's count holds for
    // all of them.
    const int count = static_cast<int>(m_otherUserCharaList[0].size());
    if (count == 0) return names;
    for (int i = 0; i < m_otherUserCharaNum_Async; ++i) {
        // The characters after the last are the first again, as SetOtherUserChara takes them.
        const int index = (m_otherUserCharaId_Now + i) % count;
        // The names run character by character: a body look of 3 gives "Chara00_body1_3", followed
        // by the same character's head.
        for (int part = 0; part < kTestParts; ++part)
            names.Add(kNames[part] + std::to_string(m_otherUserCharaList[part][index]));
    }
    return names;
}

void Game_Chara_Base_Chara_Viewer::SetOtherUserChara() {
    if (m_otherUserCharaList[0].empty()) return;
    // Reads every part at the same place in its list, so one index stands for one whole test
    // character.
    const auto part = [](int kind) { return m_otherUserCharaList[kind][m_otherUserCharaId_Now]; };
    MakeCharaDataCharaViewer look;
    look.areaKind = part(0);
    look.bodyKind = part(1);
    look.headKind = part(2);
    look.hairKind = part(3);
    look.helmKind = part(4);
    look.ruckKind = part(5);
    look.weaponKind = static_cast<EWeaponKind>(part(6));
    MakeCharaObject(look, false);
    // Moves on only after the build, since the part numbers above are read at the current place.
    // After index 9 of ten characters comes 0.
    m_otherUserCharaId_Now = (m_otherUserCharaId_Now + 1) % m_otherUserCharaId_Max;
}

// ---- The model

void Game_Chara_Base_Chara_Viewer::Initialize() {
    // The yaw must be saved before the next line clears the object's rotation. From here on
    // m_charaModelRoot carries it, two nodes further down.
    m_rotationY = Object()->Euler().y;
    Object()->SetRotation(Quat(1, 0, 0, 0));
    // Two nodes keep the turns apart: the outer one holds the offset and the billboard rotation,
    // the inner one only the yaw. Turning the character therefore leaves its tilt towards the view
    // alone.
    const Handle<SceneObject> x = SceneObject::Create("ModelRootX", Object());
    x->SetLocalPosition(m_charaModelOffset);
    x->SetRotation(Math::FromEuler(GetBillboardRot()));
    m_charaModelRoot = SceneObject::Create("ModelRootY", x);
    // The shadow's renderer joins the model's list, so SetDrawRenderer switches it together with
    // the body.
    m_shadowObject = Game_Chara_Base::MakeShadow(Object(), Game_Chara_Base::m_shadowModelScale);
    if (m_shadowObject)
        if (const Handle<Renderer> renderer = m_shadowObject->GetInChildren<Renderer>()) m_modelRendList.Add(renderer);
}

// Hangs a part on a node of the body, at the node's origin and at scale 1; the rotation stays that
// of the template. A missing node or template gives null, which callers take as a look without
// that part.
Handle<SceneObject> Game_Chara_Base_Chara_Viewer::MakePart(const std::string& path, Handle<SceneObject> parent) {
    const Handle<SceneObject> part = parent ? Resources::Instantiate(path, parent) : nullptr;
    if (!part) return nullptr;
    part->SetLocalPosition(Vec3(0));
    part->SetLocalScale(Vec3(1));
    // Inactive children are searched too, so that no animator is left to start when one of them is
    // activated. The part then moves with the node it hangs on.
    for (const Handle<Animator>& animator : part->GetAllInChildren<Animator>(Inactive::Include)) Destroy(animator);
    return part;
}

// Replaces the whole model by the look in data. The body comes first because its skeleton supplies
// the spine, head and weapon nodes for the other parts. Part numbers that have no template leave
// that part out, but without a body nothing more is built. The second argument has no effect here.
void Game_Chara_Base_Chara_Viewer::MakeCharaObject(const MakeCharaDataCharaViewer& data, bool) {
    m_makeCharaData = data;
    if (m_body) DestroyImmediate(m_body);
    // The old list names renderers of the body just destroyed. The shadow hangs outside the body
    // and outlives it, so its renderer is entered again.
    m_modelRendList = List<Handle<Renderer>>::Empty();
    if (m_shadowObject)
        if (const Handle<Renderer> renderer = m_shadowObject->GetInChildren<Renderer>()) m_modelRendList.Add(renderer);
    // Numbers count from 0 and templates from 1: bodyKind 4 gives the tag "05", used for both the
    // template and its textures.
    const std::string bodyTag = fmt::format("{:02}", data.bodyKind + 1);
    m_body = Resources::Instantiate("Game/Chara/Body/body_" + bodyTag, m_charaModelRoot);
    if (!m_body) return;
    m_body->SetLocalPosition(Vec3(0));
    const Handle<SceneObject> spine = m_body->FindChild(kSpinePath);
    const Handle<SceneObject> head = m_body->FindChild(kHeadPath);
    m_weaponNode = m_body->FindChild("D_weapon");
    SetPartsTexture(ePartKind_chara_viewer::Body, m_body, bodyTag);
    m_targetAnimator = m_body->Get<Animator>();
    // A battle look needs the area and a weapon both; the battle area with eNONE is built without
    // clips and without a weapon.
    const bool battle = data.areaKind == kBattleArea && data.weaponKind != EWeaponKind::eNONE;
    if (battle) {
        // The battle clips are played by a ClipPlayer in place of the Animator. Looks outside
        // battle get no ClipPlayer, so motionKind has no effect on them.
        if (m_targetAnimator) Destroy(m_targetAnimator);
        const Handle<ClipPlayer> clips = m_body->Add<ClipPlayer>();
        // The viewer's scene holds the battle clips; elsewhere the body holds still.
        if (const Handle<Game_Chara_BA_AnimeSet> set = Game_Chara_BA_AnimeSet::GetInst())
            set->GetAnimeSet(clips, static_cast<eRaceKind>(data.raceKind), data.weaponKind, kCommonChara);
        // The viewer has no battle stage to take the clips' cues.
        for (const Ref<ClipState>& state : clips->States()) state->events.Clear();
        // Starts the clip last, once the set has filled the player and the cues are cleared.
        PlayAnimation(clips, data.motionKind);
    }
    const std::string headTag = fmt::format("{:02}", data.headKind + 1);
    if (const Handle<SceneObject> face = MakePart("Game/Chara/Head/head_" + headTag, head)) {
        SetPartsRenderer(face);
        SetPartsTexture(ePartKind_chara_viewer::Head, face, headTag);
        m_facialAnime = face->Add<Game_Chara_FacialAnime>();
        m_facialAnime->SetFaceData({MakeRef<CharaMotion::FaceMotionData>(
                                       kStillFaceFrames, static_cast<CharaMotion::eExpKind_Eye>(data.eyeMotionKind),
                                       static_cast<CharaMotion::eExpKind_Mouth>(data.mouthMotionKind))},
                                   false);
    }
    MakePart("Game/Chara/Blow/blow_01", head);
    const std::string hairTag = fmt::format("{:02}", data.hairKind + 1);
    if (const Handle<SceneObject> hair = MakePart("Game/Chara/Hair/hair_" + hairTag, head))
        SetPartsTexture(ePartKind_chara_viewer::Hair, hair, hairTag);
    // Helm 0 is no helm, so the number goes into the path unshifted: helmKind 3 loads helm_03.
    if (data.helmKind != 0) {
        if (const Handle<SceneObject> helm = MakePart(fmt::format("Game/Chara/Helm/helm_{:02}", data.helmKind), head))
            SetPartsTexture(ePartKind_chara_viewer::Helm, helm, fmt::format("Chara00_helm1_{}", data.helmKind));
    }
    // The weapon's kind goes in as it is but its id counts from 0: kind 2 with id 0 loads
    // weapon02_0001, the same template TestPartPath checks for look 2.
    if (battle)
        MakePart(fmt::format("Game/Weapon/weapon{:02}_{:04}", static_cast<int>(data.weaponKind), data.weaponId + 1),
                 m_weaponNode);
    // Only the map area shows the rucksack; ruckKind 0 loads Ruck001.
    if (data.areaKind == 0) MakePart(fmt::format("Game/Chara/Misc/Ruck{:03}", data.ruckKind + 1), spine);
    m_body->SetLocalRotation(Quat(1, 0, 0, 0));
    m_body->SetLocalScale(Vec3(1));
    // Gives the character its starting yaw again. A CharaViewerRotationModel in the scene sets
    // this angle anew at its next update, with the drag added.
    m_charaModelRoot->SetLocalEuler({0, m_rotationY, 0});
}

// Enters the part's renderer in the model's list and sets its textures by name. A part without a
// renderer among its direct children is left alone and not listed.
void Game_Chara_Base_Chara_Viewer::SetPartsTexture(ePartKind_chara_viewer kind, Handle<SceneObject> targetObj,
                                                   const std::string& charaIdTag) {
    const Handle<Renderer> renderer = targetObj ? FirstChildRenderer(targetObj) : nullptr;
    if (!renderer) return;
    m_modelRendList.Add(renderer);
    const std::string tag = m_PartTextureTag[static_cast<int>(kind)];
    const std::string name = "Ch" + charaIdTag;
    List<Ref<Material>> materials = renderer->OwnMaterials();
    if (kind == ePartKind_chara_viewer::Body) {
        // A slot whose material names none of the three keeps its own material.
        for (const Ref<Material>& material : materials) {
            // The slot is recognised by a piece of the material's name, and the first match wins.
            // For the tag "05" a "body1" slot takes Ch05_body1_00000. A "skin" slot takes
            // Ch05_face_00000, which follows the body's number and not that of the head worn with
            // it.
            const std::string& slot = material->name;
            const char* suffix = slot.find("body0") != std::string::npos   ? "_body0_00000"
                                 : slot.find("body1") != std::string::npos ? "_body1_00000"
                                 : slot.find("skin") != std::string::npos  ? "_face_00000"
                                                                           : nullptr;
            if (suffix) material->texture = TextureNamed(name + suffix);
        }
        return;
    }
    // The other parts have their texture on the first material alone, so the renderer must have
    // one. The head's tag is "face": head "03" takes Ch03_face_00000, and for eyes and mouth
    // Ch03_face_eye_00000 and Ch03_face_mouth_00000.
    const Ref<Material>& first = materials[0];
    first->texture = TextureNamed(name + "_" + tag + "_00000");
    if (kind == ePartKind_chara_viewer::Head) {
        first->SetTexture(Material::kEyeTexture, TextureNamed(name + "_" + tag + "_eye_00000"));
        first->SetTexture(Material::kMouthTexture, TextureNamed(name + "_" + tag + "_mouth_00000"));
    }
}

void Game_Chara_Base_Chara_Viewer::SetPartsRenderer(Handle<SceneObject> targetObj) {
    if (const Handle<Renderer> renderer = targetObj ? FirstChildRenderer(targetObj) : nullptr)
        m_modelRendList.Add(renderer);
}

// An empty name leaves the player as it is, which is the case for a look with no motionKind.
void Game_Chara_Base_Chara_Viewer::PlayAnimation(Handle<ClipPlayer> anim, const std::string& name) {
    if (anim && !name.empty()) anim->Play(name);
}

// Empties the weapon node before looking at the kind, so a kind without a tool here leaves the
// hand empty. A weapon hung there by MakeCharaObject goes as well.
void Game_Chara_Base_Chara_Viewer::SetPickUpTool(ePickUpToolKind kind) {
    if (!m_weaponNode) return;
    for (const Handle<SceneObject>& child : m_weaponNode->Children()) Destroy(child);
    int look = 0;
    switch (kind) {
        case ePickUpToolKind::Pickaxe: look = m_makeCharaData.pickaxeId; break;
        case ePickUpToolKind::Fishing: look = m_makeCharaData.fishingId; break;
        case ePickUpToolKind::CatchNet: look = m_makeCharaData.catchNetId; break;
        default: return;
    }
    // The tool ids are used unshifted, so the default id 1 ends the path in _001. The literal 0
    // before the kind gives two digits only for kinds below 10.
    if (const Handle<SceneObject> tool = Resources::Instantiate(
            fmt::format("Game/PickUpTool/pick_up_tool0{}_{:03}", static_cast<int>(kind), look), m_weaponNode)) {
        tool->SetLocalPosition(Vec3(0));
        tool->SetLocalRotation(Quat(1, 0, 0, 0));
    }
}

// Entries can outlast their renderer, hence the check. SetDrawShadow comes here too and so
// switches the whole model, not the shadow alone.
void Game_Chara_Base_Chara_Viewer::SetDrawRenderer(bool enabled) {
    for (const Handle<Renderer>& renderer : m_modelRendList)
        if (renderer) renderer->SetEnabled(enabled);
}

// Searches depth first, starting with parentNode itself, so among equal names the first in child
// order wins.
Handle<SceneObject> Game_Chara_Base_Chara_Viewer::GetTransform(Handle<SceneObject> parentNode,
                                                               std::string_view nodeName) {
    if (!parentNode) return nullptr;
    if (parentNode->Name() == nodeName) return parentNode;
    for (const Handle<SceneObject>& child : parentNode->Children())
        if (const Handle<SceneObject> found = GetTransform(child, nodeName)) return found;
    return nullptr;
}

// ---- The enemy viewer

const List<std::string> EnemyViewer::kEyeNames{"通常",   "閉じる", "怒り",  "ウィンク",
                                               "被ダメ", "予備2",  "予備3", "予備4"};
// ShowFace casts a place in these two name lists straight to the expression's number, so their
// order must stay that of the enumerations.
const List<std::string> EnemyViewer::kMouthNames{"通常",   "にっこり", "開く",  "ニカッ",
                                                 "被ダメ", "予備2",    "予備3", "予備4"};

// OnChangeEnemy counts through the same entries and must skip the same two, or a picked name would
// select another kind.
List<std::string> EnemyViewer::EnemyKindNames() {
    List<std::string> names = List<std::string>::Empty();
    for (const EnumNames::Entry& entry : NamesOf(eEnemyKind{}).Entries())
        if (entry.value != static_cast<int>(eEnemyKind::None) && entry.value != static_cast<int>(eEnemyKind::EnumMax))
            names.Add(std::string(entry.name));
    return names;
}

void EnemyViewer::OnWake() {
    m_vsEnemyName = EnemyKindNames();
    CreateModel();
}

void EnemyViewer::CreateModel() {
    if (m_goEnemy) Destroy(m_goEnemy);
    m_goEnemy = nullptr;
}

void EnemyViewer::OnChangeEnemy(int index) {
    // The kinds' numbers have gaps, so an option is the kind it names rather than its position plus one.
    const List<EnumNames::Entry> kinds(NamesOf(eEnemyKind{}).Entries());
    // Counts only the kinds on offer. With offered kinds numbered 1, 2 and 5, index 2 selects 5;
    // an index past the last leaves the kind unchanged.
    int listed = -1;
    for (const EnumNames::Entry& entry : kinds) {
        if (entry.value == static_cast<int>(eEnemyKind::None) || entry.value == static_cast<int>(eEnemyKind::EnumMax))
            continue;
        if (++listed == index) m_eEnemyKind = static_cast<eEnemyKind>(entry.value);
    }
    m_iEnemyOption = index;
    CreateModel();
}

void EnemyViewer::OnChangeEnemySubID(int index) {
    // The sub numbers count from 1 as the list shows them, so option 0 is sub number 1.
    m_iKind = index + 1;
    m_iSubOption = index;
    CreateModel();
}

void EnemyViewer::OnChangeMotion(int index) {
    m_iAnimationIndex = index;
    // The name list starts out empty, so the index has to be checked before it is used. The choice
    // is remembered even when nothing can play it.
    if (m_sAnim && m_vsAnimationName.HasIndex(index)) m_sAnim->CrossFade(m_vsAnimationName[index], 0.5f);
}

void EnemyViewer::OnChangeEyePattern(int index) {
    m_iEye = index;
    ShowFace();
}

void EnemyViewer::OnChangeMouthPattern(int index) {
    m_iMouth = index;
    ShowFace();
}

// Sends eye and mouth together, so changing one keeps the other as chosen. With no face the choice
// is only stored.
void EnemyViewer::ShowFace() {
    if (!m_sFace) return;
    m_sFace->SetFaceData({MakeRef<CharaMotion::FaceMotionData>(0, static_cast<CharaMotion::eExpKind_Eye>(m_iEye),
                                                               static_cast<CharaMotion::eExpKind_Mouth>(m_iMouth))},
                         true);
}

void EnemyViewer::OnUpdate() {
    // The zoom comes before the returns below, so the wheel works without a drag. Turning the
    // wheel by +1 raises the size by 0.1 and shows more of the scene.
    if (m_sCamera)
        m_sCamera->orthographicSize =
            std::clamp(m_sCamera->orthographicSize + kZoomStep * Input::Wheel(), kSmallestZoom, kLargestZoom);
    const std::span<const Touch> touches = Input::Touches();
    const Touch* mouse = touches.empty() ? nullptr : &touches[0];
    if (!mouse || mouse->IsLifted()) {
        m_bKeyDown = false;
        return;
    }
    // The first touch only marks where the drag starts, so the model does not jump to the pointer.
    if (mouse->phase == TouchPhase::Began) {
        m_bKeyDown = true;
        m_fPos = mouse->position.x;
        return;
    }
    // Ignores a touch whose beginning was not seen here, as m_fPos would be left over from an
    // earlier drag.
    if (!m_bKeyDown) return;
    // Adds just the step since the last update, one degree for each unit of x: moving from 200 to
    // 170 adds 30. Moving the mark along keeps the step from being counted twice.
    m_fAngle += m_fPos - mouse->position.x;
    m_fPos = mouse->position.x;
    if (m_goRoot) m_goRoot->SetLocalEuler({0, m_fAngle, 0});
}

void EnemyViewer::OnGui() {
    // Right of the frame counter.
    DebugGui::Begin("EnemyViewer", {130, 10, 0, 0});
    // One row with a drop-down and two step buttons. At either end a button returns the same
    // option and reports no change, while a pick in the drop-down is always reported. The new
    // option is written to chosen before the caller's handler runs.
    const auto list = [](std::string_view id, const List<std::string>& entries, int& chosen) {
        DebugGui::BeginHorizontal();
        int wanted = chosen;
        const bool picked = DebugGui::DropDown(id, entries, wanted, 160);
        if (DebugGui::Button(fmt::format("<##{}", id))) wanted = OnPrev(wanted, entries.Count());
        if (DebugGui::Button(fmt::format(">##{}", id))) wanted = OnNext(wanted, entries.Count());
        DebugGui::EndHorizontal();
        const bool changed = picked || wanted != chosen;
        chosen = wanted;
        return changed;
    };
    if (list("enemy", m_vsEnemyName, m_iEnemyOption)) OnChangeEnemy(m_iEnemyOption);
    static const List<std::string> kSubIds{"1", "2", "3", "4"};
    if (list("sub", kSubIds, m_iSubOption)) OnChangeEnemySubID(m_iSubOption);
    // The handlers store motion, eye and mouth themselves, so the rows work on copies.
    int motion = m_iAnimationIndex;
    if (list("motion", m_vsAnimationName, motion)) OnChangeMotion(motion);
    int eye = m_iEye, mouth = m_iMouth;
    if (list("eye", kEyeNames, eye)) OnChangeEyePattern(eye);
    if (list("mouth", kMouthNames, mouth)) OnChangeMouthPattern(mouth);
    DebugGui::End();
}

// ---- The rotation and the orbit

void CharaViewerRotationModel::OnUpdate() {
    // Takes the drag first, so the turn below shows this update's angle.
    Drag();
    // The character turns with the angle, from the facing the scene gave it.
    if (!m_sModel) m_sModel = SceneObject::FindFirst<Game_Chara_Base_Chara_Viewer>();
    // Sets the sum anew instead of adding to the node's angle: a yaw of 180 with a drag of 30
    // gives 210 at every update. This also restores the drag after MakeCharaObject has reset the
    // node.
    if (m_sModel && m_sModel->m_charaModelRoot)
        m_sModel->m_charaModelRoot->SetLocalEuler({0, m_sModel->m_rotationY + m_fAngle, 0});
}

void CharaViewerRotationModel::Drag() {
    const std::span<const Touch> touches = Input::Touches();
    const Touch* mouse = touches.empty() ? nullptr : &touches[0];
    // A lost camera ends the drag as lifting does, since no world position can be measured.
    if (!mouse || mouse->IsLifted() || !m_sCamera) {
        m_bKeyDown = false;
        return;
    }
    // The pointer's world x where the character stands: a perspective view sees no width at all at its own eye, where
    // every point of the screen lies on the camera.
    const Handle<SceneObject> eye = m_sCamera->Object();
    // The distance to the target along the view direction, not in a straight line, because that is
    // the depth ScreenToWorld works with. The near plane is the least value, for a camera that has
    // moved up to or past the target.
    const float depth =
        std::max(glm::dot(Camera_Move_CharaViewer::targetPos - eye->Position(), eye->Forward()), m_sCamera->nearClip);
    const float x = m_sCamera->ScreenToWorld(Vec3(mouse->position, depth)).x;
    if (mouse->phase == TouchPhase::Began) {
        m_bKeyDown = true;
        m_fPos = x;
        return;
    }
    if (!m_bKeyDown) return;
    // Dragging towards smaller world x raises the angle.
    m_fAngle += kDragDegreesAWorldUnit * (m_fPos - x);
    m_fPos = x;
}

void Camera_Move_CharaViewer::OnStart() {
    target = SceneObject::Find("Model");
    // Aims one unit above the object's origin. The point is static because
    // CharaViewerRotationModel reads it for its depth; without a "Model" it keeps its earlier
    // value, at first the origin.
    if (target) targetPos = target->Position() + Vec3(0, 1, 0);
    Object()->LookAt(targetPos);
}

void Camera_Move_CharaViewer::OnUpdate() {
    // Facing the target first makes the wheel move along the line to it, and gives the turn below
    // axes that match the view.
    Object()->LookAt(targetPos);
    if (!target) target = SceneObject::Find("Model");
    const Handle<SceneObject> self = Object();
    self->SetPosition(self->Position() + self->Forward() * Input::RawAxis("Mouse ScrollWheel"));
    const Vec3 up = self->Rotation() * Math::kUp, right = self->Rotation() * Math::kRight;
    // Horizontal input turns about the camera's up and vertical input about its right; both
    // together give one slanted axis.
    const Vec3 axis = up * Input::RawAxis("Horizontal") + right * Input::RawAxis("Vertical");
    // Without input the axis has no length, and normalizing it would put invalid numbers into the
    // position.
    if (glm::length(axis) <= 0) return;
    // One degree an update however strong the input, so a quarter circle takes 90 updates.
    const Quat turn = glm::angleAxis(glm::radians(1.0f), glm::normalize(axis));
    // Position and rotation take the same turn, which keeps the distance to the target and keeps
    // the camera facing it.
    self->SetPosition(targetPos + turn * (self->Position() - targetPos));
    self->SetRotation(turn * self->Rotation());
}
