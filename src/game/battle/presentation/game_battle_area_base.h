// Game_BattleArea_Base: the top of a battle stage that the field loads for its area: its formation, time scale,
// backgrounds and sky, the damage numbers of the running turn and the chests that fallen enemies leave.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "game/core/boot/system_mover_base.h"

struct BattleCharaData;

struct BattleChestData {
    int chestId = 0;
    int enemyNo = 0;
    int64_t itemId = 0;
    Handle<SceneObject> chestObj;
};

class Game_BattleArea_Base : public System_Mover_Base {
public:
    enum class eTimeScaleKind { Main, Direction, EnumMax };
    // The stage's steps: the opening, the turn loop, then the result and the way out.
    enum class eMainStep {
        First_Init,
        Battle_Init,
        Battle_Sync,
        Battle_Wait,
        Cinema_Wait,
        Result_Init,
        Result_Wait,
        Last_Init,
        Last_Wait,
        End
    };

    static constexpr int kPartySlots = 8;
    // Three or four players bring more members than the formation has points: four parties' members after the eighth
    // stand in a second line just behind, each in a gap of the first, on a spot of its own; three parties stand in
    // lines of their own (below).
    static constexpr int kMostPartyMembers = 2 * kPartySlots;
    static constexpr int kEnemySlots = 5;
    static constexpr float m_timeScale_Default = 1.0f;
    // Also the upper and the lower bound of the scale the battle runs at.
    static constexpr float m_timeScale_Main_Fast = 2.0f;
    static constexpr float m_timeScale_Dir_Slow = 0.1f;

    // The party stands at negative z, across from the enemies; the large tables serve a battle with a large enemy. Its
    // formation faces the battle camera's resting place, kPartyFacingYaw round from +z: a member who fights from afar
    // steps back along that line, away from the camera, and so stays clear of the others on the screen wherever the
    // camera swings, where a step straight back put it behind its neighbour.
    //
    // Seen from the camera the party stands in one line behind the enemies, farther off than any of them: the first
    // party in its middle, a second party's members at its ends and in its gaps, clear of the targets' panel at the
    // right, of the reservations at the left and of the turn order above. The first party's right end stands a little
    // forward of the line and in from its end, where on a narrower window it stood under the targets' panel.
    static constexpr float kPartyFacingYaw = 42;
    static constexpr float kRangedStepBack = 1.5f;
    // Two members' feet stand at least this far apart, so that neither's arms or weapon go through the other's body.
    static constexpr float kBodiesApart = 0.7f;
    static constexpr std::array<Vec3, kPartySlots> m_charaPos_Player = {
        Vec3(0.57f, 0, -1.89f), Vec3(1.64f, 0, -3.96f),  Vec3(-0.94f, 0, -0.53f), Vec3(-2.0f, 0, 0.4f),
        Vec3(0.82f, 0, -3.21f), Vec3(-0.18f, 0, -1.22f), Vec3(-2.31f, 0, -0.69f), Vec3(2.34f, 0, -4.9f)};
    // Before a large enemy the first party's third and fourth members stand off to the right on the screen, clear of
    // the place over the leader's head, where the third stood behind it and the leader's name went down to her waist;
    // a second party's member in the middle of the gap between them goes along, clear of both.
    static constexpr std::array<Vec3, kPartySlots> m_charaPos_Player_Large = {
        Vec3(1.1f, 0, -4.88f),    Vec3(2.79f, 0, -5.18f), Vec3(-3.17f, 0, -4.3f),  Vec3(-4.04f, 0, -2.94f),
        Vec3(-1.13f, 0, -10.58f), Vec3(-3.6f, 0, -3.62f), Vec3(-7.03f, 0, -4.26f), Vec3(2.95f, 0, -8.21f)};
    // The second line, a step behind the first, a member in each of its gaps from the left of the screen and one past
    // its right end.
    static constexpr std::array<Vec3, kPartySlots> m_charaPos_Player_Back = {
        Vec3(1.2f, 0, -5.25f),  Vec3(0.29f, 0, -4.63f), Vec3(-0.24f, 0, -3.59f), Vec3(-0.74f, 0, -2.6f),
        Vec3(-1.5f, 0, -1.92f), Vec3(-2.61f, 0, -1.7f), Vec3(-3.74f, 0, -1.63f), Vec3(-3.8f, 0, -3.6f)};
    static constexpr std::array<Vec3, kPartySlots> m_charaPos_Player_Large_Back = {
        Vec3(2.2f, 0, -7.44f),   Vec3(0.16f, 0, -8.62f),  Vec3(-0.68f, 0, -8.47f), Vec3(-1.3f, 0, -5.83f),
        Vec3(-3.31f, 0, -5.76f), Vec3(-3.75f, 0, -5.08f), Vec3(-5.8f, 0, -4.84f),  Vec3(-9.59f, 0, -5.16f)};
    // Three parties, up to twelve members, stand in three lines, one a party: the first party's nearest the enemies,
    // each further one a step behind the one before and to the right on the screen, so that its members stand in the
    // gaps of the lines in front and each is seen from its feet or its knees up, and its name over its head, wherever
    // the camera swings. The second line stands almost half a gap to the right of the first and the third almost a
    // whole one, each a little farther back than a step: two thirds of a gap, with the camera looking across the lines,
    // put each of the third line's members just beside one of the first line's, three tenths of it behind that one.
    // Each line stands at one depth, those who fight from afar too.
    static constexpr int kLinedMembers = 12;
    static constexpr std::array<Vec3, kLinedMembers> m_charaPos_Player_Lines = {
        Vec3(1.91f, 0, -2.93f),  Vec3(3.21f, 0, -4.10f),  Vec3(0.61f, 0, -1.76f),  Vec3(-0.69f, 0, -0.59f),
        Vec3(0.25f, 0, -3.59f),  Vec3(1.55f, 0, -4.76f),  Vec3(-1.05f, 0, -2.42f), Vec3(-2.35f, 0, -1.25f),
        Vec3(-1.40f, 0, -4.25f), Vec3(-0.10f, 0, -5.42f), Vec3(-2.70f, 0, -3.08f), Vec3(-4.00f, 0, -1.91f)};
    static constexpr std::array<Vec3, kEnemySlots> m_charaPos_Enemy = {
        Vec3(0, 0, 2), Vec3(1.5f, 0, 1.5f), Vec3(-1.5f, 0, 1.5f), Vec3(1, 0, 3.5f), Vec3(-1, 0, 3.5f)};
    // A large enemy stands where the battle opens it, as far from the camera as one of the normal table: a step
    // nearer, its foot went in under the skill panels at the screen's foot as the camera swung. The others stand to
    // either side of it, clear of its body, where the normal table's places put them halfway inside it.
    static constexpr std::array<Vec3, kEnemySlots> m_charaPos_Enemy_Large = {
        Vec3(0, 0, 2), Vec3(1.49f, 0, 0.51f), Vec3(-1.49f, 0, 3.49f), Vec3(2.55f, 0, 0.16f), Vec3(-1.84f, 0, 4.55f)};
    // Where slot `slot` of that side stands: a party slot past the formation's points stands in the second line; a
    // slot outside them all gives the last one.
    static Vec3 FormationPosition(bool enemy, int slot, bool large);
    // The way the party's formation faces, flat.
    static Vec3 PartyForward();

    // Sky textures by the light kind of the current light filter.
    static constexpr std::array<const char*, 8> m_skyTexNameArray = {
        "sky_01_001_night", "sky_01_001_night",   "sky_01_001_day",   "sky_01_001_day",
        "sky_01_001_day",   "sky_01_001_evening", "sky_01_001_night", "sky_01_001_night"};
    static constexpr const char* kSkyTexturePath = "Game/Field/BattleArea/Textures/";

    // Set-up when the battle area is entered, and the step machine's frame.
    virtual void SetCharacterObj() {}
    virtual void Battle_Initialize();
    virtual void Battle_Update() {}
    eMainStep m_mainStep = eMainStep::End;
    bool m_timeScale_ToggleLog = false;

    // Clears the character root and starts a new battle on the stage.
    virtual void LoadObj();

    // The game's time scale is the base scale times both factors, within the slow and the fast bound.
    void InitTimeScale();
    void SetTimeScale(eTimeScaleKind kind, float scale);
    void UpdateTimeScale();
    float TimeScaleFactor(eTimeScaleKind kind) const { return m_timeScaleArray[static_cast<int>(kind)]; }
    // Shows background `id` alone; the set pieces and the sky only with background 0.
    void SetBackgroundObj(int id);
    void SetSkyTexture();
    // Lowers the shown life, not below 0, and shows the number at the body.
    void SetDamage(BattleCharaData& damageMember, int damageValue, int elementID, bool weak, int result);
    // Removes the damage numbers shown so far.
    void ClearDamage();
    // Puts the battle camera on the camera nodes of the combatant the victory close-up follows.
    void SetCamera_CharaNode();
    const List<Ref<BattleChestData>>& GetChestList() const { return m_chestDataList; }
    List<Ref<BattleChestData>>& GetChestList() { return m_chestDataList; }
    Handle<SceneObject> CharaRoot() const { return m_objectRoot; }
    // Objects that go when the battle is torn down.
    void AddRemoveObjLast(Handle<SceneObject> object) { m_removeObjList_Last.Add(object); }
    void DestroyRemoveObjLast();

    // Set up in the template.
    List<Handle<SceneObject>> m_backgroundObj = List<Handle<SceneObject>>::Empty();
    List<Handle<SceneObject>> m_backgroundSubObj = List<Handle<SceneObject>>::Empty();
    Handle<SceneObject> m_targetSkyObj;
    Handle<SceneObject> m_skillObj_Break;
    // The combatant the victory close-up follows; kept for the stage's later victories.
    Ref<BattleCharaData> m_targetData_Attack;

    // The bundle it came from.
    std::string m_ABpath;
    // Kept by the field's last unload pass.
    bool m_isRemain = false;

protected:
    void OnWake() override;

    List<Handle<SceneObject>> m_damageObjList = List<Handle<SceneObject>>::Empty();

private:
    Handle<SceneObject> m_objectRoot;
    List<Handle<SceneObject>> m_removeObjList_Last = List<Handle<SceneObject>>::Empty();
    List<Ref<BattleChestData>> m_chestDataList = List<Ref<BattleChestData>>::Empty();
    std::array<float, 2> m_timeScaleArray{};
};
