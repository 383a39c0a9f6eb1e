// The bomb targets: a rock or tree that breaks, a spot that freezes into an ice block, a seed that grows into a vine
// and a place where a wind current rises. Each needs a bomb of a kind and at least a level. The player's bomb action
// reserves the target, has the server use one bomb and throws it; once the bomb has gone off in the target's trigger,
// the target shows what the server gave, tells the room and turns into its result, on every client.
#pragma once

#include <array>

#include "engine/base/list.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/field/population/game_gimmick_bomb.h"

class GrowManager;
class Game_Gimmick_RideWind;
struct InventoryInfo;

NAMED_ENUM(eBreakEffectKind, Rock, Tree)

class Game_Gimmick_UseBombBase : public Game_Gimmick_Base {
public:
    static constexpr std::array<float, 3> sr_fBombScaleAry{1.0f, 1.1f, 1.2f};
    static constexpr std::array<std::array<int, 3>, 4> sr_iNeedBombDFAry{{{10790001, 10790002, 10790003},
                                                                          {10430001, 10430002, 10430003},
                                                                          {10420001, 10420002, 10420003},
                                                                          {10480001, 10480002, 10480003}}};

    // The bomb item of a kind and level; -1 outside the table.
    static int GetNeedBombDF(eBombKind eBomb, eBombLevel eLv);

    bool IsEnable() override;
    virtual std::string GetBombEffectAssetPath();
    virtual std::string GetExecEffectAssetPath() { return ""; }
    // The target's own result, when its bomb has gone off on this client.
    virtual void ExecOwn();

    List<std::string> GetNeedAssetPath();
    void SetResItem(List<Ref<InventoryInfo>> clsItemArray) { m_clsItemArray = std::move(clsItemArray); }
    // The bomb that the action button offers: the lowest level with an unlocked bomb, or with two; a single locked
    // bomb only when there is nothing else. -1 for none.
    int GetBestBomb();
    int GetNeedBomb();
    int GetEnableBombCount();
    float GetMakeBombScale(int iUseBombDF);
    eBombKind GetNeedBombKind() const { return m_eNeedBombKind; }
    Handle<Game_Gimmick_BombBase> GetBomb() const { return m_scrBomb; }

    eBombKind m_eNeedBombKind = eBombKind::Normal;
    eBombLevel m_eNeedBombLevel = eBombLevel::Lv1;

protected:
    void OnStart() override;
    void OnTriggerEnter(Handle<Collider> other) override;
    void MoverUpdate_Normal() override;
    void RemoveFromPlayer();

    List<Ref<InventoryInfo>> m_clsItemArray;
    Handle<Game_Gimmick_BombBase> m_scrBomb;
};

class Game_Gimmick_BreakObject : public Game_Gimmick_UseBombBase {
public:
    using eBreakEffectKind = ::eBreakEffectKind;
    static constexpr std::array<eEffectKind, 2> m_effectKindArray{eEffectKind::Splitter001, eEffectKind::Splitter002};

    EGimmickKind GetKind() override { return EGimmickKind::eBREAK; }
    std::string GetExecEffectAssetPath() override;
    void ExecOwn() override;
    void ExecMultiSub(bool perform) override;

    eBreakEffectKind m_breakEffectKind = eBreakEffectKind::Rock;

private:
    void PlayBreakEffect();
};

class Game_Gimmick_FreezeObject : public Game_Gimmick_UseBombBase {
public:
    static constexpr const char* sc_strIce = "Game/Gimmick/Generate/Gimmick_Ice_Bomb001";

    EGimmickKind GetKind() override { return EGimmickKind::eFREEZE; }
    void ExecOwn() override;
    void ExecMultiSub(bool perform) override { CommonExec(perform); }

private:
    void CommonExec(bool perform);
};

class Game_Gimmick_GrowObject : public Game_Gimmick_UseBombBase {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eGROW; }
    void ExecOwn() override;
    void ExecMultiSub(bool perform) override { CommonExec(perform); }
    void SetData(float fLength, float fClimbDir);

    Handle<GrowManager> m_scrMng;

private:
    void CommonExec(bool perform);
};

class Game_Gimmick_WindObject : public Game_Gimmick_UseBombBase {
public:
    static constexpr const char* sc_strWind = "Game/Gimmick/Generate/Gimmick_Wind_Bomb001";
    struct Sphere {
        Vec3 center{0};
        float radius = 0;
    };

    EGimmickKind GetKind() override { return EGimmickKind::eWIND; }
    void ExecOwn() override;
    void ExecMultiSub(bool perform) override { CommonExec(perform); }
    // Adds a trigger sphere for each entry, in order.
    void SetCollider(const List<Sphere>& clsCollList);

private:
    void CommonExec(bool perform);

    List<Handle<SphereCollider>> m_scrCollList = List<Handle<SphereCollider>>::Empty();
};

// The wind current that a wind bomb leaves: the player rides it to its farthest landing point.
class Game_Gimmick_RideWind : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eRIDE_WIND; }
    void Init(eBombLevel eLv, const List<Handle<SphereCollider>>& scrCollList);
    // The landing point farthest from there, the later one on a tie; zero without one.
    Vec3 GetDestination(Vec3 v3FromPos) const;

private:
    List<Handle<SphereCollider>> m_scrCollList = List<Handle<SphereCollider>>::Empty();
    List<Handle<SceneObject>> m_goLandPointList = List<Handle<SceneObject>>::Empty();
    Handle<SceneObject> m_goEffect;
};
