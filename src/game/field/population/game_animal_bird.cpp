/*
 * Turns birds about on their spot and sends them off, all headings being degrees around the up
 * axis. While a bird waits, RandomRotate starts a turn now and then, the Rotate routine moves
 * m_rotationY over the following frames, and ApplyHeading puts that value on the object.
 * IsMoveOKtoNG is where a touch is noticed and answered through OnTouched. Gulls add a node of
 * their own for the bobbing, and members of a party reach each other through a flag that each one
 * reads in its own step.
 */
#include "game/field/population/game_animal_bird.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/audiofx/sound_manager.h"

COMPONENT(Game_Animal_Bird, Game_Animal_ItemDrop, FIELDS(m_addRotY_Max))
COMPONENT(Game_Animal_Gull, Game_Animal_Bird, FIELDS(m_goPartyPos))

namespace {

// Zero looks along +z and +x is 90, with results from -180 to 180; GetRotation brings them into 0
// to 360.
float Yaw(Vec3 direction) {
    return std::atan2(direction.x, direction.z) * 180 / Math::kPi;
}

}  // namespace

// --- Birds -----------------------------------------------------------------------------------------------------

void Game_Animal_Bird::InitializeAnimal() {
    Game_Animal_ItemDrop::InitializeAnimal();
    m_fadeWaitSec_Max = 0;
    // The yaw it was placed with stays the middle of every later random heading, so the bird does
    // not drift round over time.
    m_rotY_Origin = Object()->LocalEuler().y;
    m_rotationY = Random::Value() * 360;
    m_fadeMoveSpeedScale = 6;
}

float Game_Animal_Bird::GetRotation(Vec3 from, Vec3 target) {
    return Math::Repeat(Yaw(target - from), 360);
}

float Game_Animal_Bird::RandomHeading() const {
    return m_rotY_Origin + Random::Range(-m_addRotY_Max, m_addRotY_Max);
}

void Game_Animal_Bird::ApplyHeading() {
    Object()->SetLocalRotation(Math::AngleAxis(m_rotationY, Math::kUp));
}

void Game_Animal_Bird::MoveOK_Init() {
    Game_Animal_ItemDrop::MoveOK_Init();
    // Set after the inherited call on each appearance; OnTouched puts it back to 0 for a bird that
    // was startled.
    m_fadeWaitSec_Max = 1;
    m_isTouched = false;
    m_rotationY = RandomHeading();
    ApplyHeading();
}

void Game_Animal_Bird::MoveOK_Wait() {
    RandomRotate();
    ApplyHeading();
    MoveOKWait_Animator();
}

void Game_Animal_Bird::MoveOKWait_Animator() {
    SetSpeedZ(0);
}

void Game_Animal_Bird::RandomRotate() {
    if (m_waitSec_Now >= 0) {
        m_waitSec_Now -= GetDeltaTime();
        return;
    }
    // The turn takes the shortest pause and the next pause is at least that long, so a turn has
    // time to finish before another starts.
    StartRotate(RandomHeading(), m_waitSec_Min());
    m_waitSec_Now = Random::Range(m_waitSec_Min(), m_waitSec_Max());
}

void Game_Animal_Bird::StartRotate(float rotY, float rotTime) {
    const float radians = rotY * Math::kPi / 180;
    // Becomes a point one unit away, 90 giving +x, so that both forms go through the virtual
    // overload that takes a target.
    StartRotate(Object()->Position() + Vec3(std::sin(radians), 0, std::cos(radians)), rotTime);
}

void Game_Animal_Bird::StartRotate(Vec3 target, float rotTime) {
    // Two routines running at once would both write m_rotationY, so the older turn is stopped
    // first.
    if (m_rotateCoroutine) StopRoutine(m_rotateCoroutine);
    m_rotateCoroutine = nullptr;
    if (Object()->IsActiveInHierarchy())
        m_rotateCoroutine = StartRoutine(Rotate(target, rotTime));
    else
        m_rotationY = GetRotation(Object()->Position(), target);
}

Routine Game_Animal_Bird::Rotate(Vec3 target, float rotTime) {
    float now = m_rotationY;
    float end = GetRotation(Object()->Position(), target);
    // From 350 to 20 the difference is 330 against 30 the other way, so the start becomes -10 and
    // the turn runs from -10 to 20. From 20 to 350 the end becomes -10 instead.
    const float diff = std::abs(end - now);
    // The shorter way round.
    if (diff >= std::abs(diff - 360)) {
        if (now > end)
            now -= 360;
        else
            end -= 360;
    }
    float left = rotTime;
    while (true) {
        left -= GetDeltaTime();
        // A turn time of almost nothing counts as done at once, which also avoids dividing by
        // zero.
        const float fraction = rotTime > 0.001f ? (rotTime - left) / rotTime : 1;
        m_rotationY = Math::Lerp(now, end, fraction);
        if (fraction >= 1) break;
        co_await NextFrame{};
    }
    // Sets the exact end if the heading is more than kRotateDone off, and looks again a frame
    // later. The frame limit lets the routine finish even if something else keeps writing the
    // heading.
    for (int frame = 0; frame < kRotateSettleFrames && std::abs(m_rotationY - end) > kRotateDone; ++frame) {
        m_rotationY = end;
        co_await NextFrame{};
    }
    m_rotateCoroutine = nullptr;
}

bool Game_Animal_Bird::IsMoveOKtoNG() {
    // The inherited test goes first, as m_isTouched is read after it. A bird that leaves because
    // of the hour, untouched, neither turns nor calls.
    const bool result = Game_Animal_ItemDrop::IsMoveOKtoNG();
    if (m_isTouched) OnTouched();
    return result;
}

void Game_Animal_Bird::OnTouched() {
    m_rotationY = Yaw(GetDistance_Player());
    // The wait step has already applied its heading this frame, so the new one is put on the
    // object here.
    ApplyHeading();
    m_fadeWaitSec_Max = 0;
    PlaySE_Escape();
}

void Game_Animal_Bird::PlaySE_Escape() {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlaySound(Random::Range(0, 2) == 0 ? eSoundID::field_034_1 : eSoundID::field_034_2);
}

void Game_Animal_Bird::MoveNG_Init() {
    Game_Animal_ItemDrop::MoveNG_Init();
    // Every take-off climbs the same height: raising the travel on each would land the bird ever higher.
    m_fadeOffsetDir.y = kTakeOffRise;
}

float Game_Animal_Bird::GetFadePercent(bool, float percentNow) {
    // Full presence gives 0, half gives 0.25 and none gives 1; the direction is ignored, so
    // leaving and landing follow the same curve.
    return (1 - percentNow) * (1 - percentNow);
}

bool Game_Animal_Bird::IsMoveNGtoOK() {
    // This distance includes height, and exactly the limit is far enough.
    if (glm::length(GetDistance_Player()) < m_dist_Appear()) return false;
    return IsMoveTimeOK();
}

// --- Gulls -----------------------------------------------------------------------------------------------------

void Game_Animal_Gull::InitializeAnimal() {
    Game_Animal_Bird::InitializeAnimal();
    m_fadeMoveSpeedScale = 10;
    // The children are listed before the soar node is made; otherwise it would be in the list and
    // be set as its own parent. With its own node, the bobbing can overwrite a local position
    // without touching that of m_fadeOffsetRoot.
    const List<Handle<SceneObject>> model = m_fadeOffsetRoot->Children();
    m_trSoarRoot = SceneObject::Create(kSoarRoot, m_fadeOffsetRoot);
    m_trSoarRoot->SetLayer(m_fadeOffsetRoot->Layer());
    for (const Handle<SceneObject>& child : model) child->SetParent(m_trSoarRoot, Keep::World);
}

List<Handle<SceneObject>> Game_Animal_Gull::GetOffsetChildList() {
    List<Handle<SceneObject>> children = Object()->Children();
    // Places are matched by name, so any child that shares a name with a party place is left out
    // too.
    children.RemoveAll([&](const Handle<SceneObject>& child) {
        return m_goPartyPos.FindIndex(
                   [&](const Handle<SceneObject>& place) { return place && place->Name() == child->Name(); }) >= 0;
    });
    return children;
}

void Game_Animal_Gull::MoveOK_Init() {
    Game_Animal_Bird::MoveOK_Init();
    m_rotationY = RandomHeading();
    ApplyHeading();
    m_bPartyTouched = false;
    // At time 0 all three waves are 0, so each appearance starts from the middle of the bobbing.
    m_fCycleTime = 0;
}

bool Game_Animal_Gull::MoveOK_Fade() {
    if (m_eMode == eMode::Soar) Soaring(0.25f);
    return Game_Animal_Bird::MoveOK_Fade();
}

void Game_Animal_Gull::MoveOK_Wait() {
    Game_Animal_Bird::MoveOK_Wait();
    if (m_eMode == eMode::Soar) Soaring(1);
}

void Game_Animal_Gull::MoveOKWait_Animator() {
    SetSpeedZ(m_eMode == eMode::Soar ? 1 : 0);
}

bool Game_Animal_Gull::IsMoveOKtoNG() {
    // A member warned by its party counts as touched, so the inherited call also turns it and
    // plays its cry. That call must stay on the left of the or, which would otherwise skip it.
    if (m_bPartyTouched) m_isTouched = true;
    return Game_Animal_Bird::IsMoveOKtoNG() || m_bPartyTouched;
}

void Game_Animal_Gull::OnTouched() {
    Game_Animal_Bird::OnTouched();
    // Only the gull that was touched itself warns the others; a warned one passing it on would
    // send the flag round again.
    if (m_bPartyTouched) return;
    for (const Handle<Game_Animal_Gull>& member : m_sPartyList)
        if (member) member->TouchedParty();
}

void Game_Animal_Gull::Soaring(float fCycleMulti) {
    m_fCycleTime += GetDeltaTime() * (1 + Random::Range(-sr_fCycleDelta, sr_fCycleDelta)) * fCycleMulti;
    // Wraps at 30, where x has made 5 turns, y 6 and z 7.5. All three sines are 0 there, so the
    // position does not jump.
    m_fCycleTime = std::fmod(m_fCycleTime, sr_fXCycle * sr_fYCycle);
    if (!m_trSoarRoot) return;
    const float t = m_fCycleTime;
    const float tau = 2 * Math::kPi;
    // At 1.5 seconds x is at its peak of 0.75, while y is about 0.24 and z about 0.07.
    m_trSoarRoot->SetLocalPosition(Vec3(std::sin(tau * t / sr_fXCycle) * sr_fXScale,
                                        std::sin(tau * t / sr_fYCycle) * sr_fYScale,
                                        std::sin(tau * t / sr_fZCycle) * sr_fZScale));
}

void Game_Animal_Gull::SetMode(eMode eKind, bool bParty) {
    m_eMode = eKind;
    if (!bParty) return;
    for (const Handle<Game_Animal_Gull>& member : m_sPartyList)
        if (member) member->SetMode(eKind, false);
}

void Game_Animal_Gull::SetParty(Handle<Game_Animal_Gull> sMember) {
    if (m_sPartyList.IsNull()) m_sPartyList = List<Handle<Game_Animal_Gull>>::Empty();
    m_sPartyList.Add(sMember);
}

void Game_Animal_Gull::MakeParty() {
    // A null list means no party yet. It is filled even if no companion can be made, and SetParty
    // gives members a list too, so they bring no parties of their own.
    if (!m_sPartyList.IsNull()) return;
    m_sPartyList = List<Handle<Game_Animal_Gull>>::Empty();
    for (int i = 0; i < m_goPartyPos.Count(); ++i) {
        const Handle<SceneObject> place = m_goPartyPos[i];
        if (!place) continue;
        const Handle<SceneObject> made = Resources::Instantiate(kTemplate, place);
        if (!made) continue;
        made->SetLocalPosition(Vec3(0));
        made->SetLocalRotation(Math::kNoRotation);
        made->SetLocalScale(Vec3(1));
        made->SetLayer(place->Layer());
        // Numbered by place, so with the second of three places empty the names end in 1 and 3.
        made->SetName(Object()->Name() + "_friend" + std::to_string(i + 1));
        if (const Handle<Game_Animal_Gull> gull = made->Get<Game_Animal_Gull>()) m_sPartyList.Add(gull);
    }
    for (const Handle<Game_Animal_Gull>& member : m_sPartyList) {
        member->m_moveTimeArray = m_moveTimeArray;
        member->m_moveWeatherArray = m_moveWeatherArray;
        member->m_eMode = m_eMode;
        member->SetParty(this);
        for (const Handle<Game_Animal_Gull>& other : m_sPartyList)
            if (other != member) member->SetParty(other);
        // Done last: the companion keeps the spot its place gave it but no longer moves with this
        // gull.
        member->Object()->SetParent(Object()->Parent(), Keep::World);
    }
}
