/*
 * Lets scripts and other objects reach NPCs, animated scene objects and carriages by number. Three
 * static registries hold the handles, and the manager classes are thin fronts to them. A
 * FieldAnimObj derives its number from its object's name, registers itself on start and releases
 * itself when destroyed; FieldAnimObjSearcher puts one on each child of its object.
 */
#include "game/field/population/field_npc_manager.h"

#include <map>

#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/scene/component_type.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/scripts/talk/npc_talk.h"

COMPONENT(FieldAnimObj, Component)
COMPONENT(FieldAnimObjSearcher, Component)

namespace {

// Entries belong to the objects that made them: a release removes only its own object's entry, so one that a later
// object took over stays.
template <class Key, class T>
struct Registry {
    std::map<Key, Handle<T>> entries;

    // A second object under the same key replaces the first without notice.
    void Regist(const Key& key, Handle<T> object) { entries[key] = object; }
    void Release(const Key& key, const Handle<T>& object) {
        const auto found = entries.find(key);
        // An entry whose object is already gone is removed whoever asks for the release.
        if (found != entries.end() && (found->second == object || !found->second)) entries.erase(found);
    }
    Handle<T> Get(const Key& key) const {
        const auto found = entries.find(key);
        return found == entries.end() ? nullptr : found->second;
    }
};

// The registry is created on first use, so it exists however early an object registers.
Registry<std::string, Game_Gimmick_NPCBase>& Npcs() {
    static Registry<std::string, Game_Gimmick_NPCBase> registry;
    return registry;
}

Registry<int, FieldAnimObj>& Anims() {
    static Registry<int, FieldAnimObj> registry;
    return registry;
}

Registry<int, Game_Gimmick_Carriage>& Carriages() {
    static Registry<int, Game_Gimmick_Carriage> registry;
    return registry;
}

const char* KindName(FieldNPCManager::eNPCKind kind) {
    return kind == FieldNPCManager::eNPCKind::Spawner ? "Spawner" : "ADV";
}

}  // namespace

// ---- NPCs

std::string FieldNPCManager::GetKey(int iNO, eNPCKind eKind) {
    // The kind is part of the key, so number 12 can be both "Spawner12" and "ADV12".
    return KindName(eKind) + std::to_string(iNO);
}

void FieldNPCManager::Regist(int iNO, eNPCKind eKind, Handle<Game_Gimmick_NPCBase> scrObj) {
    Npcs().Regist(GetKey(iNO, eKind), scrObj);
}

void FieldNPCManager::Release(const std::string& strKey, Handle<Game_Gimmick_NPCBase> scrObj) {
    Npcs().Release(strKey, scrObj);
}

void FieldNPCManager::Release(int iNO, eNPCKind eKind, Handle<Game_Gimmick_NPCBase> scrObj) {
    Release(GetKey(iNO, eKind), scrObj);
}

Handle<Game_Gimmick_NPCBase> FieldNPCManager::GetNPC(int iNO, eNPCKind eKind) {
    return Npcs().Get(GetKey(iNO, eKind));
}

void FieldNPCManager::SetActiveAll(bool bActive, eNPCKind eKind) {
    // Only digits follow the kind's name in a key and neither name contains the other, so the
    // search matches exactly one kind.
    for (const auto& [key, npc] : Npcs().entries)
        if (npc && Strings::Contains(key, KindName(eKind))) npc->Object()->SetActive(bActive);
}

void FieldNPCManager::KillADVNPC() {
    // Gathered first and killed afterwards, because a Kill that leads to a Release would erase
    // entries from the map being walked. The choice goes by the object's type, not its key.
    List<Handle<Game_Gimmick_NPCBase>> scenario = List<Handle<Game_Gimmick_NPCBase>>::Empty();
    for (const auto& [key, npc] : Npcs().entries)
        if (npc && npc.As<Game_Gimmick_NPCADV>()) scenario.Add(npc);
    for (const Handle<Game_Gimmick_NPCBase>& npc : scenario) npc->Kill();
}

// ---- Animated scene objects

void FieldAnimManager::Regist(int iId, Handle<FieldAnimObj> scrObj) {
    Anims().Regist(iId, scrObj);
}

void FieldAnimManager::Release(int iId, Handle<FieldAnimObj> scrObj) {
    Anims().Release(iId, scrObj);
}

void FieldAnimManager::Play(int iId, bool bForward) {
    if (const Handle<FieldAnimObj> anim = Anims().Get(iId)) anim->Play(bForward);
}

bool FieldAnimManager::IsPlay(int iId) {
    const Handle<FieldAnimObj> anim = Anims().Get(iId);
    return anim && anim->IsPlay();
}

int FieldAnimObj::MakeId() const {
    // A name such as "anim_12_door_3" gives 12 * 1000 + 3 = 12003. A part that is no number counts
    // as 0, and a name of fewer than four parts gives -1. OnStart registers only ids above 0.
    const std::vector<std::string> parts = Strings::Split(Object()->Name(), '_');
    if (parts.size() < 4) return -1;
    return Parse::Int(parts[1]).value_or(0) * 1000 + Parse::Int(parts[3]).value_or(0);
}

void FieldAnimObj::OnWake() {
    m_scrAnim = Object()->Get<ClipPlayer>();
    if (!m_scrAnim) return;
    // The clip must wait for Play, so it neither starts by itself nor keeps running.
    m_scrAnim->autoPlay = false;
    m_scrAnim->Stop();
}

void FieldAnimObj::OnStart() {
    if (!m_scrAnim) return;
    m_iId = MakeId();
    if (m_iId > 0) FieldAnimManager::Regist(m_iId, this);
}

void FieldAnimObj::OnDestroy() {
    // Uses the id stored at the start, so a later change of the object's name does not matter.
    if (m_scrAnim && m_iId > 0) FieldAnimManager::Release(m_iId, this);
}

void FieldAnimObj::Play(bool bForward) {
    if (!m_scrAnim || !m_scrAnim->clip) return;
    m_scrAnim->Stop();
    const std::string name = m_scrAnim->clip->name;
    Ref<ClipState> state = m_scrAnim->State(name);
    // The player may not know its own clip by name yet; it is then added and looked up again.
    if (!state) {
        m_scrAnim->AddClip(m_scrAnim->clip, name);
        state = m_scrAnim->State(name);
    }
    if (!state) return;
    // Backward play starts at the end with speed -1: a clip of 2 seconds runs from 2 down to 0.
    state->time = bForward ? 0 : state->Length();
    state->speed = bForward ? 1 : -1;
    m_scrAnim->Play(name);
    m_bForward = bForward;
}

bool FieldAnimObj::IsPlay() const {
    return m_scrAnim && m_scrAnim->clip && m_scrAnim->IsPlaying(m_scrAnim->clip->name);
}

void FieldAnimObjSearcher::OnStart() {
    // Direct children only. One without a ClipPlayer gets the component too, but it never
    // registers or plays.
    for (const Handle<SceneObject>& child : Object()->Children())
        if (child) child->Add<FieldAnimObj>();
}

// ---- Carriages

void FieldCarriageManager::Regist(int iID, Handle<Game_Gimmick_Carriage> scrObj) {
    Carriages().Regist(iID, scrObj);
}

void FieldCarriageManager::Release(int iID, Handle<Game_Gimmick_Carriage> scrObj) {
    Carriages().Release(iID, scrObj);
}

// Null for an id that nobody has registered, so callers must test the result.
Handle<Game_Gimmick_Carriage> FieldCarriageManager::GetCarriage(int iID) {
    return Carriages().Get(iID);
}
