#include "game/scripts/scenario/adv_script_base.h"

#include <algorithm>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/scene/component_type.h"
#include "game/core/rules/game_util.h"
#include "game/scripts/scenario/adv_orders.h"

COMPONENT(ADV::ScriptBase, Component)

namespace ADV {
namespace {

// The handler of each order type by its value; empty for the types that a plain ScriptBase carries out.
// clang-format off
constexpr const char* kHandlers[kOrderTypeCount] = {
    "",
    "ScriptFade",
    "",
    "ScriptWait",
    "ScriptBGM",
    "ScriptVoiceADV",
    "ScriptSE",
    "",
    "ScriptTalkEnd",
    "",
    "ScriptEffectDelete",
    "",
    "ScriptCameraZoom",
    "",
    "",
    "",
    "",
    "",
    "ScriptTalk",
    "",
    "ScriptSelection",
    "ScriptAnswer",
    "",
    "ScriptIfGender",
    "ScriptIfFavorite",
    "ScriptIfFavorite",
    "ScriptEndIf",
    "",
    "",
    "",
    "",
    "ScriptBlackFilter",
    "ScriptPicture",
    "ScriptPictureClose",
    "",
    "ScriptWindowPos",
    "ScriptCameraTarget",
    "ScriptEnableSkip",
    "ScriptFairyAppear",
    "ScriptFairyMove",
    "ScriptFairyMove2D",
    "ScriptFairyMove3D",
    "ScriptFairyWait",
    "ScriptFairyPick",
    "ScriptFairyRot",
    "ScriptFairyRot2D",
    "ScriptFairyRot3D",
    "ScriptFairyBanish",
    "ScriptBackground",
    "ScriptBackgroundClose",
    "ScriptBackgroundShake",
    "ScriptTalkCharaEmotion",
    "ScriptFieldPicture",
    "ScriptFairyMoveWait",
    "ScriptArrowUI",
    "ScriptPrologue",
    "ScriptEmoticon",
    "ScriptFieldAnim",
    "ScriptNPCPop",
    "ScriptNPCPop2",
    "ScriptNPCMove",
    "ScriptEnemyPop",
    "ScriptEnemyPop2",
    "ScriptEnemyMove",
    "ScriptEnemyAI",
    "ScriptNPCRotate",
    "ScriptNPCRotate2",
    "ScriptEnemyRotate",
    "ScriptEnemyRotate2",
    "ScriptNPCMotion",
    "ScriptEnemyMotion",
    "ScriptFairyMoveObj",
    "ScriptEmoticon3D",
    "ScriptBattleEncount",
    "ScriptReserveDestroyAfterBattle",
    "ScriptPlayerMove",
    "ScriptPlayerRotate",
    "ScriptPlayerRotate2",
    "ScriptFairyEmoticon",
    "ScriptEffect",
    "ScriptEffectObj",
    "ScriptFairyEffect",
    "ScriptUIActive",
    "ScriptSepia",
    "ScriptBackgroundBlack",
    "ScriptEnemyEffect",
    "ScriptItemWindow",
    "ScriptGuide",
    "ScriptJumpRequest",
    "ScriptPlayerAppear",
    "ScriptTargetArrow",
    "ScriptTargetArrowOFF",
    "ScriptSkipAppear",
    "ScriptSkipStop",
    "ScriptCameraTargetObj",
    "ScriptStill",
    "ScriptNPCPop2Obj",
    "ScriptSpawnerNPCActive",
    "ScriptVoiceADVPlayer",
    "ScriptDungeonRequest",
};
// clang-format on

}  // namespace

std::string HandlerName(EOrderType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kOrderTypeCount ? kHandlers[index] : "";
}

Handle<ScriptBase> RegistScript(Handle<SceneObject> host, EOrderType type) {
    using Maker = Handle<ScriptBase> (*)(Handle<SceneObject>, EOrderType);
    for (const Maker make :
         {&MakeTalkOrder, &MakePresentationOrder, &MakeFairyOrder, &MakeRequestOrder, &MakeActorOrder})
        if (const Handle<ScriptBase> handler = make(host, type)) return handler;
    return host->Add<ScriptBase>();
}

std::string ScriptBase::GetParam(const List<std::string>& param, int index, std::string org) {
    if (!param.HasIndex(index) || param[index].empty()) return org;
    return GameUtil::GetConvertString(param[index]);
}

int ScriptBase::GetInt(const List<std::string>& param, int index, int org) {
    if (!param.HasIndex(index) || param[index].empty()) return org;
    return Parse::Int(param[index]).value_or(0);
}

float ScriptBase::GetFloat(const List<std::string>& param, int index, float org) {
    if (!param.HasIndex(index) || param[index].empty()) return org;
    return Parse::Float(param[index]).value_or(0);
}

bool ScriptBase::GetBool(const List<std::string>& param, int index, bool org) {
    if (!param.HasIndex(index) || param[index].empty()) return org;
    if (const std::optional<bool> flag = Parse::Bool(param[index])) return *flag;
    if (const std::optional<int> number = Parse::Int(param[index])) return *number > 0;
    return false;
}

int ScriptBase::Jump(const ScriptInfo& data, int startIndex, EOrderType order) {
    // A nested block is stepped over whole: the search goes on after its own closer. The closers of the blocks it is
    // inside are kept in a list rather than on the stack, which a script nested deeply enough would overflow.
    std::vector<EOrderType> closers;
    const int count = data.vOrderList.Count();
    for (int i = std::max(startIndex, 0); i < count; ++i) {
        const EOrderType type = data.vOrderList[i].eOrder;
        if (type == EOrderType::eIF_CLEAR_QUEST || type == EOrderType::eIF_FAVORITE)
            closers.push_back(EOrderType::eEND_IF);
        else if (type == EOrderType::eSELECTION)
            closers.push_back(EOrderType::eEND_SELECTION);
        else if (closers.empty() && type == order)
            return i;
        else if (!closers.empty() && type == closers.back())
            closers.pop_back();
    }
    return count;
}

int ScriptBase::Jump2(const ScriptInfo& data, int startIndex, EOrderType order) {
    for (int i = startIndex; i < data.vOrderList.Count(); ++i)
        if (data.vOrderList[i].eOrder == order) return i;
    return 0;
}

}  // namespace ADV
