/*
 * Loads a character, a dressed mannequin or a single equipment model, then grows and turns it on
 * the stand. Showing something new first stops the running routines and removes the old model; a
 * load routine then waits frame by frame until the new one is ready, sets the start angle, lights
 * the model and starts ScaleUp. Turning is applied to the roots in m_trRoot, with m_fAngle shared
 * by InitRotation, OnUpdate and OnDrag. m_fMaxScale has to be set before StandOnTheFloor and
 * ScaleUp, which both work towards that size.
 */
#include "game/shop/shop_model.h"

#include <algorithm>
#include <cctype>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/ui_camera.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_bundle_observer.h"
#include "game/assets/master/master_item.h"
#include "game/audiofx/voice_ids.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/items/item_kinds.h"
#include "game/net/schema/party.h"
#include "game/shop/gacha/gacha_model.h"
#include "game/ui/animation_controller.h"

COMPONENT(ShopModel, Component,
          FIELDS(m_vModelScale, m_fAutoRotation, m_fRotWaitTime, m_sAnim, m_sCamera, m_trRoot, m_trModellRoot,
                 m_trEquipRoot, m_fScaleSpeed),
          METHODS(OnDismiss))

namespace {

using Kind = Game_Chara_Base::eModelKind;

constexpr int kMale = static_cast<int>(eRaceKind::Human_Male);
constexpr int kWeaponKindBase = static_cast<int>(ESubCategory::eWEAPON_START);

List<int> NoFeature() {
    return List<int>::Filled(Game_Chara_Base::kPartCount);
}

// Marks a part as on offer. The list goes to SetSilhouette, so that marked parts keep their
// colours while the rest of the mannequin is dark.
void Feature(List<int>& list, Kind kind) {
    list[static_cast<int>(kind)] = 1;
}

// An enumerator's name without its leading letter, in lower case: eSWORD gives "sword".
template <class E>
std::string StemOf(E value) {
    std::string name = NamesOf(value).Name(static_cast<int>(value));
    if (!name.empty()) name.erase(0, 1);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and a plain char may be negative.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Models carry their light from behind, where the field's camera sees them. The stand shows them from in front, so
// what it shows takes the same light from the viewer's side, as it stands when it comes: its pieces of equipment keep
// their own colours rather than their shade.
void LightFromTheViewer(const Handle<SceneObject>& model, const Handle<Camera>& camera) {
    // The light is turned by the camera's rotation into world space and then, for each part, by
    // the inverse of the part's rotation into its own space, so differently turned parts are lit
    // from one side. The rotations are read once, which is why the callers set the start angle
    // with InitRotation first. Without a camera the direction is used unturned.
    const Quat view = camera ? camera->Object()->Rotation() : Math::kNoRotation;
    const Vec3 towards = view * Mesh{}.light;
    for (const Handle<MeshRenderer>& part : model->GetAllInChildren<MeshRenderer>(Inactive::Include))
        if (part->mesh && !part->mesh->parts.empty())
            part->mesh = part->mesh->LitFrom(glm::inverse(part->Object()->Rotation()) * towards);
}

// The player's own character's gender.
int PlayerGender() {
    // Without a party, or without a member 1 in it, the answer is male.
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const Ref<PartyMember> avatar = party ? party->GetMember(1) : nullptr;
    return avatar ? avatar->GEN : kMale;
}

}  // namespace

// --- Descriptions

Ref<MakeCharaData> ShopModel::GetDefaultMannequin(int gender) {
    auto mk = MakeRef<MakeCharaData>();
    mk->bodyId = 0;
    // The gender number serves as head, eye, character and race alike, so it has to be a valid
    // eRaceKind value.
    mk->headId = mk->eyeId = mk->charaId = gender;
    mk->raceKind = static_cast<eRaceKind>(gender);
    mk->hairId = gender == kMale ? 2 : 1;
    mk->hairColor = 1;
    return mk;
}

int ShopModel::GetModelID(ECategory categ, int df) {
    // An empty slot gives 0 silently. An unknown item, or one of another category, is logged and
    // gives 0 as well, so a wrong entry costs only that one piece.
    if (df <= 0) return 0;
    const Ref<MasterItem> row = FindRow(MasterData::Item, df);
    if (row && row->CATEG == categ) return row->MDL;
    Log::Problem("ガチャコーディネートで正しくない個所に装備品を割り当てている");
    return 0;
}

Ref<MakeCharaData> ShopModel::ConvertFromCoordinate(const ShopGachaShow::Coordinate& c) {
    const Ref<MakeCharaData> mk = GetDefaultMannequin(c.GEN);
    Object()->SetActive(true);
    mk->weaponId = GetModelID(ECategory::eWEAPON, c.WR);
    if (mk->weaponId > 0) {
        mk->weaponQuality = EQuality::eS;
        // This row cannot be null: a weaponId above 0 means that GetModelID has just found the
        // same item.
        const Ref<MasterItem> weapon = FindRow(MasterData::Item, c.WR);
        // Weapon sub-categories count up from eWEAPON_START and weapon kinds from 0, so a
        // sub-category three past the start becomes kind 3. The two enumerations have to keep the
        // same order.
        mk->weaponKind = static_cast<EWeaponKind>(static_cast<int>(weapon->GEN) - kWeaponKindBase);
    }
    mk->shieldId = GetModelID(ECategory::eSHIELD, c.WL);
    mk->helmId = GetModelID(ECategory::eHELM, c.HD);
    mk->bodyId = GetModelID(ECategory::eARMOR, c.BD);
    // With no armour, or a misplaced one, the body takes the gender's number, as the head and eyes
    // do.
    if (mk->bodyId < 1) mk->bodyId = c.GEN;
    return mk;
}

// Joins folder, stem and a model number padded to four digits: weapon sub-category eLANCE with
// model 12 gives "Game/Chara/Weapon/lance0012", and helm 3 gives "Game/Chara/Helm/helm0003". For
// shields and helms the folder is the stem with a capital first letter, so renaming those
// enumerators would change the paths.
std::string ShopModel::SingleModelPath(int category, int gen, int modelID) {
    std::string folder, stem;
    switch (static_cast<ECategory>(category)) {
        case ECategory::eWEAPON:
            folder = "Weapon";
            stem = StemOf(static_cast<ESubCategory>(gen));
            break;
        case ECategory::eSHIELD:
        case ECategory::eHELM:
            stem = StemOf(static_cast<ECategory>(category));
            folder = stem;
            folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
            break;
        case ECategory::eARMOR:
            folder = "Body";
            stem = "body";
            break;
        case ECategory::eACCESSORY:
            folder = "Accessory";
            stem = gen == static_cast<int>(ESubCategory::eBACK)   ? "acc_back"
                   : gen == static_cast<int>(ESubCategory::eFACE) ? "acc_face"
                                                                  : "accessory";
            break;
        default: return "";
    }
    return "Game/Chara/" + folder + "/" + stem + Format::Composite("{0:D4}", modelID);
}

// --- Showing

void ShopModel::OnStart() {
    if (!m_sCamera) m_sCamera = Camera::ForLayer(Object()->Layer());
}

void ShopModel::Prepare() {
    // The routines stop before the model goes, or a load still waiting for the previous choice
    // could go on and put its model on the stand beside the new one.
    StopAllRoutines();
    Object()->SetActive(true);
    ResetModel();
}

Handle<GachaModel> ShopModel::MakeMannequin() {
    if (m_sMannequin) return m_sMannequin;
    m_sMannequin = GachaModel::Create(m_trModellRoot);
    // A character keeps the turn it was made with for its body; here the stand does the turning, so the body must
    // not turn once more by the stand's angle.
    if (m_sMannequin) m_sMannequin->StartRotate(0.0f, 0);
    return m_sMannequin;
}

void ShopModel::Init(const ShopGachaShow::Coordinate& coordinate) {
    Prepare();
    const Ref<MakeCharaData> mk = ConvertFromCoordinate(coordinate);
    MakeMannequin();
    // Only the slots that the coordinate fills are marked. With just WR and HD set, weapon and
    // helm show their colours and the default body stays a silhouette.
    List<int> list = NoFeature();
    if (coordinate.WR > 0) Feature(list, Kind::eWEAPON);
    if (coordinate.HD > 0) Feature(list, Kind::eHELM);
    if (coordinate.WL > 0) Feature(list, Kind::eSHIELD);
    if (coordinate.BD > 0) Feature(list, Kind::eBODY);
    StartRoutine(LoadCharaModel(mk, mk->weaponKind, list));
}

void ShopModel::InitModel(const Ref<MasterItem>& master, int) {
    Prepare();
    const int player = PlayerGender();
    int gender = player;
    // The search ends at the first enabled entry for the player's own gender. If there is none,
    // the last enabled entry decides, and if no entry is enabled the player's gender is kept.
    for (const Ref<MasterItem::Equ_gnd>& entry : master->EQU_GND) {
        if (!entry || entry->ENB <= 0) continue;
        gender = static_cast<int>(entry->GEN);
        if (gender == player) break;
    }
    const Ref<MakeCharaData> mk = GetDefaultMannequin(gender);
    List<int> list = NoFeature();
    switch (master->CATEG) {
        case ECategory::eSHIELD:
            mk->shieldId = master->MDL;
            Feature(list, Kind::eSHIELD);
            break;
        case ECategory::eHELM:
            mk->helmId = master->MDL;
            Feature(list, Kind::eHELM);
            break;
        case ECategory::eARMOR:
            mk->bodyId = master->MDL;
            Feature(list, Kind::eBODY);
            break;
        // Back and face pieces have separate slots, accId2 and accId1. An accessory of another
        // kind sets neither and leaves the plain mannequin with nothing marked.
        case ECategory::eACCESSORY:
            if (master->GEN == ESubCategory::eBACK) {
                mk->accId2 = master->MDL;
                Feature(list, Kind::eACC_BACK);
            } else if (master->GEN == ESubCategory::eFACE) {
                mk->accId1 = master->MDL;
                Feature(list, Kind::eACC_FACE);
            }
            break;
        default: break;
    }
    MakeMannequin();
    StartRoutine(LoadCharaModel(mk, EWeaponKind::eKNUCKLE, list));
}

Routine ShopModel::LoadCharaModel(Ref<MakeCharaData> mk, EWeaponKind, List<int> ignoreSilhouetteList) {
    mk->rollKind = ERollKind::eMANNEQUIN;
    // OnDismiss removes the model without stopping the routines, so the mannequin can disappear
    // during the wait below; the handle is tested in the loop and again after it, before anything
    // is done to the model.
    const Handle<GachaModel> model = m_sMannequin;
    model->MakeCharaObject(mk, true, false, eAnimator::EnumMax);
    while (model && !model->IsLoaded()) co_await NextFrame{};
    if (!model) co_return;
    InitCharaModel(EWeaponKind::eNONE, ignoreSilhouetteList);
}

void ShopModel::InitCharaModel(EWeaponKind, const List<int>& ignoreSilhouetteList) {
    // The layer is set after loading so that the loaded parts receive it along with the mannequin
    // itself.
    m_sMannequin->Object()->SetLayerRecursively(m_trModellRoot->Layer());
    m_sMannequin->SetSilhouette(ignoreSilhouetteList);
    m_fMaxScale = 1;
    InitRotation(0);
    LightFromTheViewer(m_sMannequin->Object(), m_sCamera);
    StartRoutine(ScaleUp(m_sMannequin->Object()));
}

// Unlike Prepare, this leaves the object's active state as it is; Bringin switches it on.
void ShopModel::Init(const ShopGachaShow::Chara& master) {
    StopAllRoutines();
    ResetModel();
    MakeMannequin();
    StartRoutine(LoadCharaModel(MakeCharaData::MakeDefaultData(master.DF, "")));
}

Routine ShopModel::LoadCharaModel(Ref<MakeCharaData> mk) {
    co_await NextFrame{};
    m_fMaxScale = 1;
    // Read after the first frame has passed, so a removal in between leaves a null handle and ends
    // the routine.
    const Handle<GachaModel> model = m_sMannequin;
    if (!model) co_return;
    model->MakeCharaObject(mk, false, false, eAnimator::EnumMax);
    while (model && !model->IsLoaded()) co_await NextFrame{};
    if (!model) co_return;
    model->Object()->SetLayerRecursively(m_trModellRoot->Layer());
    const ESystemVoiceID voice =
        Random::Range(0, 100) % 2 == 0 ? ESystemVoiceID::eGREETING : ESystemVoiceID::eNICE_MEET_YOU;
    model->Play(voice, false);
    InitRotation(0);
    LightFromTheViewer(model->Object(), m_sCamera);
    StartRoutine(ScaleUp(model->Object()));
}

void ShopModel::Init(const Ref<MasterItem>& master) {
    Init(static_cast<int>(master->CATEG), static_cast<int>(master->GEN), master->MDL);
}

void ShopModel::Init(const ShopGachaShow::Item& item) {
    // An item without a master row changes nothing: the model already on the stand stays.
    if (const Ref<MasterItem> row = FindRow(MasterData::Item, item.DF)) Init(row);
}

void ShopModel::Init(int category, int gen, int modelID) {
    Prepare();
    m_fMaxScale = 1;
    const std::string path = SingleModelPath(category, gen, modelID);
    // Prepare has already cleared the stand, so a category without a model leaves it empty.
    if (path.empty()) {
        Log::Problem("装備品じゃないのが来た");
        return;
    }
    // The test relies on the long weapons lying side by side in ESubCategory, from eLANCE to eROD.
    // They grow to 0.82 instead of 1, and a sub-category inserted between them would be reduced
    // too.
    if (category == static_cast<int>(ECategory::eWEAPON) && gen >= static_cast<int>(ESubCategory::eLANCE) &&
        gen <= static_cast<int>(ESubCategory::eROD))
        m_fMaxScale = kLongWeaponScale;
    StartRoutine(LoadSingleModel(path));
}

Routine ShopModel::LoadSingleModel(std::string path) {
    AssetBundleManager::Load(path);
    while (!AssetBundleManager::IsLoad(path)) co_await NextFrame{};
    const List<BundleObject> objects = AssetBundleManager::Get(path);
    const Handle<SceneObject> prefab = objects.empty() ? nullptr : objects[0].AsTemplate();
    if (!prefab) {
        Log::Problem("モデルが見つからない : " + path);
        co_return;
    }
    m_goEquipModel = Util::InstantiateInChildren(prefab, m_trEquipRoot, false, false, true);
    AssetBundleObserver::Regist(m_goEquipModel, path);
    StandOnTheFloor(m_goEquipModel);
    InitRotation(kEquipStartAngle);
    LightFromTheViewer(m_goEquipModel, m_sCamera);
    StartRoutine(ScaleUp(m_goEquipModel));
}

// Pieces are made to be held: a sword from its grip up, a bow about its middle. On the stand each stands on the floor,
// where a character's feet are, and grows in from there; one too tall for the space above the floor at its full size
// reaches down below the floor to keep within the stand's top, and one taller than the whole stand has its middle on
// the stand's.
void ShopModel::StandOnTheFloor(const Handle<SceneObject>& model) const {
    Bounds drawn;
    for (const Handle<MeshRenderer>& part : model->GetAllInChildren<MeshRenderer>())
        drawn.Encapsulate(part->WorldBounds());
    // Without anything drawn there is nothing to measure, and the height below is divided by this
    // scale, so it has to be above 0.
    if (drawn.isEmpty || model->LocalScale().y <= 0) return;
    // The children are moved so that the lowest drawn point lies at the model's origin: a bottom
    // of -0.4 lifts them by 0.4. ScaleUp scales about the origin, so the foot stays in place while
    // the model grows.
    const float bottom = model->ToLocal(drawn.min).y;
    for (const Handle<SceneObject>& child : model->Children())
        child->SetLocalPosition(child->LocalPosition() - Vec3(0, bottom, 0));

    // Without m_trModellRoot the lowest drawn point is taken as the floor.
    const float floor = m_trModellRoot ? m_trModellRoot->Position().y : drawn.min.y;
    float top = floor, standBottom = floor;
    if (const Handle<UiRect> rect = Object()->Get<UiRect>())
        for (const Vec3& corner : rect->WorldCorners()) {
            top = std::max(top, corner.y);
            standBottom = std::min(standBottom, corner.y);
        }
    // The height is measured at the present scale and converted to the final one: 2 units at scale
    // 1 with a full size of 0.82 give 1.64.
    const float fullHeight = drawn.Size().y * m_fMaxScale / model->LocalScale().y;
    // With the floor at 0 and the stand reaching from -1 to 2, a height of 1.5 stands at 0 and one
    // of 2.5 starts at -0.5 to end at the top. A height of 4 would start at -2, below the stand,
    // so it is centred instead: from -1.5 to 2.5, about the stand's middle at 0.5.
    float base = std::min(floor, top - fullHeight);
    if (base < standBottom) base = (standBottom + top - fullHeight) / 2;
    const Vec3 at = model->Position();
    // The height was worked out in world space, while a local position counts from the parent,
    // m_trEquipRoot.
    model->SetLocalPosition(m_trEquipRoot->ToLocal(Vec3(at.x, base, at.z)));
}

Routine ShopModel::ScaleUp(Handle<SceneObject> obj) {
    float s = 0;
    // Each frame covers the share m_fScaleSpeed of what is left: at 0.5 and a full size of 1 the
    // scale runs 0.5, 0.75, 0.875. The last line then sets the exact size. The handle is tested
    // every frame because ResetModel may destroy the model while it grows.
    while (obj) {
        // In single precision the steps can stall just below full size, so a step that no longer grows is the end.
        const float next = s + (m_fMaxScale - s) * m_fScaleSpeed;
        if (next <= s) break;
        s = next;
        obj->SetLocalScale(Vec3(s));
        co_await NextFrame{};
        if (s >= m_fMaxScale) break;
    }
    if (obj) obj->SetLocalScale(Vec3(m_fMaxScale));
}

// --- Turning, showing and hiding

void ShopModel::InitRotation(float angle) {
    m_fAngle = angle;
    m_fWait = kTurnWaitSeconds;
    for (const Handle<SceneObject>& root : m_trRoot) root->SetLocalEuler({0, angle, 0});
}

void ShopModel::OnUpdate() {
    if (m_bKeyDown) return;
    // The wait runs on below 0 while the stand turns; a new model or a lifted finger fills it
    // again. From then on m_fAutoRotation is added once per frame, so the default of 0.2 makes 12
    // degrees in 60 frames.
    m_fWait -= Time::Delta();
    if (m_fWait > 0) return;
    m_fAngle += m_fAutoRotation;
    for (const Handle<SceneObject>& root : m_trRoot) root->SetLocalEuler({0, m_fAngle, 0});
}

// The finger holds the stand still; once it lifts, the stand waits a little longer than after a new model before it
// turns on by itself.
void ShopModel::OnPress(bool pressed) {
    m_bKeyDown = pressed;
    // Remembered as the starting point for the first OnDrag, which would otherwise jump by the
    // distance from the previous touch.
    m_fPos = UiCamera::CurrentTouch().LocalPosition(Object()).x;
    if (!pressed) m_fWait = m_fRotWaitTime;
}

void ShopModel::OnDrag(Vec2) {
    const float x = UiCamera::CurrentTouch().LocalPosition(Object()).x;
    // Moving right lowers the angle: from x 10 to x 30 it falls by 20 degrees. The position is
    // then stored, so each call adds only the movement since the last one.
    m_fAngle += (x - m_fPos) * kDragDegreesPerUnit;
    m_fPos = x;
    for (const Handle<SceneObject>& root : m_trRoot) root->SetLocalEuler({0, m_fAngle, 0});
}

void ShopModel::ResetModel() {
    if (m_sMannequin) Destroy(m_sMannequin->Object());
    if (m_goEquipModel) Destroy(m_goEquipModel);
    // Cleared at once, so that MakeMannequin creates a new mannequin instead of returning the one
    // just destroyed.
    m_sMannequin = nullptr;
    m_goEquipModel = nullptr;
}

void ShopModel::SetEnable(bool sw) {
    for (const Handle<SceneObject>& root : m_trRoot) root->SetActive(sw);
}

void ShopModel::Bringin() {
    Object()->SetActive(true);
    if (m_sAnim && !m_sAnim->IsInAnimationEnd()) m_sAnim->PlayInAnimation();
}

void ShopModel::Dismiss() {
    if (!Object()->IsActive()) return;
    if (!m_sAnim) return OnDismiss();
    if (m_sAnim->IsOutAnimationEnd()) return;
    // OnDismiss is called by its name when the animation ends, so renaming it means changing this
    // string and the METHODS entry as well. Without an animation it is called directly above.
    m_sAnim->SetOnEndMethod(Object(), "OnDismiss");
    m_sAnim->PlayOutAnimation();
}

void ShopModel::OnDismiss() {
    // The model goes only now, so it stays in view while the stand plays its out animation.
    ResetModel();
    Object()->SetActive(false);
}
