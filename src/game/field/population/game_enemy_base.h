// Game_Enemy_Base: an enemy's body, in the field or on the battle stage. It finds the model of an enemy's master row,
// loads its bundle, makes it and prepares it: in the field with its fader, the anchor over its head, its aura and the
// cover of a hidden enemy; on the stage with its scale and shadow. It plays the model's clips with fallbacks and
// moves its face.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "game/audiofx/effect_define.h"
#include "game/field/player/game_mover_base.h"
#include "game/field/population/enemy_kinds.h"
#include "game/hud/game_ui_over_head_icon.h"

class ClipPlayer;
class Game_Animal_EnemyFader;
class Game_Enemy_FaceData;
class Game_Gimmick_CheckEnemy;
class MultiPlay_EnemyMemberData;
enum class eFaceKind;

// A field enemy's cover: GrassWall hides it until a player examines it; EnumMax means none.
NAMED_ENUM(eFakeEnemy, GrassWall, EnumMax)
NAMED_ENUM(eEnemyAuraSize, None, Small, Midium, Large)
// How a field enemy behaves.
NAMED_ENUM(eFEnemyAIType, None, Chaser, Escaper, Fixed, Wander)

class Game_Enemy_Base : public Game_Mover_Base {
public:
    enum class eAssetLoadKind { None, NeedLoad, AlreadyLoad, NoNeed };
    enum class eCreateStep { Wait, LoadAssetBundle_Init, LoadAssetBundle_Wait, Create, End };
    // The motions that the field asks of a model, by the battle's action numbers.
    enum class eAction { Idle = 0, Walk = 2000, Run = 2001, StayField = 2002 };
    using MakeCallback = std::function<void(Handle<SceneObject>)>;

    static constexpr float kCrossFadeSec = 0.5f;
    static constexpr float kSameSpeed = 0.1f;
    static constexpr float kWalkFromRun = 0.66f;
    static constexpr float kRunFromWalk = 1.5f;
    static constexpr float kSurpriseForce = 100;
    static constexpr const char* kFakeTemplate = "Game/Gimmick/Gimmick_enemy001";
    static constexpr const char* kOverHead = "OverHead";

    // The bundle of an enemy kind's model, such as "Game/Enemy/Body/Enemy004_01".
    static std::string GetAssetPath(int kind, int category);
    // The clip of a motion in a model: "walk", "run", "stay_field", "b_stay"; empty for none.
    static std::string GetMotionName(eAction action);
    static eEffectKind GetAura(eEnemyAuraSize size);
    static eEffectKind GetAuraOfEnemy(int df);

    // Field use. Bit i of a mask is slot or weather i.
    virtual void SetData_F(int64_t enemyId, int df, int moveTime, int moveWeather, eFEnemyAIType ai, eFakeEnemy fake,
                           bool isRandom, int level, eEnemyAuraSize auraSize, MakeCallback makeCallBack);
    virtual void SetData_F(int64_t enemyId, int df, const List<bool>& moveTime, const List<bool>& moveWeather,
                           eFEnemyAIType ai, eFakeEnemy fake, bool isRandom, int level, eEnemyAuraSize auraSize,
                           MakeCallback makeCallBack);
    // Battle use.
    virtual void SetData_B(Ref<MultiPlay_EnemyMemberData> enemyData, MakeCallback makeCallBack);
    virtual void SetData(int df, MakeCallback makeCallBack);
    bool IsEnemyObjCreate() const { return m_createStep == eCreateStep::End; }
    eEnemyKind GetKind() const { return m_myEnemyKind; }

    // Makes the model from the loaded bundle, or from the built-in resource at the same path.
    virtual bool Make(bool resource);

    // False when the model lacks the clip. Unless `ignoreSame`, the clip that plays at about that speed goes on.
    bool SetAnimation(const std::string& stateName, float speed, bool ignoreSame);
    void SetAnimation(eAction action, bool ignoreSame);
    const std::string& CurrentAnimeName() const { return m_currentAnimeName; }
    float AnimeSpeed() const { return m_animeSpeed; }

    void SetFace(eFaceKind kind, int frame);
    void SetFace(int eye, int mouth, int frame, bool loop);
    void SetFace(const std::string& name, int frame);

    virtual void SetAura(bool sw, eEffectKind effect);
    void SetAura(bool sw, eEnemyAuraSize size) { SetAura(sw, GetAura(size)); }
    virtual void SetFake(bool flag);
    void SetCullingEnable(bool bEnable);
    // Shows (flag) or hides an emoticon at the anchor over the enemy.
    Handle<SceneObject> SetOverHeadIcon(bool flag, eOverHeadPos pos, ADV::EEmoticon emote,
                                        Game_UI_OverHeadIcon::eParent parent);
    // Turns to the target and jumps.
    void SurpriseJump(Vec3 targetPos);

    Handle<SceneObject> GetEnemyObj() const { return m_enemyObj; }
    Handle<SceneObject> GetOverHeadObj() const { return m_overHeadObj; }
    Handle<Game_Animal_EnemyFader> GetFader() const { return m_myAnimalBase; }
    int64_t GetFieldEnemyNo() const { return m_fieldEnemyNo; }
    eFEnemyAIType GetAIType() const { return m_aiType; }
    eCreateStep GetCreateStep() const { return m_createStep; }
    float GetDefaultScale() const { return m_defaultScale; }

protected:
    void MoverUpdate_Normal() override;
    void MoverUpdate_Pause() override;
    virtual void MakeAfter_F();
    virtual void MakeAfter_B();

    eCreateStep m_createStep = eCreateStep::Wait;
    eAssetLoadKind m_assetLoadKind = eAssetLoadKind::None;
    bool m_isField = true;
    std::string m_enemyAssetPath;
    List<bool> m_moveTime;
    List<bool> m_moveWeather;
    MakeCallback m_makeObjCallback;
    int64_t m_fieldEnemyNo = 0;
    eEnemyKind m_myEnemyKind = eEnemyKind::Ooze;
    int m_myEnemySubId = 1;
    eFEnemyAIType m_aiType = eFEnemyAIType::None;
    eFakeEnemy m_fakeKind = eFakeEnemy::EnumMax;
    Handle<Game_Animal_EnemyFader> m_myAnimalBase;
    Handle<SceneObject> m_overHeadObj;
    Handle<ClipPlayer> m_myAnimation;
    std::string m_currentAnimeName;
    float m_animeSpeed = 1;
    float m_defaultScale = 1;
    Handle<SceneObject> m_enemyObj;
    Handle<Game_Gimmick_CheckEnemy> m_fakeScr;
    Ref<MultiPlay_EnemyMemberData> m_multiEnemyData;
    Handle<SceneObject> m_auraEffect;
    eEnemyAuraSize m_fieldAuraSize = eEnemyAuraSize::None;
    Handle<Game_Enemy_FaceData> m_face;

private:
    void UpdateCreate();
};
