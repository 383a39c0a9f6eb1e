/*
 * Steps each creature through appearing, staying, disappearing and staying away, and keeps the
 * table through which battle frames reach the creatures. AnimalUpdate_Main is the entry for a
 * frame: it runs the hooks of the current step, then the per-frame hook and the distance check,
 * and only then moves on to the next step. Fades count m_appearSec_Now up towards m_appearSec_Max
 * or down towards 0. What is drawn is settled apart from the step, by three flags that must all be
 * true.
 */
#include "game/field/population/game_animal_base.h"

#include <cmath>
#include <map>

#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "game/field/game_sunlight.h"
#include "game/field/player/game_chara_base.h"

COMPONENT(Game_Animal_Base, Game_Mover_Base,
          FIELDS(m_moveTimeArray, m_moveWeatherArray, m_mdoelScale, m_shadowScale, m_makeShadow, m_appearSec_Max,
                 m_drawDist))

namespace {

// Built on first use, so it exists whenever a creature registers. The map is ordered, so creatures
// step by ascending key.
std::map<int, Handle<Game_Animal_Base>>& Animals() {
    static std::map<int, Handle<Game_Animal_Base>> animals;
    return animals;
}

}  // namespace

void Game_Animal_Base::OnStart() {
    // InitializeAnimal is public and may have run before the start; a second run would make a
    // second shadow.
    if (!m_initialized) InitializeAnimal();
}

void Game_Animal_Base::OnDestroy() {
    Game_Animal_Manager::RemoveAnimal(m_animalIndex);
}

void Game_Animal_Base::InitializeAnimal() {
    m_initialized = true;
    Object()->SetLocalScale(Vec3(m_mdoelScale));
    if (m_makeShadow) m_shadowObject = Game_Chara_Base::MakeShadow(Object(), m_shadowScale);
    // The flags begin as false and a single false one hides the creature, so kinds that never
    // touch Blink or Fade need them true here.
    m_drawFlagArray.fill(true);
    m_animalIndex = Game_Animal_Manager::AddAnimal(this);
}

void Game_Animal_Base::AnimalUpdate_Main() {
    // The new step is held back until the hooks after the switch have run, so IsDrawing still
    // answers there for the step just carried out.
    eMainStep next = m_mainStep;
    switch (m_mainStep) {
        // Goes straight to shown or gone: the hooks of a fade are called once with the end share,
        // 1 or 0, and the fade steps are skipped.
        case eMainStep::First:
            if (IsMoveTimeOK()) {
                MoveOK_Init();
                AnimalUpdate_Fade(true, 1);
                AnimalUpdate_FadeInit(true);
                AnimalUpdate_FadeLast(true);
                next = eMainStep::MoveOK_Wait;
            } else {
                MoveNG_Init();
                AnimalUpdate_Fade(false, 0);
                AnimalUpdate_FadeInit(false);
                AnimalUpdate_FadeLast(false);
                next = eMainStep::MoveNG_Wait;
            }
            break;
        case eMainStep::MoveOK_Init:
            MoveOK_Init();
            AnimalUpdate_FadeInit(true);
            next = eMainStep::MoveOK_Fade;
            break;
        // A fade is not broken off. If the window closes meanwhile, that is noticed in the wait
        // step after it.
        case eMainStep::MoveOK_Fade:
            if (MoveOK_Fade()) {
                AnimalUpdate_FadeLast(true);
                next = eMainStep::MoveOK_Wait;
            }
            break;
        case eMainStep::MoveOK_Wait:
            MoveOK_Wait();
            if (IsMoveOKtoNG()) next = eMainStep::MoveNG_Init;
            break;
        case eMainStep::MoveNG_Init:
            MoveNG_Init();
            AnimalUpdate_FadeInit(false);
            next = eMainStep::MoveNG_Fade;
            break;
        case eMainStep::MoveNG_Fade:
            if (MoveNG_Fade()) {
                AnimalUpdate_FadeLast(false);
                next = eMainStep::MoveNG_Wait;
            }
            break;
        case eMainStep::MoveNG_Wait:
            MoveNG_Wait();
            if (IsMoveNGtoOK()) next = eMainStep::MoveOK_Init;
            break;
    }
    AnimalUpdate_Always();
    AnimalUpdate_Culling();
    m_mainStep = next;
}

float Game_Animal_Base::FadeFraction() const {
    return m_appearSec_Max > 0 ? Math::Clamp01(m_appearSec_Now / m_appearSec_Max) : 1;
}

bool Game_Animal_Base::MoveOK_Fade() {
    m_appearSec_Now += GetDeltaTime();
    AnimalUpdate_Fade(true, FadeFraction());
    // Strictly greater: with a maximum of 1 and frames of 0.25, the fourth frame already fades to
    // 1 and the fifth ends the step.
    return m_appearSec_Now > m_appearSec_Max;
}

bool Game_Animal_Base::MoveNG_Fade() {
    m_appearSec_Now -= GetDeltaTime();
    AnimalUpdate_Fade(false, FadeFraction());
    return m_appearSec_Now < 0;
}

bool Game_Animal_Base::IsMoveTimeOK() const {
    const Handle<Game_Sunlight_FilterManager> light = Game_Sunlight_FilterManager::GetInst();
    if (!light) return false;
    const int slot = static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind());
    // A slot past the end of the list counts as closed, as does every hour while there is no light
    // manager.
    if (!m_moveTimeArray.IsNull() && !(slot < m_moveTimeArray.Count() && m_moveTimeArray[slot])) return false;
    if (m_moveWeatherArray.IsNull()) return true;
    const int weather = static_cast<int>(light->GetWeather());
    return weather < m_moveWeatherArray.Count() && m_moveWeatherArray[weather];
}

bool Game_Animal_Base::IsDrawing() const {
    return m_mainStep == eMainStep::MoveOK_Init || m_mainStep == eMainStep::MoveOK_Fade ||
           m_mainStep == eMainStep::MoveOK_Wait;
}

void Game_Animal_Base::SetShadowParent(Handle<SceneObject> parent) {
    if (m_shadowObject) m_shadowObject->SetParent(parent, Keep::World);
}

void Game_Animal_Base::SetAnimalDrawOK(eDrawFlagKind kind, bool enableDrawNow) {
    m_drawFlagArray[static_cast<int>(kind)] = enableDrawNow;
    // With Culling and Blink true but Fade false it stays hidden, and coming back into range does
    // not show it until Fade is true as well.
    const bool all = m_drawFlagArray[0] && m_drawFlagArray[1] && m_drawFlagArray[2];
    SetAnimalDrawSub(all);
}

void Game_Animal_Base::AnimalUpdate_FadeInit(bool forward) {
    // Colliders switch as a fade begins, so a creature on its way out no longer collides.
    for (const Handle<Collider>& collider : Object()->GetAll<Collider>()) collider->SetEnabled(forward);
}

void Game_Animal_Base::AnimalUpdate_Culling() {
    const Vec3 offset = GetDistance_Player();
    // Height is ignored and each axis is tested alone: at a distance of 8, an offset of 7 and 7 is
    // inside although it is about 9.9 away.
    const bool inside = std::abs(offset.x) < m_drawDist && std::abs(offset.z) < m_drawDist;
    const bool result = IsAnimalDrawCheckSub(inside);
    // Only a change is passed on, so the children are not switched anew each frame.
    if (result == m_enableDrawFlag_Main) return;
    m_enableDrawFlag_Main = result;
    SetAnimalDrawOK(eDrawFlagKind::Culling, result);
}

void Game_Animal_Base::SetAnimalDrawSub(bool enableDrawNow) {
    // The object itself stays active; otherwise its own component would stop and could not show
    // the children again.
    for (const Handle<SceneObject>& child : Object()->Children()) child->SetActive(enableDrawNow);
}

// --- The registry ----------------------------------------------------------------------------------------------

int Game_Animal_Manager::AddAnimal(Handle<Game_Animal_Base> scrAnimal) {
    auto& animals = Animals();
    for (const auto& [key, animal] : animals)
        if (animal == scrAnimal) return key;
    // With keys 0, 1 and 3 taken this gives 2. Keys are reused, so one is good only until its
    // creature is removed.
    int key = 0;
    while (animals.contains(key)) ++key;
    animals[key] = scrAnimal;
    return key;
}

void Game_Animal_Manager::RemoveAnimal(int iKey) {
    Animals().erase(iKey);
}

void Game_Animal_Manager::BattleUpdate() {
    std::vector<int> removed;
    // A step may add or remove creatures: walk a copy.
    const std::map<int, Handle<Game_Animal_Base>> animals = Animals();
    for (const auto& [key, animal] : animals) {
        if (!animal) {
            removed.push_back(key);
            continue;
        }
        animal->AnimalUpdate_Main();
    }
    // The key is looked up again because a step may have freed it and a new creature taken it;
    // only an entry that is still dead goes.
    for (const int key : removed)
        if (const auto entry = Animals().find(key); entry != Animals().end() && !entry->second) Animals().erase(entry);
}

int Game_Animal_Manager::Count() {
    return static_cast<int>(Animals().size());
}
