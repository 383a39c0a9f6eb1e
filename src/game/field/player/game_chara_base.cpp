/*
 * Builds a field character's model from separately loaded parts, as a MakeCharaData describes it,
 * and then animates, turns and decorates it. A request collects its asset paths with GetAssetList;
 * if they are loaded the model is built in the same call, otherwise the request waits in
 * m_loadData and OnUpdate tries it again through LoadModel. InstantiateModel runs the Change
 * methods, which compare the new description with the shown one in m_makeCharaData and leave a
 * slot alone when it already fits, so that field may be replaced only after they have run. The
 * other parts hang from nodes inside the body, which is why ChangeBody takes them off and hangs
 * them back when it swaps the body.
 */
#include "game/field/player/game_chara_base.h"

#include <cctype>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/audiofx/effect_define.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/core/boot/scene_tools.h"
#include "game/core/util/chara_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_color_conversion.h"
#include "game/field/player/chara_model_info.h"
#include "game/field/player/game_chara_facial_anime.h"
#include "game/field/player/spring_bone.h"

COMPONENT(Game_Chara_Base, Game_Mover_Base)

const std::array<const char*, 5> Game_Chara_Base::m_animatorPath{
    "Game/Chara/Anime/MapArea/Male", "Game/Chara/Anime/MapArea/Game_Chara00", "Game/Chara/Anime/MapArea/Oregano",
    "Game/Chara/Anime/MapArea/Oldman", "Game/Chara/Anime/MapArea/Macho"};

namespace {

constexpr int kAuraLayer = 13;
// A shadow or aura asked for with a scale below this is not made at all, so a scale of 0 is the
// way to have none.
constexpr float kMinShadowScale = 0.1f;
// The comparison is strict: a quality whose number is 4 shows no effect, one of 5 does.
constexpr int kQualityEffectAbove = 4;
// In degrees: a turn that ends this close to its goal counts as finished.
constexpr float kRotateDone = 0.1f;
constexpr int kRotateSettleFrames = 30;

// Any kind other than Human_Male gives "f". The letter ends the names of skin, eye and mouth
// textures.
std::string Gender(eRaceKind kind) {
    return kind == eRaceKind::Human_Male ? "m" : "f";
}

// Places a part under a node: at its origin, unturned, at scale one.
void Attach(Handle<SceneObject> part, Handle<SceneObject> node) {
    if (!part) return;
    part->SetParent(node);
    // The three values are relative to the parent, so they are written after SetParent; written
    // before, they would refer to the old node.
    part->SetLocalPosition(Vec3(0));
    part->SetLocalRotation(Math::kNoRotation);
    part->SetLocalScale(Vec3(1));
}

// Null while the master table is not there. Callers also test the row's MDL before they read model
// data from it.
Ref<MasterChara> CharaRow(int chara) {
    return MasterData::Chara ? MasterData::Chara->Load(chara) : nullptr;
}

}  // namespace

// ---- Paths

std::string Game_Chara_Base::GetHeadPath(int id) {
    return id == 0 ? "" : Format::Composite("Game/Chara/Head/head{0:D4}", id);
}

// The helm decides which cut of the hair is used. A helm of kind eCOVER or eFACE leaves no hair,
// hence the empty path; eHALF and eFOOD take a model of their own by suffix. A colour of 1 or more
// switches to the recolourable model: id 7 with colour 2 under an eHALF helm gives
// "Game/Chara/Custom/Hair/c_hair0007_h", with colour 0 and no helm "Game/Chara/Hair/hair0007".
std::string Game_Chara_Base::GetHairPath(int id, int color, int helm, int chara) {
    if (id == 0) return "";
    std::string suffix;
    switch (GetHelmKind(chara, helm)) {
        case EHelmKind::eCOVER:
        case EHelmKind::eFACE: return "";
        case EHelmKind::eHALF: suffix = "_h"; break;
        case EHelmKind::eFOOD: suffix = "_f"; break;
        default: break;
    }
    return Format::Composite(color < 1 ? "Game/Chara/Hair/hair{0:D4}" : "Game/Chara/Custom/Hair/c_hair{0:D4}", id) +
           suffix;
}

std::string Game_Chara_Base::GetHairTexPath(int id, int color) {
    return color == 0 ? "" : Format::Composite("Game/Chara/Custom/Hair/Texture/Ch_hair_{0:D4}_{1:D2}", id, color);
}

std::string Game_Chara_Base::GetHelmPath(int id) {
    return Format::Composite("Game/Chara/Helm/helm{0:D4}", id);
}

// Id 0 is a real body, not "none", and the one id that has a model for each sex: body0000f or
// body0000m. Other ids share one model.
std::string Game_Chara_Base::GetBodyPath(int id, eRaceKind kind) {
    std::string path = Format::Composite("Game/Chara/Body/body{0:D4}", id);
    if (id == 0) path += kind == eRaceKind::Human_Female ? "f" : "m";
    return path;
}

// The folder name comes from the enumerator's name without its first letter and in lower case, so
// eBOW with id 12 gives "Game/Chara/Weapon/bow0012". Renaming an enumerator therefore changes the
// asset path. eDUAL and eKNUCKLE return two paths, left then right, and ChangeWeapon relies on
// that order; id 0 returns an empty list, which must not be indexed.
List<std::string> Game_Chara_Base::GetWeaponPath(int id, EWeaponKind kind) {
    if (id == 0) return List<std::string>::Empty();
    std::string name = NamesOf(kind).Name(static_cast<int>(kind));
    if (!name.empty()) name.erase(0, 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string path = "Game/Chara/Weapon/" + name + Format::Composite("{0:D4}", id);
    if (kind == EWeaponKind::eDUAL || kind == EWeaponKind::eKNUCKLE) return {path + "_l", path + "_r"};
    return {path};
}

std::string Game_Chara_Base::GetShieldPath(int id) {
    return id == 0 ? "" : Format::Composite("Game/Chara/Shield/shield{0:D4}", id);
}

std::string Game_Chara_Base::GetFaceAccessoryPath(int id) {
    return id == 0 ? "" : Format::Composite("Game/Chara/Accessory/acc_face{0:D4}", id);
}

std::string Game_Chara_Base::GetBackAccessoryPath(int id) {
    return id == 0 ? "" : Format::Composite("Game/Chara/Accessory/acc_back{0:D4}", id);
}

// Characters from id 3 on have one fixed skin of their own, and colour and sex are ignored: id 5
// gives Ch_face_0005. Below 3 the colour and sex choose it: colour 2 on a male gives Ch_face_02m.
std::string Game_Chara_Base::GetSkinTexPath(int charaID, int color, eRaceKind raceKind) {
    if (charaID >= 3) return Format::Composite("Game/Chara/Custom/Skin/Ch_face_{0:D4}", charaID);
    return Format::Composite("Game/Chara/Custom/Skin/Ch_face_{0:D2}", color) + Gender(raceKind);
}

// Either empty, for colour 0, or exactly two paths with the eye first and the mouth second;
// SetFaceTexture reads them by index. The mouth varies with the sex alone.
List<std::string> Game_Chara_Base::GetFaceTexPath(int eye, int color, eRaceKind raceKind) {
    if (color == 0) return List<std::string>::Empty();
    const std::string gender = Gender(raceKind);
    return {Format::Composite("Game/Chara/Custom/Face/Ch_face_eye_{0:D4}_{1:D2}", eye, color) + gender,
            "Game/Chara/Custom/Face/Ch_face_mouth_0001_01" + gender};
}

// A helm can behave differently on one character: an entry for charaID in the helm's own list wins
// over the helm's default. No helm, a missing table and an unknown id are treated as eNORMAL,
// which hides nothing.
EHelmKind Game_Chara_Base::GetHelmKind(int charaID, int helmID) {
    if (helmID == 0 || !MasterData::ModelInfo) return EHelmKind::eNORMAL;
    const Ref<HelmInfo> info =
        MasterData::ModelInfo->Helm.Find([&](const Ref<HelmInfo>& row) { return row->iID == helmID; });
    if (!info) return EHelmKind::eNORMAL;
    const auto unique = info->vUnique.Find([&](const Ref<HelmInfo::Unique>& row) { return row->iChara == charaID; });
    return unique ? unique->eKind : info->eDefault;
}

// The paths that must be loaded before a build. CreatePart, ChangeBody and LoadTexture take only
// what is already loaded and never start a load themselves, so a new kind of part or texture has
// to be added here too or it will not appear.
List<std::string> Game_Chara_Base::GetAssetList(const Ref<MakeCharaData>& mk) {
    auto list = List<std::string>::Empty();
    if (!mk) return list;
    const auto add = [&list](const std::string& path) {
        if (!path.empty()) list.Add(path);
    };
    if (mk->headId > 0) {
        add(GetHeadPath(mk->headId));
        for (const std::string& path : GetFaceTexPath(mk->eyeId, mk->eyeColor, mk->raceKind)) add(path);
    }
    if (mk->rollKind == ERollKind::ePLAYABLE) add(GetSkinTexPath(mk->charaId, mk->skinColor, mk->raceKind));
    const EHelmKind helm = GetHelmKind(mk->charaId, mk->helmId);
    if (mk->hairId > 0 && helm != EHelmKind::eCOVER && helm != EHelmKind::eFACE) {
        add(GetHairPath(mk->hairId, mk->hairColor, mk->helmId, mk->charaId));
        if (mk->hairColor > 0) add(GetHairTexPath(mk->hairId, mk->hairColor));
    }
    // Added without a test of the id, because body 0 exists.
    add(GetBodyPath(mk->bodyId, mk->raceKind));
    if (mk->helmId > 0) add(GetHelmPath(mk->helmId));
    if (mk->accId1 > 0) add(GetFaceAccessoryPath(mk->accId1));
    if (mk->accId2 > 0) add(GetBackAccessoryPath(mk->accId2));
    if (mk->weaponId > 0)
        for (const std::string& path : GetWeaponPath(mk->weaponId, mk->weaponKind)) add(path);
    if (mk->shieldId > 0) add(GetShieldPath(mk->shieldId));
    return list;
}

// ---- Life

void Game_Chara_Base::OnWake() {
    Initialize();
}

void Game_Chara_Base::Initialize() {
    const Handle<SceneObject> self = Object();
    // The turn of the scene object is moved into m_rotationY and the object itself is set upright.
    // From then on the facing belongs to the model root, so the object's other children, such as
    // the shadow, do not turn with the model.
    m_rotationY = self->Euler().y;
    self->SetRotation(Math::kNoRotation);
    // Two nested roots keep two rotations apart: ModelRootX carries the fixed billboard tilt and
    // the offset, ModelRootY below it the facing and the character's scale. The parts of the model
    // go under ModelRootY.
    const Handle<SceneObject> rootX = SceneObject::Create("ModelRootX", self);
    rootX->SetLocalPosition(m_charaModelOffset);
    rootX->SetLocalScale(Vec3(1));
    rootX->SetRotation(Math::FromEuler(GetBillboardRot()));
    m_charaModelRoot = SceneObject::Create("ModelRootY", rootX);
    m_shadowObject = MakeShadow(self, m_shadowModelScale);
    // The shadow's renderer joins the list so that SetDrawRenderer hides it together with the
    // model.
    if (m_shadowObject)
        if (const Handle<Renderer> renderer = m_shadowObject->GetInChildren<Renderer>(Inactive::Include))
            m_modelRendList.Add(renderer);
}

void Game_Chara_Base::OnUpdate() {
    // A waiting model is built before the mover's own update, so that update already finds it.
    LoadModel();
    Game_Mover_Base::OnUpdate();
}

void Game_Chara_Base::OnDestroy() {
    if (!m_isLoaded || !m_loadData) return;
    for (const std::string& path : m_loadData->assetList)
        if (AssetBundleManager::IsExistObjectRefs(path)) AssetBundleManager::Unload(path, true);
}

// ---- Requests

void Game_Chara_Base::MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts,
                                      eAnimator anim) {
    // Kept in a field because the build that reads it may happen some frames later.
    m_animKind = anim;
    LoadRequestModel(data, springFlag, ignoreOptionParts);
}

void Game_Chara_Base::MakeCharaObject(int charaId) {
    const Ref<MakeCharaData> data = MakeCharaData::MakeDefaultData(charaId, "");
    // Without default data the request is dropped by LoadRequestModel; the EnumMax passed then is
    // only a filler.
    MakeCharaObject(data, false, false, data ? data->animKind : eAnimator::EnumMax);
}

// Swaps the body or its skin alone. Head, hair and equipment are kept and, if the body is
// replaced, hung on the new one.
void Game_Chara_Base::UpdateCharaModel(const Ref<MakeCharaData>& data, bool springFlag, bool) {
    ChangeBody(data, springFlag);
}

// One request at most is waiting: a newer one replaces m_loadData, so the last one asked for is
// the one built. The description is cloned into it, so changes the caller makes to its data while
// the assets load do not reach the build.
void Game_Chara_Base::LoadRequestModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts) {
    if (!mk) return;
    const List<std::string> paths = GetAssetList(mk);
    // A character made under a part of the field that is switched off, as another player's avatar is while this one
    // fights, has not woken and has no model root yet: its model is built at its first update once it has.
    if (!m_charaModelRoot) {
        m_loadData =
            MakeRef<LoadInfo>(LoadInfo{LoadInfo::EStep::eWAIT, mk->Clone(), springFlag, ignoreOptionParts, paths});
        if (!m_hasBuilt) m_makeCharaData = mk;
        if (!AssetBundleManager::IsLoad(paths))
            for (const std::string& path : paths) AssetBundleManager::Load(path);
        m_isLoaded = false;
        return;
    }
    if (AssetBundleManager::IsLoad(paths)) {
        // An older request still waiting is dropped here; otherwise LoadModel would later build it
        // over this newer one.
        m_loadData = nullptr;
        InstantiateModel(mk, springFlag, ignoreOptionParts);
        return;
    }
    m_loadData = MakeRef<LoadInfo>(LoadInfo{LoadInfo::EStep::eWAIT, mk->Clone(), springFlag, ignoreOptionParts, paths});
    // Once a model stands, the shown description stays until the next build, also while a second request waits:
    // the build compares with what is shown.
    if (!m_hasBuilt) m_makeCharaData = mk;
    // The old model, if there is one, is hidden while the new assets load. InstantiateModel
    // switches the root on again.
    m_charaModelRoot->SetActive(false);
    for (const std::string& path : paths) AssetBundleManager::Load(path);
    m_isLoaded = false;
}

void Game_Chara_Base::LoadModel() {
    if (!m_loadData) return;
    if (m_loadData->step == LoadInfo::EStep::eWAIT) {
        // This waits until the asset manager has nothing left to load, not just for this
        // character's own paths, so loads asked for elsewhere can delay the model.
        if (!AssetBundleManager::IsLoadAll()) return;
        m_loadData->step = LoadInfo::EStep::eEND;
    }
    // The local reference keeps the record alive: InstantiateModel receives a reference into it
    // and clears m_loadData before it returns.
    const Ref<LoadInfo> load = m_loadData;
    InstantiateModel(load->makeCharaData, load->springFlag, load->ignoreOptionParts);
}

// The order of the steps matters. Head, hair and helm come before the body; on a first build they
// wait under the model root until ChangeBody hangs them on its nodes. Weapon, shield and
// accessories follow, when those nodes exist. With ignoreOptionParts the weapon and shield slots
// are left as they are, not emptied.
void Game_Chara_Base::InstantiateModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts) {
    if (!mk) return;
    m_charaModelRoot->SetActive(true);
    ChangeHead(mk);
    ChangeHair(mk);
    ChangeHelm(mk->helmId);
    ChangeBody(mk, springFlag);
    if (!ignoreOptionParts) {
        ChangeWeapon(mk->weaponKind, mk->weaponId, mk->weaponQuality);
        // Paired weapons hold their second blade in the shield slot, so a shield must not be put
        // there.
        if (mk->weaponKind != EWeaponKind::eDUAL && mk->weaponKind != EWeaponKind::eKNUCKLE)
            ChangeShield(mk->shieldId, mk->dispShield);
    }
    ChangeFaceAccessory(mk->accId1);
    ChangeBackAccessory(mk->accId2);
    if (mk->helmId > 0) {
        const EHelmKind helm = GetHelmKind(mk->charaId, mk->helmId);
        const Ref<MasterChara> row = CharaRow(mk->charaId);
        // The helm is shifted to suit the head, by an offset found by head id in the character's
        // model data. This has to come after ChangeBody, since hanging the helm on a new body sets
        // its position back to zero.
        if ((helm == EHelmKind::eNORMAL || helm == EHelmKind::eHEAD) && row && row->MDL)
            if (const auto offset = row->MDL->avHelmOffset.Find(
                    [&](const Ref<CharaModelInfo::HelmOffset>& o) { return o->id == mk->headId; });
                offset && Part(eModelKind::eHELM))
                Part(eModelKind::eHELM)->SetLocalPosition({0, 0, offset->offsetY});
    }
    // Only now may the shown description change. Set earlier, it would equal the requested one and
    // the Change methods would take the old parts for the new.
    m_makeCharaData = mk->Clone();
    m_hasBuilt = true;
    if (springFlag && m_springManager) m_springManager->Reset();
    ChangeAnimator(m_animKind);
    InitAnim();
    m_isLoaded = true;
    m_loadData = nullptr;
}

// Works before and after the build: a standing model has its weapon and shield nodes switched off,
// a waiting request is told not to make those parts in the first place.
void Game_Chara_Base::SetActiveOffWeapon() {
    if (m_isLoaded) {
        if (m_weaponNode) m_weaponNode->SetActive(false);
        if (m_shieldNode) m_shieldNode->SetActive(false);
    } else if (m_loadData) {
        m_loadData->ignoreOptionParts = true;
    }
}

// ---- Parts

void Game_Chara_Base::DestroyPart(eModelKind kind) {
    Handle<SceneObject>& part = Part(kind);
    if (part) DestroyImmediate(part);
    part = nullptr;
    if (kind == eModelKind::eSHIELD) m_shieldIsSecondBlade = false;
}

void Game_Chara_Base::AddRenderer(Handle<SceneObject> part) {
    // Only the first direct child with a renderer is recorded; renderers deeper in the part, or on
    // later children, are not reached by SetDrawRenderer.
    for (const Handle<SceneObject>& child : part->Children())
        if (const Handle<Renderer> renderer = child->Get<Renderer>()) {
            m_modelRendList.Add(renderer);
            return;
        }
}

// Fills one slot from a loaded asset, or logs that the model was not found and returns null. The
// old part is destroyed only after the new source has been checked, so on failure the slot keeps
// what it held when this was called.
Handle<SceneObject> Game_Chara_Base::CreatePart(eModelKind kind, Handle<SceneObject> parent, const std::string& path) {
    const List<BundleObject> objects =
        AssetBundleManager::IsLoad(path) ? AssetBundleManager::Get(path) : List<BundleObject>{};
    const Handle<SceneObject> source = objects.Count() > 0 ? objects[0].AsTemplate() : nullptr;
    if (!source || objects.Exists([](const BundleObject& o) { return !o; })) {
        Log::Problem("モデルが見つからなかった " + path);
        return nullptr;
    }
    DestroyPart(kind);
    // Without its node, as on the first build before the body is made, the part waits under the model's root.
    const Handle<SceneObject> node = parent ? parent : m_charaModelRoot;
    const Handle<SceneObject> part = Instantiate(source, node);
    Attach(part, node);
    Part(kind) = part;
    AddRenderer(part);
    part->SetLayerRecursively(m_charaModelRoot->Layer());
    return part;
}

// A helm of kind eCOVER asks for no head, which is expressed as id 0. The head is rebuilt also
// when only the race, eye or colour differs, because those choose the textures put on it below.
void Game_Chara_Base::ChangeHead(const Ref<MakeCharaData>& data) {
    const EHelmKind helm = GetHelmKind(data->charaId, data->helmId);
    const int id = helm == EHelmKind::eCOVER ? 0 : data->headId;
    const MakeCharaData& shown = *m_makeCharaData;
    if (id == shown.headId && Part(eModelKind::eHEAD) && data->raceKind == shown.raceKind &&
        data->eyeColor == shown.eyeColor && data->skinColor == shown.skinColor && data->eyeId == shown.eyeId)
        return;
    DestroyPart(eModelKind::eHEAD);
    // The face animation is a component of the head just destroyed. While it is null, SetFace does
    // nothing.
    m_facialAnime = nullptr;
    if (id < 1) return;
    const Handle<SceneObject> head = CreatePart(eModelKind::eHEAD, m_faceNode, GetHeadPath(id));
    if (!head) return;
    // GetNode_Head remembers its find; forgetting it makes the next call search again with the new
    // head in place.
    m_headNode = nullptr;
    m_facialAnime = head->Add<Game_Chara_FacialAnime>();
    if (data->rollKind == ERollKind::ePLAYABLE) {
        SetSkinTexture(head, data->charaId, data->skinColor, data->raceKind);
        SetFaceTexture(head, data->eyeId, data->eyeColor, data->raceKind);
    }
}

void Game_Chara_Base::ChangeHair(const Ref<MakeCharaData>& data) {
    const MakeCharaData& shown = *m_makeCharaData;
    const EHelmKind helm = GetHelmKind(data->charaId, data->helmId);
    const bool hidden = helm == EHelmKind::eCOVER || helm == EHelmKind::eFACE;
    // Whether the face shows depends on the helm alone, with or without hair.
    m_existFace = !hidden;
    // The helm id is compared as well, because another helm can need another cut of the same hair.
    if (data->helmId == shown.helmId && data->hairId == shown.hairId && data->hairColor == shown.hairColor &&
        Part(eModelKind::eHAIR))
        return;
    DestroyPart(eModelKind::eHAIR);
    if (data->hairId < 1 || hidden) return;
    CreateHair(data->hairId, data->hairColor, data->helmId, data->charaId);
}

void Game_Chara_Base::CreateHair(int id, int color, int helmId, int charaId) {
    const Handle<SceneObject> hair = CreatePart(eModelKind::eHAIR, m_faceNode, GetHairPath(id, color, helmId, charaId));
    if (!hair) return;
    SetHairTexture(hair, id, color);
    // An eHEAD helm keeps the ordinary hair model and hides just its optional piece, where the
    // other kinds that alter hair switch the model or leave it out.
    if (GetHelmKind(charaId, helmId) == EHelmKind::eHEAD)
        if (const Handle<SceneObject> option = hair->FindDescendant("hair_option01")) option->SetActive(false);
}

void Game_Chara_Base::ChangeHelm(int id) {
    if (id == m_makeCharaData->helmId && Part(eModelKind::eHELM)) return;
    DestroyPart(eModelKind::eHELM);
    if (id > 0) CreatePart(eModelKind::eHELM, m_faceNode, GetHelmPath(id));
}

void Game_Chara_Base::ChangeFaceAccessory(int id) {
    if (id == m_makeCharaData->accId1 && Part(eModelKind::eACC_FACE)) return;
    DestroyPart(eModelKind::eACC_FACE);
    if (id > 0) CreatePart(eModelKind::eACC_FACE, m_faceNode, GetFaceAccessoryPath(id));
}

void Game_Chara_Base::ChangeBackAccessory(int id) {
    if (id == m_makeCharaData->accId2 && Part(eModelKind::eACC_BACK)) return;
    DestroyPart(eModelKind::eACC_BACK);
    if (id > 0) CreatePart(eModelKind::eACC_BACK, m_backNode, GetBackAccessoryPath(id));
}

// Replaces the weapon unless id, kind and quality all match the one standing. An id of 0 or less
// just removes it, and that return also keeps the empty path list for id 0 from being indexed.
void Game_Chara_Base::ChangeWeapon(EWeaponKind kind, int id, EQuality quality) {
    const MakeCharaData& shown = *m_makeCharaData;
    if (Part(eModelKind::eWEAPON) && id == shown.weaponId && kind == shown.weaponKind && quality == shown.weaponQuality)
        return;
    DestroyPart(eModelKind::eWEAPON);
    // The second blade of a two-handed weapon goes with the weapon it belonged to.
    if (m_shieldIsSecondBlade) DestroyPart(eModelKind::eSHIELD);
    if (id <= 0) return;
    // A bow is held in the other hand, so it hangs on the shield's node although it occupies the
    // weapon slot. ChangeBody makes the same choice when it hangs parts back.
    const Handle<SceneObject> node = kind == EWeaponKind::eBOW ? m_shieldNode : m_weaponNode;
    const List<std::string> paths = GetWeaponPath(id, kind);
    if (kind == EWeaponKind::eDUAL || kind == EWeaponKind::eKNUCKLE) {
        CheckQualityEffect(CreatePart(eModelKind::eWEAPON, node, paths[0]), quality);
        if (const Handle<SceneObject> second = CreatePart(eModelKind::eSHIELD, m_shieldNode, paths[1])) {
            // Set after CreatePart, which empties the slot through DestroyPart and would clear the
            // mark again.
            m_shieldIsSecondBlade = true;
            CheckQualityEffect(second, quality);
        }
    } else {
        CheckQualityEffect(CreatePart(eModelKind::eWEAPON, node, paths[0]), quality);
    }
}

// A second blade in the slot is not a shield, so it forces a rebuild even if the shield ids agree.
// When the right shield already stands, only its visibility is changed.
void Game_Chara_Base::ChangeShield(int id, bool disp) {
    if (id != m_makeCharaData->shieldId || !Part(eModelKind::eSHIELD) || m_shieldIsSecondBlade) {
        DestroyPart(eModelKind::eSHIELD);
        if (id > 0)
            if (const Handle<SceneObject> shield = CreatePart(eModelKind::eSHIELD, m_shieldNode, GetShieldPath(id)))
                shield->SetActive(disp);
        return;
    }
    if (disp != m_makeCharaData->dispShield) Part(eModelKind::eSHIELD)->SetActive(disp);
}

void Game_Chara_Base::ChangeBody(const Ref<MakeCharaData>& data, bool springFlag) {
    ChangeBody(data, data->charaId, data->skinColor, data->raceKind, springFlag);
}

// Three outcomes: a new body when the id or race differs or none stands, a new skin texture when
// only the colour or character differs, or the body left alone. Scale and build are refreshed in
// each case.
void Game_Chara_Base::ChangeBody(const Ref<MakeCharaData>& member, int chara, int skin, eRaceKind kind,
                                 bool springFlag) {
    const MakeCharaData& shown = *m_makeCharaData;
    Handle<SceneObject>& body = Part(eModelKind::eBODY);
    if (member->bodyId != shown.bodyId || !body || kind != shown.raceKind) {
        // The other parts are children of the old body's nodes and would be destroyed with it, so
        // they are first moved to the model root.
        for (int i = 0; i < kPartCount; ++i)
            if (i != static_cast<int>(eModelKind::eBODY) && m_agoPart[i]) m_agoPart[i]->SetParent(m_charaModelRoot);
        if (body) DestroyImmediate(body);
        body = nullptr;
        // These all point into the body just destroyed. They stay empty if the new one cannot be
        // found, and as the body slot is then empty too, the next call tries again.
        m_headNode = nullptr;
        m_weaponNode = m_spineNode = m_shieldNode = m_faceNode = m_backNode = nullptr;
        m_targetAnimator = nullptr;
        m_targetLegacyAnim = nullptr;
        m_springManager = nullptr;

        const std::string path = GetBodyPath(member->bodyId, kind);
        const List<BundleObject> objects =
            AssetBundleManager::IsLoad(path) ? AssetBundleManager::Get(path) : List<BundleObject>{};
        const Handle<SceneObject> source = objects.Count() > 0 ? objects[0].AsTemplate() : nullptr;
        if (!source) {
            Log::Problem("モデルが見つからなかった " + path);
        } else {
            body = Instantiate(source, m_charaModelRoot);
            body->SetLayerRecursively(m_charaModelRoot->Layer());
            m_spineNode = body->FindChild(kSpinePath);
            m_faceNode = body->FindChild(kFacePath);
            m_shieldNode = body->FindChild(kShieldPath);
            m_weaponNode = body->FindChild(kWeaponPath);
            m_backNode = body->FindChild(kBackPath);
            AddRenderer(body);
            if (member->rollKind == ERollKind::ePLAYABLE) SetSkinTexture(body, chara, skin, kind);
            SetAnimSystem(member, body);
            Attach(body, m_charaModelRoot);
            m_charaModelRoot->SetLocalEuler({0, m_rotationY, 0});
            // A part whose node the new body lacks stays under the model root.
            const auto reattach = [&](eModelKind part, Handle<SceneObject> node) {
                if (Part(part) && node) Attach(Part(part), node);
            };
            reattach(eModelKind::eHEAD, m_faceNode);
            reattach(eModelKind::eHAIR, m_faceNode);
            reattach(eModelKind::eHELM, m_faceNode);
            reattach(eModelKind::eACC_FACE, m_faceNode);
            reattach(eModelKind::eWEAPON, member->weaponKind == EWeaponKind::eBOW ? m_shieldNode : m_weaponNode);
            reattach(eModelKind::eSHIELD, m_shieldNode);
            reattach(eModelKind::eRUCK, m_backNode);
            reattach(eModelKind::eACC_BACK, m_backNode);
            if (springFlag) m_springManager = body->GetOrAdd<SpringManager>();
        }
    } else if (member->rollKind == ERollKind::ePLAYABLE && (skin != shown.skinColor || chara != shown.charaId)) {
        SetSkinTexture(body, chara, skin, kind);
    }
    // Without a row or its model data, the scale and m_macho keep the values of the character
    // before.
    if (const Ref<MasterChara> row = CharaRow(chara); row && row->MDL) {
        m_charaModelRoot->SetLocalScale(Vec3(row->MDL->fScale));
        m_macho = row->MDL->bMacho;
    }
}

// ---- Textures

Ref<Texture> Game_Chara_Base::LoadTexture(const std::string& path) {
    if (path.empty() || !AssetBundleManager::IsLoad(path)) return nullptr;
    const List<BundleObject> objects = AssetBundleManager::Get(path);
    return objects.Count() > 0 ? objects[0].As<Texture>() : nullptr;
}

void Game_Chara_Base::SetSkinTexture(Handle<SceneObject> target, int chara, int color, eRaceKind kind) {
    if (!target) return;
    const std::string path = GetSkinTexPath(chara, color, kind);
    for (const Handle<Renderer>& renderer : target->GetAllInChildren<Renderer>(Inactive::Include)) {
        const List<Ref<Material>> materials = renderer->OwnMaterials();
        for (const Ref<Material>& material : materials) {
            if (!material) continue;
            // Skin is recognised by the material's name, which must contain "face" or "skin" in
            // lower case. Clothes and other materials on the same body keep their textures.
            if (material->name.find("face") != std::string::npos || material->name.find("skin") != std::string::npos)
                material->texture = LoadTexture(path);
        }
    }
}

void Game_Chara_Base::SetFaceTexture(Handle<SceneObject> target, int eye, int color, eRaceKind kind) {
    // Colour 0 means the textures the head came with, and the path list is empty then, so it must
    // not be indexed.
    if (color == 0 || !target) return;
    const List<std::string> paths = GetFaceTexPath(eye, color, kind);
    // Looks at direct children only. Eye and mouth are separate slots of one material.
    for (const Handle<SceneObject>& child : target->Children()) {
        const Handle<Renderer> renderer = child->Get<Renderer>();
        if (!renderer) continue;
        const Ref<Material>& material = renderer->OwnMaterial();
        material->SetTexture(Material::kEyeTexture, LoadTexture(paths[0]));
        material->SetTexture(Material::kMouthTexture, LoadTexture(paths[1]));
    }
}

void Game_Chara_Base::SetHairTexture(Handle<SceneObject> target, int kind, int color) {
    // With colour 0 the hair keeps the texture of its model.
    if (color == 0 || !target) return;
    const Ref<Texture> texture = LoadTexture(GetHairTexPath(kind, color));
    for (const Handle<Renderer>& renderer : target->GetAllInChildren<Renderer>(Inactive::Include))
        for (const Ref<Material>& material : renderer->OwnMaterials())
            if (material) material->texture = texture;
}

// ---- Animation

void Game_Chara_Base::SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) {
    SetAnimSystem_Mecanim(data, bodyObj);
}

void Game_Chara_Base::SetAnimSystem_Mecanim(const Ref<MakeCharaData>&, Handle<SceneObject> bodyObj) {
    // The Animator and the clip player exclude each other: setting up either clears the handle of
    // the other, and the node searches below use whichever is set.
    m_targetAnimator = bodyObj->GetOrAdd<Animator>();
    m_targetLegacyAnim = nullptr;
}

void Game_Chara_Base::SetAnimSystem_Legacy(const Ref<MakeCharaData>&, Handle<SceneObject> bodyObj) {
    if (const Handle<Animator> animator = bodyObj->Get<Animator>()) DestroyImmediate(animator);
    m_targetAnimator = nullptr;
    m_targetLegacyAnim = bodyObj->GetOrAdd<ClipPlayer>();
    if (const Ref<Clip> macho = Resources::Load<Clip>(kMachoClipPath)) m_targetLegacyAnim->AddClip(macho, kMachoClip);
}

// The kind is an index into m_animatorPath. EnumMax, or any value outside the table, falls back to
// Female instead of reading past its five entries. If the controller cannot be loaded, the
// Animator is rebound with what it has.
void Game_Chara_Base::ChangeAnimator(eAnimator eAnim) {
    if (!m_targetAnimator) return;
    int index = static_cast<int>(eAnim);
    if (index < 0 || index >= static_cast<int>(m_animatorPath.size())) index = static_cast<int>(eAnimator::Female);
    if (const Ref<AnimatorController> controller = Resources::Load<AnimatorController>(m_animatorPath[index]))
        m_targetAnimator->SetController(controller);
    else
        m_targetAnimator->Rebind();
}

void Game_Chara_Base::BlendMacho() {
    // The clip exists only in the legacy player, so with an Animator this does nothing, even for a
    // macho character.
    if (m_macho && m_targetLegacyAnim) m_targetLegacyAnim->Blend(kMachoClip, 1, 0);
}

// ---- Faces

void Game_Chara_Base::SetFace(eFaceKind kind, int frame) {
    if (!m_existFace || !m_facialAnime) return;
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= CharaDefine::saFACIAL_DATA.Count()) return;
    // The wait goes on a copy: a preset written in place would change the face of every model that plays it.
    CharaMotion::FaceMotionList keys = CharaMotion::FaceMotionList::Empty();
    for (const Ref<CharaMotion::FaceMotionData>& key : CharaDefine::saFACIAL_DATA[index])
        keys.Add(MakeRef<CharaMotion::FaceMotionData>(*key));
    if (keys.Count() > 0) keys[0]->waitFrame = frame;
    m_facialAnime->SetFaceData(keys, false);
}

void Game_Chara_Base::SetFace(CharaMotion::eExpKind_Eye eye, CharaMotion::eExpKind_Mouth mouth, int frame, bool loop) {
    if (!m_existFace || !m_facialAnime) return;
    m_facialAnime->SetFaceData({MakeRef<CharaMotion::FaceMotionData>(frame, eye, mouth)}, loop);
}

void Game_Chara_Base::SetFace(const std::string& name, int frame) {
    if (!m_existFace) return;
    // The position of a name in the table is taken as the eFaceKind value, so the table must keep
    // the order of the enum. An unknown name changes nothing.
    for (size_t i = 0; i < CharaDefine::saFADCIAL_NAME.size(); ++i)
        if (CharaDefine::saFADCIAL_NAME[i] == name) SetFace(static_cast<eFaceKind>(i), frame);
}

// ---- Shadow, aura, scale and display

Handle<SceneObject> Game_Chara_Base::MakeShadow(Handle<SceneObject> parent, float scale) {
    if (scale < kMinShadowScale || !parent) return nullptr;
    // A child named "Shadow" is the preferred place; without it the shadow goes directly under the
    // parent. MakeAura chooses its node in the same way.
    const Handle<SceneObject> holder = Util::FindOfName(parent, "Shadow");
    const Handle<SceneObject> shadow = Resources::Instantiate(kShadowPath, holder ? holder : parent);
    if (!shadow) return nullptr;
    shadow->SetLocalPosition(m_shadowModelOffset);
    shadow->SetLocalScale(Vec3(scale));
    return shadow;
}

Handle<SceneObject> Game_Chara_Base::MakeAura(Handle<SceneObject> parent, eEffectKind aura, float scale) {
    if (scale < kMinShadowScale || !parent) return nullptr;
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    if (!effects) return nullptr;
    const Handle<SceneObject> holder = Util::FindOfName(parent, "Shadow");
    const Handle<SceneObject> node = holder ? holder : parent;
    const Handle<SceneObject> effect = effects->MakeEffect(node, aura, Vec3(0), kAuraLayer);
    if (!effect) return nullptr;
    effect->SetParent(node);
    effect->SetLocalPosition(m_shadowModelOffset);
    effect->SetLocalScale(Vec3(scale));
    return effect;
}

void Game_Chara_Base::UpdateScale(float value) {
    if (m_springManager) m_springManager->SetScale(value);
}

// Scales the named nodes without what hangs below them: each child receives the inverse, so with
// scale 2 a child gets 0.5 and its net size stays 1. A child's own earlier scale is overwritten.
// If a later name is itself a child of an earlier one, it is set to the full scale and loses that
// compensation. Zero is refused because it has no inverse.
void Game_Chara_Base::SetScale(const List<std::string>& part, float scale) {
    const Handle<SceneObject> body = Part(eModelKind::eBODY);
    if (!body || scale == 0) return;
    for (const std::string& name : part) {
        const Handle<SceneObject> node = Util::FindOfName(body, name);
        if (!node) continue;
        node->SetLocalScale(Vec3(scale));
        for (const Handle<SceneObject>& child : node->Children()) child->SetLocalScale(Vec3(1 / scale));
    }
}

void Game_Chara_Base::SetDrawRenderer(bool enabled) {
    // Entries are not taken out of the list when a part is destroyed, so each handle is tested
    // before use.
    for (const Handle<Renderer>& renderer : m_modelRendList)
        if (renderer) renderer->SetEnabled(enabled);
    if (m_weaponNode) m_weaponNode->SetActive(enabled);
}

void Game_Chara_Base::SetEnableGravity(bool) {
    if (const Handle<RigidBody> body = Object()->Get<RigidBody>()) DestroyImmediate(body);
}

void Game_Chara_Base::DispWeaponQualityEffect(bool sw) {
    // Switching on is a request only: a weapon whose quality number is 4 or less stays without the
    // effect.
    if (const Handle<EquipQualityEffect> effect = Object()->GetInChildren<EquipQualityEffect>(Inactive::Include))
        effect->SetEnable(sw && static_cast<int>(m_makeCharaData->weaponQuality) > kQualityEffectAbove);
}

void Game_Chara_Base::CheckQualityEffect(Handle<SceneObject> root, EQuality qua) {
    // ChangeWeapon hands over the result of CreatePart directly, which is null if the model was
    // not found.
    if (!root) return;
    if (const Handle<EquipQualityEffect> effect = root->Get<EquipQualityEffect>())
        effect->SetEnable(static_cast<int>(qua) > kQualityEffectAbove);
}

// ---- Props of motions

void Game_Chara_Base::SetPickUpTool(ePickUpToolKind kind, int look) {
    if (!m_weaponNode) return;
    for (const Handle<SceneObject>& child : m_weaponNode->Children()) child->Add<Kill>();
    if (kind != ePickUpToolKind::Pickaxe && kind != ePickUpToolKind::Fishing && kind != ePickUpToolKind::CatchNet)
        return;
    const std::string path =
        Format::Composite("Game/PickUpTool/pick_up_tool{0:D2}_{1:D3}", static_cast<int>(kind), look);
    if (const Handle<SceneObject> tool = Resources::Instantiate(path, m_weaponNode)) Attach(tool, m_weaponNode);
}

// Puts the rod in the right hand and the cauldron, with its own shadow, beside the body under the
// Animator's object. Either is left out if its node is missing. The handles stored here are what
// DestroyMotionParts later removes.
void Game_Chara_Base::OnAlchemyParts() {
    if (const Handle<SceneObject> hand = Util::FindOfName(m_charaModelRoot, "D_R_hand"))
        m_goRod = Util::InstantiateInChildren(Resources::LoadTemplate("Game/Item/Caldron/caldron_rod"), hand);
    if (m_targetAnimator) {
        m_goCaldron = Resources::Instantiate("Game/Item/Caldron/caldron", m_targetAnimator->Object());
        if (m_goCaldron)
            if (const Handle<SceneObject> pot = Util::FindOfName(m_goCaldron, "caldron_m"))
                Resources::Instantiate(kShadowPath, pot);
    }
}

void Game_Chara_Base::OnMapParts() {
    if (const Handle<SceneObject> hand = Util::FindOfName(m_charaModelRoot, "D_R_hand_FX")) {
        m_goMap = Util::InstantiateInChildren(Resources::LoadTemplate("Game/Item/Map/Map"), hand);
        if (m_goMap) m_goMap->SetLocalEuler({-90, 0, 0});
    }
}

void Game_Chara_Base::DestroyMotionParts() {
    for (Handle<SceneObject>* prop : {&m_goRod, &m_goCaldron, &m_goMap}) {
        if (*prop) Destroy(*prop);
        *prop = nullptr;
    }
}

// ---- Facing

float Game_Chara_Base::GetRotation(Vec3 from, Vec3 target) {
    const Vec3 d = target - from;
    if (d.x == 0 && d.z == 0) return 0;
    return Math::ToEuler(Math::LookRotation(d)).y;
}

// Turns the angle into a point one unit away and lets the other overload do the work. Sine goes to
// x and cosine to z, so 0 degrees looks along +z and 90 along +x.
void Game_Chara_Base::StartRotate(float rotY, float rotTime) {
    const float radians = rotY * Math::kPi / 180;
    StartRotate(Object()->Position() + Vec3(std::sin(radians), 0, std::cos(radians)), rotTime);
}

// One turn runs at a time: a new one stops the old, or both would write m_rotationY. An inactive
// object cannot run the routine, so its facing is set immediately.
void Game_Chara_Base::StartRotate(Vec3 target, float rotTime) {
    if (m_rotateCoroutine) StopRoutine(m_rotateCoroutine);
    m_rotateCoroutine = nullptr;
    if (Object()->IsActiveInHierarchy())
        m_rotateCoroutine = StartRoutine(Rotate(target, rotTime));
    else
        m_rotationY = GetRotation(Object()->Position(), target);
}

Routine Game_Chara_Base::Rotate(Vec3 target, float rotTime) {
    float nowRot = m_rotationY;
    float endRot = GetRotation(Object()->Position(), target);
    // Takes the shorter way round. From 350 to 10 the plain difference is 340 against 20 the other
    // way, so the start becomes -10 and the turn covers 20 degrees. From 10 to 350 the end becomes
    // -10 instead. m_rotationY can therefore be negative during and after a turn. At exactly 180
    // both ways are equal and the shift is still made.
    if (std::abs(endRot - nowRot) >= std::abs(std::abs(endRot - nowRot) - 360)) {
        if (endRot > nowRot)
            endRot -= 360;
        else
            nowRot -= 360;
    }
    float remaining = rotTime;
    for (;;) {
        remaining -= GetDeltaTime();
        // The first frame's time is already taken off, so a turn of 0.5 s at 0.1 s a frame starts
        // at 0.2 of the way. A time of 0.001 s or less jumps to the end at once, which also avoids
        // dividing by zero.
        const float fraction = rotTime > 0.001f ? (rotTime - remaining) / rotTime : 1;
        m_rotationY = Math::Lerp(nowRot, endRot, fraction);
        if (fraction >= 1) break;
        co_await NextFrame{};
    }
    // Writes the exact goal if the facing is off by more than 0.1 degrees, then looks again a
    // frame later in case something else has changed it. The limit of 30 frames keeps the routine
    // from fighting another writer forever.
    for (int i = 0; i < kRotateSettleFrames && std::abs(m_rotationY - endRot) > kRotateDone; ++i) {
        m_rotationY = endRot;
        co_await NextFrame{};
    }
    // Tells StartRotate that no turn is left to stop.
    m_rotateCoroutine = nullptr;
}

// ---- Nodes

Handle<SceneObject> Game_Chara_Base::GetNode_Name(Handle<SceneObject> parentNode, std::string_view nodeName) {
    if (!parentNode) return nullptr;
    if (parentNode->Name() == nodeName) return parentNode;
    for (const Handle<SceneObject>& child : parentNode->Children())
        if (const Handle<SceneObject> found = GetNode_Name(child, nodeName)) return found;
    return nullptr;
}

// Tries two skeleton naming schemes, then settles for the animated object itself. Null means that
// no animation system is set, as before a body is built, so callers have to expect it.
Handle<SceneObject> Game_Chara_Base::GetNode_Body() {
    const Handle<SceneObject> root = m_targetAnimator     ? m_targetAnimator->Object()
                                     : m_targetLegacyAnim ? m_targetLegacyAnim->Object()
                                                          : nullptr;
    if (!root) return nullptr;
    if (const Handle<SceneObject> node = GetNode_Name(root, "Bip001")) return node;
    if (const Handle<SceneObject> node = GetNode_Name(root, "B_Spine")) return node;
    return root;
}

// As for the body, but the result is remembered, the fallback to the root included. ChangeHead and
// ChangeBody clear it when they replace the models it may lie in; code that swaps nodes in some
// other way must do the same.
Handle<SceneObject> Game_Chara_Base::GetNode_Head() {
    if (m_headNode) return m_headNode;
    const Handle<SceneObject> root = m_targetAnimator     ? m_targetAnimator->Object()
                                     : m_targetLegacyAnim ? m_targetLegacyAnim->Object()
                                                          : nullptr;
    if (!root) return nullptr;
    m_headNode = GetNode_Name(root, "D_Head");
    if (!m_headNode) m_headNode = GetNode_Name(root, "B_Head");
    if (!m_headNode) m_headNode = root;
    return m_headNode;
}
