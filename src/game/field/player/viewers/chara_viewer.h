// Development viewers of models, each a component of a viewer scene of its own; no feature of the game makes them. A
// character viewer assembles a character from part templates of the built-in resources, and can dress up to ten test
// characters at random; the enemy viewer picks enemy kinds and faces from lists and turns and zooms the shown model.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/fields.h"
#include "engine/base/text.h"
#include "engine/debug_gui/debug_gui.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/field/player/game_chara_base.h"
#include "game/field/player/game_mover_base.h"
#include "game/field/population/enemy_kinds.h"
#include "game/net/schema/make_chara_data.h"

class Animator;
class Camera;
class ClipPlayer;
class Game_Chara_FacialAnime;
class Game_Enemy_FaceData;
class Renderer;

NAMED_ENUM(eRaceKind_chara_viewer, None, Human_Male, Human_Female, EnumMax)
NAMED_ENUM(eJobSkillKind_chara_viewer, None, CoverFriend, CreateBreakObj, EnumMax)

// A look of the character viewer: the part numbers are of its own templates, counted from 0.
struct MakeCharaDataCharaViewer {
    Text name = "★★★";
    eRaceKind_chara_viewer raceKind = eRaceKind_chara_viewer::Human_Female;
    EWeaponKind weaponKind = EWeaponKind::eNONE;
    int weaponId = 0;
    eJobSkillKind_chara_viewer jobSkillKind = eJobSkillKind_chara_viewer::None;
    int areaKind = 0;  // 0 the map area, 1 the battle area
    int bodyKind = 0;
    int headKind = 0;
    int hairKind = 0;
    int helmKind = 0;
    int ruckKind = 0;
    std::string motionKind;  // the battle clip to play
    int eyeMotionKind = 0;
    int mouthMotionKind = 0;
    int pickaxeId = 1;
    int fishingId = 1;
    int catchNetId = 1;
    FIELDS(name, raceKind, weaponKind, weaponId, jobSkillKind, areaKind, bodyKind, headKind, hairKind, helmKind,
           ruckKind, motionKind, eyeMotionKind, mouthMotionKind, pickaxeId, fishingId, catchNetId)
};

class Game_Chara_Base_Chara_Viewer : public Game_Mover_Base {
public:
    enum class ePartKind_chara_viewer { Area, Body, Head, Hair, Helm, Ruck, EnumMax };
    static constexpr int kBattleArea = 1;
    static constexpr std::array<const char*, 6> m_PartTextureTag{"area", "body", "face", "hair", "helm", "ruck"};
    static constexpr int kTestParts = 8;
    static constexpr int kTestPartLooks = 4;
    static constexpr int kTestCharacters = 10;

    // The test characters: ten random numbers from 1 to 4 for each of the eight parts, of those looks that the built-in
    // resources hold a part for.
    static void SetOtherUserCharaList();
    // The texture names of the next m_otherUserCharaNum_Async test characters, eight each, counting on past the last
    // test character from the first again.
    static List<std::string> GetAsyncTextureList();
    static int GetAsyncTextureIndex() { return 0; }
    // Builds the next test character, and moves on to the one after it.
    void SetOtherUserChara();

    virtual void Initialize();
    virtual Vec3 GetBillboardRot() const { return Vec3(0); }
    virtual int GetAreaKind() const { return 0; }
    virtual void MakeCharaObject(const MakeCharaDataCharaViewer& data, bool springFlag);
    Vec3 GetRotation() const { return {0, m_rotationY, 0}; }
    const MakeCharaDataCharaViewer& GetMakeCharaDataCharaViewer() const { return m_makeCharaData; }
    void SetPhotonActorId(int id) { m_photonActorId = id; }
    void SetPartsTexture(ePartKind_chara_viewer kind, Handle<SceneObject> targetObj, const std::string& charaIdTag);
    void SetPartsRenderer(Handle<SceneObject> targetObj);
    void PlayAnimation(Handle<ClipPlayer> anim, const std::string& name);
    void SetPickUpTool(ePickUpToolKind kind);
    void SetDrawRenderer(bool enabled) override;
    void SetDrawShadow(bool enabled) { SetDrawRenderer(enabled); }
    static Handle<SceneObject> GetTransform(Handle<SceneObject> parentNode, std::string_view nodeName);

    Handle<SceneObject> m_charaModelRoot;
    Vec3 m_charaModelOffset{0, 0.1f, 0};
    Handle<Animator> m_targetAnimator;
    Handle<Game_Chara_FacialAnime> m_facialAnime;
    float m_rotationY = 0;
    List<Handle<Renderer>> m_modelRendList = List<Handle<Renderer>>::Empty();
    Handle<SceneObject> m_shadowObject;
    Handle<SceneObject> m_weaponNode;
    MakeCharaDataCharaViewer m_makeCharaData;

    static inline int m_otherUserCharaId_Now = 0;
    static inline int m_otherUserCharaId_Max = 10;
    static inline int m_otherUserCharaNum_Async = 10;
    // Area, body, head, hair, helm, rucksack, weapon and motion, in that order; empty before SetOtherUserCharaList.
    static inline std::array<std::vector<int>, kTestParts> m_otherUserCharaList;
    int m_photonActorId = -1;

protected:
    void OnWake() override { Initialize(); }

private:
    Handle<SceneObject> MakePart(const std::string& path, Handle<SceneObject> parent);
    Handle<SceneObject> m_body;
};

// Picks the enemy and its face from lists, zooms with the wheel and turns the model by dragging.
class EnemyViewer : public DebugGuiBehaviour {
public:
    static const List<std::string> kEyeNames;
    static const List<std::string> kMouthNames;

    // The names of the kinds the list offers, in the enumeration's order without None and EnumMax.
    static List<std::string> EnemyKindNames();

    void CreateModel();
    void OnChangeEnemy(int index);
    void OnChangeEnemySubID(int index);
    void OnChangeMotion(int index);
    void OnChangeEyePattern(int index);
    void OnChangeMouthPattern(int index);
    // One option down or up a list, staying within it.
    static int OnNext(int chosen, int count) { return chosen + 1 < count ? chosen + 1 : chosen; }
    static int OnPrev(int chosen, int count) { return chosen > 0 ? chosen - 1 : chosen; }

    Handle<Camera> m_sCamera;
    eEnemyKind m_eEnemyKind{};
    int m_iKind = 1;
    Handle<SceneObject> m_goRoot;
    Handle<SceneObject> m_goEnemy;
    Handle<ClipPlayer> m_sAnim;
    Handle<Game_Enemy_FaceData> m_sFace;
    int m_iAnimationIndex = 0;
    List<std::string> m_vsAnimationName = List<std::string>::Empty();
    List<std::string> m_vsEnemyName = List<std::string>::Empty();
    int m_iEye = 0;
    int m_iMouth = 0;
    bool m_bKeyDown = false;
    float m_fPos = 0;
    float m_fAngle = 0;

protected:
    void OnWake() override;
    void OnUpdate() override;
    void OnGui() override;

private:
    void ShowFace();
    int m_iEnemyOption = 0;
    int m_iSubOption = 0;
};

// Turns a drag of the mouse into an angle, which the character of the scene turns by.
class CharaViewerRotationModel : public Component {
public:
    float Angle() const { return m_fAngle; }
    void Reset() { m_fAngle = 0; }

    bool m_bKeyDown = false;
    float m_fPos = 0;
    float m_fAngle = 0;
    Handle<Camera> m_sCamera;

protected:
    void OnUpdate() override;

private:
    void Drag();
    Handle<Game_Chara_Base_Chara_Viewer> m_sModel;
};

// Orbits the viewer's camera around the object named "Model".
class Camera_Move_CharaViewer : public Component {
public:
    static inline Handle<SceneObject> target;
    static inline Vec3 targetPos{0};

protected:
    void OnStart() override;
    void OnUpdate() override;
};

// Placeholders of the viewer scenes.
class CharaViewerInfo : public Component {};
class ModelViewer : public Component {};
class ModelCapture : public Component {
public:
    int cat = 0;
    void ExecCoroutine(Routine c) { StartRoutine(std::move(c)); }
};
