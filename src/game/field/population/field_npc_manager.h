// The field's registries: NPCs by spot or scenario number and by who placed them, animated scene objects by a number
// taken from their names, and carriages by their id. Each entry belongs to the object that registered it, which gives
// it up when it is destroyed.
#pragma once

#include <string>

#include "engine/base/handle.h"
#include "engine/scene/component.h"

class Game_Gimmick_NPCBase;
class Game_Gimmick_Carriage;
class ClipPlayer;

namespace FieldNPCManager {

enum class eNPCKind { Spawner, ADV };

std::string GetKey(int iNO, eNPCKind eKind);
// The last registration under a key wins.
void Regist(int iNO, eNPCKind eKind, Handle<Game_Gimmick_NPCBase> scrObj);
// Only the entry of that object: one that a later object took over stays.
void Release(const std::string& strKey, Handle<Game_Gimmick_NPCBase> scrObj);
void Release(int iNO, eNPCKind eKind, Handle<Game_Gimmick_NPCBase> scrObj);
Handle<Game_Gimmick_NPCBase> GetNPC(int iNO, eNPCKind eKind);
// Shows or hides every NPC registered under the kind.
void SetActiveAll(bool bActive, eNPCKind eKind);
void KillADVNPC();

}  // namespace FieldNPCManager

class FieldAnimObj;

namespace FieldAnimManager {

void Regist(int iId, Handle<FieldAnimObj> scrObj);
void Release(int iId, Handle<FieldAnimObj> scrObj);
void Play(int iId, bool bForward);
bool IsPlay(int iId);

}  // namespace FieldAnimManager

namespace FieldCarriageManager {

void Regist(int iID, Handle<Game_Gimmick_Carriage> scrObj);
void Release(int iID, Handle<Game_Gimmick_Carriage> scrObj);
Handle<Game_Gimmick_Carriage> GetCarriage(int iID);

}  // namespace FieldCarriageManager

// Puts its object into the animation registry under the id its name gives: Anim_2_Door_15 is 2015.
class FieldAnimObj : public Component {
public:
    int MakeId() const;
    void Play(bool bForward);
    bool IsPlay() const;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    int m_iId = -1;
    Handle<ClipPlayer> m_scrAnim;
    bool m_bForward = true;
};

// Registers every direct child of its object as an animated scene object.
class FieldAnimObjSearcher : public Component {
protected:
    void OnStart() override;
};
