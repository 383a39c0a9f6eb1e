// Game_Chara_Base: a character model, assembled from part bundles (head, hair, helm, body, weapon, shield and two
// accessories) and recoloured by skin, eye, mouth and hair textures as a MakeCharaData describes. A request loads
// what is missing and builds every part in one frame once all is loaded; a later request rebuilds only the parts
// whose inputs changed. Every character model of the game is this class or derives from it.
#pragma once

#include <array>
#include <string>

#include "engine/base/math.h"
#include "game/assets/master/master_chara.h"
#include "game/field/player/game_mover_base.h"
#include "game/net/schema/make_chara_data.h"

class Animator;
class ClipPlayer;
class Game_Chara_FacialAnime;
class Game_Chara_MenuUI_Base;
class Renderer;
class SpringManager;
class Texture;
enum class eEffectKind;
enum class eFaceKind;
namespace CharaMotion {
enum class eExpKind_Eye;
enum class eExpKind_Mouth;
}  // namespace CharaMotion

NAMED_ENUM(ePickUpToolKind, None, Hand, Pickaxe, Fishing, CatchNet, Tree, EnumMax, RareItem = -1)

class Game_Chara_Base : public Game_Mover_Base {
public:
    enum class eModelKind { eHEAD, eHAIR, eHELM, eBODY, eWEAPON, eSHIELD, eRUCK, eACC_FACE, eACC_BACK, eMAX };
    enum class ePartKind { Body, Head, Hair, EnumMax };
    enum class eCharaShaderGroupKind { Normal, Mob };

    // A request waiting for its bundles.
    struct LoadInfo {
        enum class EStep { eWAIT = 0, eEND = 2 };
        EStep step = EStep::eWAIT;
        Ref<MakeCharaData> makeCharaData;
        bool springFlag = false;
        bool ignoreOptionParts = false;
        List<std::string> assetList = List<std::string>::Empty();
    };

    static constexpr int kPartCount = static_cast<int>(eModelKind::eMAX);
    static const std::array<const char*, 5> m_animatorPath;
    static constexpr Vec3 m_charaModelOffset{0, 0, 0};
    static constexpr Vec3 m_shadowModelOffset{0, 0.001f, 0};
    static constexpr float m_shadowModelScale = 1.2f;
    static constexpr const char* kShadowPath = "Game/Chara/Misc/chara_shadow";
    static constexpr const char* kMachoClipPath = "Game/Chara/Anime/macho";
    static constexpr const char* kMachoClip = "macho";
    // Where parts hang, from the body's root.
    static constexpr const char* kSpinePath = "Bip001/B_Pelvis/B_Spine/B_Spine1";
    static constexpr const char* kFacePath = "Bip001/B_Pelvis/B_Spine/B_Spine1/B_Neck/B_Head/D_Head";
    static constexpr const char* kShieldPath =
        "Bip001/B_Pelvis/B_Spine/B_Spine1/B_Neck/B_L_Clavicle/B_L_UpperArm/B_L_Forearm/B_L_Hand/D_L_hand";
    static constexpr const char* kWeaponPath = "D_weapon";
    static constexpr const char* kBackPath = "Bip001/B_Pelvis/B_Spine/B_Spine1/D_backpack";

    // Paths of bundles, by model id. An id of 0 gives an empty path or list, except for the body and the helm.
    static List<std::string> GetAssetList(const Ref<MakeCharaData>& mk);
    static std::string GetHeadPath(int id);
    static std::string GetHairPath(int id, int color, int helm, int chara);
    static std::string GetHairTexPath(int id, int color);
    static std::string GetHelmPath(int id);
    static std::string GetBodyPath(int id, eRaceKind kind);
    static List<std::string> GetWeaponPath(int id, EWeaponKind kind);
    static std::string GetShieldPath(int id);
    static std::string GetFaceAccessoryPath(int id);
    static std::string GetBackAccessoryPath(int id);
    static std::string GetSkinTexPath(int charaID, int color, eRaceKind raceKind);
    // The eye, then the mouth; empty for eye colour 0.
    static List<std::string> GetFaceTexPath(int eye, int color, eRaceKind raceKind);
    static EHelmKind GetHelmKind(int charaID, int helmID);

    // Requests a model; it is built once its bundles are loaded, at once when they are.
    virtual void MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts, eAnimator anim);
    // The master character's own look.
    virtual void MakeCharaObject(int charaId);
    void ChangeAnimKind(eAnimator anim) { m_animKind = anim; }
    // Swaps only the body of a built model.
    void UpdateCharaModel(const Ref<MakeCharaData>& data, bool springFlag, bool ignoreOptionParts);
    void LoadRequestModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts);
    void LoadModel();
    virtual void InstantiateModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts);
    bool IsLoaded() const { return m_isLoaded; }
    bool IsLoadReserve() const { return static_cast<bool>(m_loadData); }
    // What the shown model was built from.
    Ref<MakeCharaData> GetMakeCharaData() const { return m_makeCharaData; }
    void SetActiveOffWeapon();

    // The part changers: each compares with the shown description and rebuilds only what differs.
    virtual void ChangeHead(const Ref<MakeCharaData>& data);
    virtual void ChangeHair(const Ref<MakeCharaData>& data);
    virtual void ChangeHelm(int id);
    virtual void ChangeBody(const Ref<MakeCharaData>& data, bool springFlag);
    virtual void ChangeBody(const Ref<MakeCharaData>& member, int chara, int skin, eRaceKind kind, bool springFlag);
    virtual void ChangeWeapon(EWeaponKind kind, int id, EQuality quality);
    virtual void ChangeShield(int id, bool disp);
    virtual void ChangeFaceAccessory(int id);
    virtual void ChangeBackAccessory(int id);
    void CreateHair(int id, int color, int helmId, int charaId);
    // Null when the bundle holds nothing to make.
    virtual Handle<SceneObject> CreatePart(eModelKind kind, Handle<SceneObject> parent, const std::string& path);

    // Textures.
    virtual void SetSkinTexture(Handle<SceneObject> target, int chara, int color, eRaceKind kind);
    void SetFaceTexture(Handle<SceneObject> target, int eye, int color, eRaceKind kind);
    void SetHairTexture(Handle<SceneObject> target, int kind, int color);
    virtual Ref<Texture> LoadTexture(const std::string& path);

    // Animation.
    virtual void SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj);
    void SetAnimSystem_Mecanim(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj);
    void SetAnimSystem_Legacy(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj);
    virtual void ChangeAnimator(eAnimator eAnim);
    void ChangeAnimationClip(eAnimator) {}
    void BlendMacho();
    virtual void InitAnim() {}
    Handle<Animator> GetAnimator() const { return m_targetAnimator; }
    Handle<ClipPlayer> GetLegacyAnimation() const { return m_targetLegacyAnim; }

    // Faces; ignored while a helm hides the face.
    void SetFace(eFaceKind kind, int frame);
    void SetFace(CharaMotion::eExpKind_Eye eye, CharaMotion::eExpKind_Mouth mouth, int frame, bool loop);
    void SetFace(const std::string& name, int frame);
    bool ExistFace() const { return m_existFace; }
    Handle<Game_Chara_FacialAnime> GetFacialAnime() const { return m_facialAnime; }

    static Handle<SceneObject> MakeShadow(Handle<SceneObject> parent, float scale);
    static Handle<SceneObject> MakeAura(Handle<SceneObject> parent, eEffectKind aura, float scale);
    // The menus' model without weapon or shield.
    static Handle<Game_Chara_MenuUI_Base> MakeMenuChara_Player(const Ref<MakeCharaData>& mk, bool springFlag);

    void UpdateScale(float value);
    void SetScale(const List<std::string>& part, float scale);
    void SetDrawRenderer(bool enabled) override;
    void SetDrawShadow(bool enabled) { SetDrawRenderer(enabled); }
    void SetEnableGravity(bool enableFlag);
    void SetPickUpTool(ePickUpToolKind kind, int look);
    void OnAlchemyParts();
    void OnMapParts();
    void DestroyMotionParts();
    bool IsMotionParts() const { return m_goRod || m_goCaldron || m_goMap; }

    // Facing.
    Vec3 GetRotation() const { return {0, m_rotationY, 0}; }
    float GetRotationY() const { return m_rotationY; }
    static float GetRotation(Vec3 from, Vec3 target);
    void StartRotate(float rotY, float rotTime);
    virtual void StartRotate(Vec3 target, float rotTime);
    bool IsEndRotate() const { return !m_rotateCoroutine; }

    // Nodes.
    static Handle<SceneObject> GetNode_Name(Handle<SceneObject> parentNode, std::string_view nodeName);
    Handle<SceneObject> GetNode_Body();
    Handle<SceneObject> GetNode_Head();
    Handle<SceneObject> GetPartsObject(eModelKind kind) const { return m_agoPart[static_cast<int>(kind)]; }
    Handle<SceneObject> GetModelRoot() const { return m_charaModelRoot; }
    Handle<SceneObject> GetShadowObject() const { return m_shadowObject; }

    void DispWeaponQualityEffect(bool sw);
    static void CheckQualityEffect(Handle<SceneObject> root, EQuality qua);
    virtual Vec3 GetBillboardRot() const { return Vec3(0); }
    virtual eCharaShaderGroupKind GetShaderGroupKind() const { return eCharaShaderGroupKind::Normal; }

protected:
    void OnWake() override;
    void OnUpdate() override;
    void OnDestroy() override;
    virtual void Initialize();
    Routine Rotate(Vec3 target, float rotTime);
    Handle<SceneObject>& Part(eModelKind kind) { return m_agoPart[static_cast<int>(kind)]; }
    void DestroyPart(eModelKind kind);
    void AddRenderer(Handle<SceneObject> part);

    Handle<SceneObject> m_charaModelRoot;
    Handle<Animator> m_targetAnimator;
    Handle<Game_Chara_FacialAnime> m_facialAnime;
    Handle<ClipPlayer> m_targetLegacyAnim;
    float m_rotationY = 0;
    List<Handle<Renderer>> m_modelRendList = List<Handle<Renderer>>::Empty();
    Handle<SceneObject> m_shadowObject;
    Handle<SpringManager> m_springManager;
    Ref<MakeCharaData> m_makeCharaData = MakeRef<MakeCharaData>();
    std::array<Handle<SceneObject>, kPartCount> m_agoPart;
    Handle<SceneObject> m_headNode;
    Handle<SceneObject> m_weaponNode;
    Handle<SceneObject> m_spineNode;
    Handle<SceneObject> m_shieldNode;
    Handle<SceneObject> m_faceNode;
    Handle<SceneObject> m_backNode;
    bool m_existFace = true;
    eAnimator m_animKind = eAnimator::EnumMax;
    RoutineHandle m_rotateCoroutine;
    bool m_macho = false;
    Handle<SceneObject> m_goRod;
    Handle<SceneObject> m_goCaldron;
    Handle<SceneObject> m_goMap;
    bool m_isLoaded = false;
    Ref<LoadInfo> m_loadData;
    // A model has been built once: from then on the shown description stays until the next build.
    bool m_hasBuilt = false;
    // The shield slot holds the second blade of a two-handed weapon, not a shield.
    bool m_shieldIsSecondBlade = false;
};
