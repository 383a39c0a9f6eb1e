// A scenario as stored: a list of orders, each an order type and its parameters by position.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"

namespace ADV {

// clang-format off
NAMED_ENUM(EOrderType,
    eNONE = 0,
    eFADE,
    eFLASH,
    eWAIT,
    eMUSIC,
    eVOICE_ADV,
    eSOUNDEFFECT,
    eWINDOW,
    eWINDOW_INOUT,
    eEFFECT,
    eEFFECT_STOP,
    eCAMERA,
    eCAMERA_ZOOM,
    eCHARA_SET,
    eCHARA_DELETE,
    eCHARA_MOVE,
    eCHARA_ROT,
    eCHARA_MOTION,
    eCHARA_TALK,
    eSHAKE,
    eSELECTION,
    eANSWER,
    eEND_SELECTION,
    eIF_GENDER,
    eIF_CLEAR_QUEST,
    eIF_FAVORITE,
    eELSE_IF,
    eEND_IF,
    eFAVORITE,
    eEMOTICON,
    e2D_EFFECT,
    eBLACK_FILTER,
    eTUTORIAL_PIC,
    eTUTORIAL_PIC_OUT,
    eTUTORIAL_PIC_SHAKE,
    eWINDOW_POS,
    eCAMERA_TARGET,
    eENABLE_SKIP,
    eFAIRY_APPEAR,
    eFAIRY_MOVE,
    eFAIRY_MOVE_2D,
    eFAIRY_MOVE_3D,
    eFAIRY_WAIT,
    eFAIRY_PICK,
    eFAIRY_ROT,
    eFAIRY_ROT_2D,
    eFAIRY_ROT_3D,
    eFAIRY_BANISH,
    eBG,
    eBG_CLOSE,
    eBG_SHAKE,
    eCHARA_TALK_EMOTION,
    eFIELD_PICTURE,
    eFAIRY_MOVE_WAIT,
    eARROW_UI,
    ePROLOGUE,
    eCHARA_EMOTICON,
    eFIELD_ANIM,
    eNPC_POP1,
    eNPC_POP2,
    eNPC_MOVE,
    eENEMY_POP1,
    eENEMY_POP2,
    eENEMY_MOVE,
    eENEMY_AI,
    eNPC_ROTATE,
    eNPC_ROTATE2,
    eENEMY_ROTATE,
    eENEMY_ROTATE2,
    eNPC_MOTION,
    eENEMY_MOTION,
    eFAIRY_MOVE_OBJ,
    eEMOTICON_3D,
    eBATTLE_ENCOUNT,
    eRESERVE_BATTLE_DESTROY,
    ePLAYER_MOVE,
    ePLAYER_ROTATE,
    ePLAYER_ROTATE2,
    eFAIRY_EMOTICON,
    eEFFECT_POS,
    eEFFECT_OBJ,
    eFAIRY_EFFECT,
    eUI_ACTIVE,
    eSEPIA,
    eBG_BLACK,
    eENEMY_EFFECT,
    eWINDOW_ITEM,
    eDISP_GUIDE,
    eJUMP_REQUEST,
    ePLAYER_APPEAR,
    eTARGETARROW,
    eTARGETARROWOFF,
    eAUTO_APPEAR,
    eAUTO_STOP,
    eCAMERA_TARGET_OBJ,
    ePICTURE,
    eNPC_POP2_OBJ,
    eSNPC_ACTIVE_ALL,
    eVOICE_ADV_PLAYER,
    eDGN_REQUEST)
// clang-format on

constexpr int kOrderTypeCount = 100;

struct Order {
    EOrderType eOrder = EOrderType::eNONE;
    List<std::string> vsParam = List<std::string>::Empty();
    int sourceLine = 0;  // in the script it was made from, for what is logged
    FIELDS(eOrder, vsParam)
};

// A scenario. Its content file gives the orders as text, one a line: the order type by name, then its parameters
// separated by tabs, where two tabs in a row leave a parameter empty. Indentation, empty lines and lines opening
// with "//" are passed over.
struct ScriptInfo {
    // The player makes a handler for every order when the scenario starts, in one frame: a scenario of more orders is
    // cut there. An authored one holds a hundred or so.
    static constexpr int kMostOrders = 2000;

    std::string name;
    Text script;
    List<Order> vOrderList = List<Order>::Empty();
    FIELDS(script, vOrderList)

    // Reads the script, when there is one, into the order list, up to kMostOrders; `path` names the scenario in what is
    // logged.
    void Compile(std::string_view path);
    static Ref<ScriptInfo> FromScript(std::string_view path, std::string_view script);

private:
    bool m_compiled = false;
};

}  // namespace ADV
