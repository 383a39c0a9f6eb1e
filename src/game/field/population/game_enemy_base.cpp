/*
 * Builds an enemy in two stages: the SetData calls record what it is and whether its bundle must
 * be loaded, and UpdateCreate then works through loading and creation, one step per update. Make
 * places the model under the enemy's object and finishes it for the field, with a fader, overhead
 * anchor and optional cover, or for battle, with scale and shadow alone. The methods for clips,
 * face, aura and icon work on what has been built so far and do nothing while their part is
 * absent. One static frame number is shared by all enemies to spread out the creation of bodies.
 */
#include "game/field/population/game_enemy_base.h"

#include <fmt/format.h>

#include "engine/animation/clip_player.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/core/util/chara_define.h"
#include "game/field/player/face_motion_data.h"
#include "game/field/player/game_chara_base.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_enemy_face_data.h"
#include "game/field/population/game_gimmick_check_enemy.h"
#include "game/hud/game_ui_common.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"

COMPONENT(Game_Enemy_Base, Game_Mover_Base)

namespace {

// The frame in which an enemy was last given its body.
int64_t s_bodyMadeInFrame = -1;

// Bit 0 becomes the first flag: mask 5 with count 3 gives true, false, true. Bits from count
// upwards are ignored.
List<bool> FlagsOf(int mask, int count) {
    auto flags = List<bool>::Empty();
    for (int i = 0; i < count; ++i) flags.Add(((mask >> i) & 1) != 0);
    return flags;
}

}  // namespace

// The numbers are padded with zeros, so kind 7 and category 2 give "Game/Enemy/Body/Enemy007_02".
// The same string is the key for loading, checking and fetching the bundle.
std::string Game_Enemy_Base::GetAssetPath(int kind, int category) {
    return fmt::format("Game/Enemy/Body/Enemy{:03}_{:02}", kind, category);
}

std::string Game_Enemy_Base::GetMotionName(eAction action) {
    switch (action) {
        case eAction::Idle: return "b_stay";
        case eAction::Walk: return "walk";
        case eAction::Run: return "run";
        case eAction::StayField: return "stay_field";
    }
    return "";
}

eEffectKind Game_Enemy_Base::GetAura(eEnemyAuraSize size) {
    switch (size) {
        case eEnemyAuraSize::Small: return eEffectKind::Aura_0001;
        case eEnemyAuraSize::Midium: return eEffectKind::Aura_0002;
        case eEnemyAuraSize::Large: return eEffectKind::Aura_0003;
        default: return eEffectKind::None;
    }
}

// Unlike GetAura, this never answers None: an unknown id or an absent table gets the smallest
// aura.
eEffectKind Game_Enemy_Base::GetAuraOfEnemy(int df) {
    const Ref<EnemyInfo> row = MasterData::Enemy ? MasterData::Enemy->Find(df) : nullptr;
    if (row && row->eSize == eEnemySize::Large) return eEffectKind::Aura_0003;
    if (row && row->eSize == eEnemySize::Medium) return eEffectKind::Aura_0002;
    return eEffectKind::Aura_0001;
}

// --- Set-up ----------------------------------------------------------------------------------------------------

void Game_Enemy_Base::SetData_F(int64_t enemyId, int df, int moveTime, int moveWeather, eFEnemyAIType ai,
                                eFakeEnemy fake, bool isRandom, int level, eEnemyAuraSize auraSize,
                                MakeCallback makeCallBack) {
    // The low 12 bits of moveTime and the low 5 bits of moveWeather become the flag lists.
    SetData_F(enemyId, df, FlagsOf(moveTime, 12), FlagsOf(moveWeather, 5), ai, fake, isRandom, level, auraSize,
              std::move(makeCallBack));
}

void Game_Enemy_Base::SetData_F(int64_t enemyId, int df, const List<bool>& moveTime, const List<bool>& moveWeather,
                                eFEnemyAIType ai, eFakeEnemy fake, bool isRandom, int, eEnemyAuraSize auraSize,
                                MakeCallback makeCallBack) {
    m_isField = true;
    // A random enemy needs no model here: creation goes straight to its end, and the callback is
    // neither stored nor called.
    if (isRandom) {
        m_assetLoadKind = eAssetLoadKind::NoNeed;
        return;
    }
    m_fieldEnemyNo = enemyId;
    m_aiType = ai;
    m_fakeKind = fake;
    m_moveTime = moveTime;
    m_moveWeather = moveWeather;
    m_fieldAuraSize = auraSize;
    // The aura is requested before the body, so it does not depend on the bundle being loaded.
    // Size None passes false, which stops an aura that already exists.
    SetAura(auraSize != eEnemyAuraSize::None, GetAura(auraSize));
    SetData(df, std::move(makeCallBack));
}

void Game_Enemy_Base::SetData_B(Ref<MultiPlay_EnemyMemberData> enemyData, MakeCallback makeCallBack) {
    m_isField = false;
    m_multiEnemyData = enemyData;
    // Without member data the lookup uses id 0.
    SetData(enemyData ? enemyData->DF() : 0, std::move(makeCallBack));
}

void Game_Enemy_Base::SetData(int df, MakeCallback makeCallBack) {
    const Ref<EnemyInfo> row = MasterData::Enemy ? MasterData::Enemy->Find(df) : nullptr;
    // An unknown id leaves before the load kind is set and the callback is stored, so the caller's
    // callback is not called for it.
    if (!row) {
        Log::Warning("存在しない敵ID : {}", df);
        return;
    }
    m_myEnemyKind = row->eKind;
    m_myEnemySubId = row->iCategory;
    m_enemyAssetPath = GetAssetPath(static_cast<int>(m_myEnemyKind), m_myEnemySubId);
    m_assetLoadKind =
        AssetBundleManager::IsLoad(m_enemyAssetPath) ? eAssetLoadKind::AlreadyLoad : eAssetLoadKind::NeedLoad;
    m_makeObjCallback = std::move(makeCallBack);
}

// --- Making the model ------------------------------------------------------------------------------------------

void Game_Enemy_Base::MoverUpdate_Normal() {
    Game_Mover_Base::MoverUpdate_Normal();
    UpdateCreate();
}

// Creation also goes on during a pause, so an enemy set up then still gets its body.
void Game_Enemy_Base::MoverUpdate_Pause() {
    Game_Mover_Base::MoverUpdate_Pause();
    UpdateCreate();
}

// Each call handles one step. A bundle that still has to be loaded gives a body on the fourth call
// at the earliest, one already loaded on the second.
void Game_Enemy_Base::UpdateCreate() {
    switch (m_createStep) {
        case eCreateStep::Wait:
            if (m_assetLoadKind == eAssetLoadKind::NeedLoad) m_createStep = eCreateStep::LoadAssetBundle_Init;
            if (m_assetLoadKind == eAssetLoadKind::AlreadyLoad) m_createStep = eCreateStep::Create;
            if (m_assetLoadKind == eAssetLoadKind::NoNeed) m_createStep = eCreateStep::End;
            break;
        case eCreateStep::LoadAssetBundle_Init:
            AssetBundleManager::Load(m_enemyAssetPath);
            m_createStep = eCreateStep::LoadAssetBundle_Wait;
            break;
        case eCreateStep::LoadAssetBundle_Wait:
            if (AssetBundleManager::IsLoad(m_enemyAssetPath)) m_createStep = eCreateStep::Create;
            // A bundle that failed ends the wait: the enemy goes on without a body.
            else if (AssetBundleManager::IsLoadAll())
                m_createStep = eCreateStep::Create;
            break;
        case eCreateStep::Create:
            // Enemies that arrive together get their bodies one a frame, which keeps the frames of a field's arrival
            // short.
            if (s_bodyMadeInFrame == Time::FrameCount()) break;
            // The frame is claimed before Make runs, so a failed attempt uses it up too. Enemies
            // that find it taken stay in Create and try again: of ten ready together, the last
            // gets its turn nine frames after the first.
            s_bodyMadeInFrame = Time::FrameCount();
            Make(false);
            m_createStep = eCreateStep::End;
            break;
        case eCreateStep::End: break;
    }
}

// Takes the model from the resources or from the first object of the loaded bundle. On failure the
// callback still runs, with null, so whoever waits for the model learns that there is none.
bool Game_Enemy_Base::Make(bool resource) {
    Handle<SceneObject> source;
    if (resource) {
        source = Resources::LoadTemplate(m_enemyAssetPath);
    } else if (AssetBundleManager::IsLoad(m_enemyAssetPath)) {
        const List<BundleObject> objects = AssetBundleManager::Get(m_enemyAssetPath);
        source = objects.Count() > 0 ? objects[0].AsTemplate() : nullptr;
    }
    if (!source) {
        Log::Warning("この敵は居ません →{}, id {}\n{}", EnumName(m_myEnemyKind), m_myEnemySubId, m_enemyAssetPath);
        if (m_makeObjCallback) m_makeObjCallback(nullptr);
        return false;
    }
    // Only x is read, so the template is taken to be scaled evenly. The scale moves to the enemy's
    // own object or its fader, and the model is reset to 1 so that it is not applied twice.
    m_defaultScale = source->LocalScale().x;
    const Handle<SceneObject> made = Instantiate(source, Object());
    made->SetLocalPosition(Vec3(0));
    made->SetLocalScale(Vec3(1));
    made->SetLocalRotation(source->LocalRotation());
    m_enemyObj = made;
    // Must be found before the MakeAfter calls, because MakeAfter_F starts the standing clip
    // through it.
    m_myAnimation = made->GetInChildren<ClipPlayer>(Inactive::Include);
    if (m_isField)
        MakeAfter_F();
    else
        MakeAfter_B();
    if (m_makeObjCallback) m_makeObjCallback(made);
    // Looked up after the callback, so a SetFace call made inside the callback of a first body
    // comes too early and does nothing.
    m_face = made->GetInChildren<Game_Enemy_FaceData>(Inactive::Include);
    return true;
}

void Game_Enemy_Base::MakeAfter_F() {
    SetAnimation(eAction::StayField, false);
    const Handle<Game_Animal_EnemyFader> fader = Object()->Add<Game_Animal_EnemyFader>();
    // The movement windows and scales are handed over before InitializeAnimal, so that the fader
    // starts with this enemy's values.
    fader->m_moveTimeArray = m_moveTime;
    fader->m_moveWeatherArray = m_moveWeather;
    fader->m_mdoelScale = m_defaultScale;
    fader->m_shadowScale = 1;
    fader->InitializeAnimal();
    m_myAnimalBase = fader;

    // A model may bring its own anchor for overhead icons; otherwise one is made at the top of the
    // first mesh found.
    m_overHeadObj = m_enemyObj ? m_enemyObj->FindDescendant(kOverHead) : nullptr;
    if (!m_overHeadObj) {
        const Handle<MeshRenderer> body = Object()->GetInChildren<MeshRenderer>(Inactive::Include);
        m_overHeadObj = SceneObject::Create(kOverHead, Object());
        if (!body) return;
        const float top = body->WorldBounds().max.y - Object()->Position().y;
        // The height is measured in world units but set as a local position, so the scale is
        // divided out: a top 3 units up at scale 1.5 becomes 2. A scale of zero counts as 1.
        m_overHeadObj->SetLocalPosition(Vec3(0, top / (m_defaultScale != 0 ? m_defaultScale : 1), 0));
        m_overHeadObj->SetLocalRotation(Math::kNoRotation);
    }
    fader->SetOverHeadObj(m_overHeadObj);
    // EnumMax means no cover. The cover is told the field number of the enemy it hides and starts
    // visible.
    if (m_fakeKind != eFakeEnemy::EnumMax) {
        const Handle<SceneObject> cover = Resources::Instantiate(kFakeTemplate, Object());
        if (!cover) return;
        cover->SetLocalPosition(Vec3(0));
        m_fakeScr = cover->GetInChildren<Game_Gimmick_CheckEnemy>(Inactive::Include);
        if (m_fakeScr) m_fakeScr->SetEnemyNo(m_fieldEnemyNo);
        SetFake(true);
    }
}

// A battle enemy gets no fader, so scale and shadow are applied directly here.
void Game_Enemy_Base::MakeAfter_B() {
    Object()->SetLocalScale(Vec3(m_defaultScale));
    Game_Chara_Base::MakeShadow(Object(), 1.0f);
}

// --- Clips -----------------------------------------------------------------------------------------------------

bool Game_Enemy_Base::SetAnimation(const std::string& stateName, float speed, bool ignoreSame) {
    if (!m_myAnimation) return false;
    const Ref<ClipState> state = m_myAnimation->State(stateName);
    if (!state) return false;
    // With ignoreSame false, a clip already playing at nearly the same speed is left alone, so
    // repeated calls do not restart it. With true it is faded in again.
    if (!ignoreSame && m_myAnimation->IsPlaying(stateName) && std::abs(state->speed - speed) < kSameSpeed) return true;
    state->speed = speed;
    m_myAnimation->clip = state->clip;
    m_myAnimation->CrossFade(stateName, kCrossFadeSec);
    m_currentAnimeName = stateName;
    m_animeSpeed = speed;
    return true;
}

// A missing walk is replaced by the run and a missing run by the walk, each at its own speed
// factor; a missing field stance falls back to idle. The substitutes go through the overload by
// name, so two missing clips end in the log line and not in a loop.
void Game_Enemy_Base::SetAnimation(eAction action, bool ignoreSame) {
    if (!m_myAnimation) return;
    if (SetAnimation(GetMotionName(action), 1, ignoreSame)) return;
    bool done = false;
    if (action == eAction::Walk) done = SetAnimation(GetMotionName(eAction::Run), kWalkFromRun, ignoreSame);
    if (action == eAction::Run) done = SetAnimation(GetMotionName(eAction::Walk), kRunFromWalk, ignoreSame);
    if (action == eAction::StayField) done = SetAnimation(GetMotionName(eAction::Idle), 1, ignoreSame);
    if (!done) Log::Info("ないよ {}", static_cast<int>(action));
}

// --- Face ------------------------------------------------------------------------------------------------------

void Game_Enemy_Base::SetFace(eFaceKind kind, int frame) {
    if (!m_face) return;
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= CharaDefine::saFACIAL_DATA.Count()) return;
    // The preset is shared by every model: this enemy plays its own copy of it.
    auto sequence = List<Ref<CharaMotion::FaceMotionData>>::Empty();
    for (const Ref<CharaMotion::FaceMotionData>& key : CharaDefine::saFACIAL_DATA[index])
        if (key) sequence.Add(MakeRef<CharaMotion::FaceMotionData>(*key));
    // Only the first key takes the caller's frame count; later keys keep the preset's timing.
    // Writing to the copy leaves the preset unchanged for other enemies.
    if (sequence.Count() > 0) sequence[0]->waitFrame = frame;
    m_face->SetFaceData(sequence, false);
}

void Game_Enemy_Base::SetFace(int eye, int mouth, int frame, bool loop) {
    if (!m_face) return;
    auto sequence = List<Ref<CharaMotion::FaceMotionData>>::Empty();
    sequence.Add(MakeRef<CharaMotion::FaceMotionData>(frame, static_cast<CharaMotion::eExpKind_Eye>(eye),
                                                      static_cast<CharaMotion::eExpKind_Mouth>(mouth)));
    m_face->SetFaceData(sequence, loop);
}

// A name's place in its table is used as the face kind, so that table must keep the order of
// eFaceKind. An unknown name changes nothing.
void Game_Enemy_Base::SetFace(const std::string& name, int frame) {
    for (size_t i = 0; i < CharaDefine::saFADCIAL_NAME.size(); ++i)
        if (CharaDefine::saFADCIAL_NAME[i] == name) SetFace(static_cast<eFaceKind>(i), frame);
}

// --- Aura, cover and the rest ----------------------------------------------------------------------------------

void Game_Enemy_Base::SetAura(bool sw, eEffectKind effect) {
    if (!sw) {
        if (!m_auraEffect) return;
        const List<Handle<ParticleSystem>> particles =
            m_auraEffect->GetAllInChildren<ParticleSystem>(Inactive::Include);
        if (particles.Count() == 0) Log::Warning("読み込み前のエフェクトを消そうとしている");
        for (const Handle<ParticleSystem>& particle : particles) particle->Stop();
        return;
    }
    if (m_auraEffect) {
        for (const Handle<ParticleSystem>& particle : m_auraEffect->GetAllInChildren<ParticleSystem>(Inactive::Include))
            particle->Play();
        return;
    }
    if (effect != eEffectKind::None) m_auraEffect = Game_Chara_Base::MakeAura(Object(), effect, 1.0f);
}

// Switches the object that carries the check script, which can lie below the cover's root.
void Game_Enemy_Base::SetFake(bool flag) {
    if (m_fakeScr) m_fakeScr->Object()->SetActive(flag);
}

// Has an effect only once MakeAfter_F has added the fader.
void Game_Enemy_Base::SetCullingEnable(bool bEnable) {
    if (m_myAnimalBase) m_myAnimalBase->SetCulling(bEnable);
}

// Null is returned while the enemy has no anchor or the overhead UI does not exist, so the caller
// has to check the result.
Handle<SceneObject> Game_Enemy_Base::SetOverHeadIcon(bool flag, eOverHeadPos pos, ADV::EEmoticon emote,
                                                     Game_UI_OverHeadIcon::eParent parent) {
    if (!m_overHeadObj || !Game_UI_Common::IsExist() || !Game_UI_Common::OverHead()) return nullptr;
    return Game_UI_Common::OverHead()->SetObj(flag, m_overHeadObj, pos, emote, parent);
}

void Game_Enemy_Base::SurpriseJump(Vec3 targetPos) {
    const Handle<RigidBody> body = Object()->Get<RigidBody>();
    if (!body) return;
    const Vec3 toward = targetPos - Object()->Position();
    // The height difference is left out, so the enemy turns upright towards the target: one lying
    // straight along x gives 90 degrees. Without a rigid body it neither turns nor jumps.
    Object()->SetRotation(Math::AngleAxis(glm::degrees(std::atan2(toward.x, toward.z)), Math::kUp));
    body->AddForce(Math::kUp * kSurpriseForce);
}
