// ScriptBase: the handler of one scenario order. The player makes one per order, gives it the order's parameters,
// then calls Init and, until the order is complete, Exec once a frame; Next says where play goes on.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/scene/component.h"
#include "game/scripts/scenario/adv_script_info.h"

namespace ADV {

class UIManager;

class ScriptBase : public Component {
public:
    virtual void SetParam(List<std::string> param) { m_vParam = std::move(param); }
    // Bundle paths the order needs before play starts.
    virtual List<std::string> GetNeedAsset() { return List<std::string>::Empty(); }
    // True: the order is complete already.
    virtual bool Init(const List<std::string>& param, bool skip) { return true; }
    virtual bool Exec(bool tap, bool skip) { return true; }
    virtual int Next(const ScriptInfo& all, int startIndex, bool skip) { return startIndex + 1; }
    virtual void Skip() {}
    virtual void BlockDisp() {}
    virtual void End() { Destroy(this); }
    // Whether the scenario's voice stops when this order completes.
    virtual bool CutsVoice() const { return true; }
    // The first order of that type at or after the index; 0 when there is none.
    virtual int Jump2(const ScriptInfo& data, int startIndex, EOrderType order);

    void InitUI(Handle<UIManager> ui) { m_sUI = ui; }
    bool Init(bool skip) { return Init(m_vParam, skip); }
    const List<std::string>& Params() const { return m_vParam; }

    static bool IsExistParam(const List<std::string>& param, int index) { return param.HasIndex(index); }
    // The default for a missing or empty parameter; "[px]" becomes the player's name.
    static std::string GetParam(const List<std::string>& param, int index, std::string org);
    // 0 for a text that is not a number.
    static int GetInt(const List<std::string>& param, int index, int org);
    static float GetFloat(const List<std::string>& param, int index, float org);
    // true and false in any case, or a number above 0.
    static bool GetBool(const List<std::string>& param, int index, bool org);
    // The index of the next order of that type, stepping over nested condition and choice blocks; the number of
    // orders when there is none.
    static int Jump(const ScriptInfo& data, int startIndex, EOrderType order);

protected:
    Handle<UIManager> m_sUI;
    List<std::string> m_vParam = List<std::string>::Empty();
};

// Makes the handler of an order type on `host`; a type without a handler of its own gets a plain ScriptBase.
Handle<ScriptBase> RegistScript(Handle<SceneObject> host, EOrderType type);

}  // namespace ADV
