// What a tutorial is written in: a list of steps, each a kind and its parameters as texts.
//
//   # content/builtin/Tutorial/NAME/NAME.yaml
//   clsDataList:
//     - {eKind: Button, strParamList: [Shop_Btn]}
#pragma once

#include <string>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"

NAMED_ENUM(eExecKind, ADV, WindowInfo, WindowData, Button, Popup, Wait, FairyAppear, FairyMove, FairyMove2, FairyMove3,
           FariyWait, FairyPick, FairyRotate, FairyRotate2, FairyRotate3, FairyBanish, FairySpotLight, WaitTouch,
           WaitApproachFairy, WaitApproachObject, CameraTarget, CameraFov, Arrow, OpenQuestBoard, CameraSpeed,
           WaitQuestBoard, PopEnemy, FairyMoveObj, FairyEmote, FairyEffect, CloseLauncher, ClickButton, OpenLauncher,
           JumpRequest, QuestClear, FadeWait, CloseUI, DispGuide, TargetArrow, TargetArrowOFF, ButtonStatus, SkipSelect,
           OnSkip, QstTgtActive, QstTgtInfo, WaitNoticce, LoginBonus, EnumMax)

namespace Tutorial {

struct Data {
    // The parameters of a window's page.
    enum class eWindowData { Title, Detail, CatchPhrase, Texture, EnumMax };

    eExecKind eKind = eExecKind::EnumMax;
    List<std::string> strParamList;
    FIELDS(eKind, strParamList)

    // A parameter that is absent, or no number, gives the empty text or the default.
    std::string GetParam(int iIndex) const { return strParamList.At(iIndex); }
    int GetParamInt(int iIndex, int iDefault) const;
    float GetParamFloat(int iIndex, float fDefault) const;
    // Numbers other than 0 and 1 give the default too.
    bool GetParamBool(int iIndex, bool bDefault) const;
};

struct DataUnit {
    List<Ref<Data>> clsDataList;
    FIELDS(clsDataList)
};

}  // namespace Tutorial
