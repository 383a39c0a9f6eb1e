// The guide fairy's orders: each becomes one step of the tutorial's fairy, which carries it out as in a tutorial.
#include "engine/scene/component_type.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_orders.h"
#include "game/tutorial/tutorial_define.h"
#include "game/tutorial/tutorial_fairy.h"

namespace ADV {

// Packs an order's parameters into one command for the shared fairy and, when asked to, waits
// until the fairy reports its end. The subclasses differ only in the kind they return.
class ScriptFairyBase : public ScriptBase {
public:
    virtual eExecKind CommandKind() const { return eExecKind::EnumMax; }

    bool Init(const List<std::string>& param, bool skip) override {
        // The first parameter belongs to the order itself and is not handed to the fairy. A
        // missing one means wait.
        const bool wait = GetBool(param, 0, true);
        m_sCommand = MakeRef<Tutorial::Data>();
        m_sCommand->eKind = CommandKind();
        if (!param.empty()) {
            auto steps = List<std::string>::Empty();
            // Copying from 1 shifts the list by one: an order of wait, x, y gives the fairy x, y,
            // so the step's parameter 0 is the order's parameter 1.
            for (int i = 1; i < param.Count(); ++i) steps.Add(param[i]);
            m_sCommand->strParamList = steps;
        }
        const Handle<TutorialFairy> fairy = TutorialFairy::Instance();
        fairy->SetData(m_sCommand);
        fairy->ChangeLayer(Object()->Layer());
        fairy->Skip(m_sCommand, skip);
        // Without waiting, the order is over at once while the fairy still carries out the step.
        return !wait;
    }
    bool Exec(bool tap, bool skip) override {
        const Handle<TutorialFairy> fairy = TutorialFairy::Instance();
        // Skipping is passed on to the fairy and does not end the order by itself: the end still
        // comes from IsEnd.
        if (skip) fairy->Skip(m_sCommand, skip);
        return fairy->IsEnd();
    }

protected:
    Ref<Tutorial::Data> m_sCommand;
};

// Defines an order whose only content is its kind. The closing semicolon is part of the macro, so
// the uses below have none.
#define FAIRY_ORDER(Name, Kind)                  \
    class Name : public ScriptFairyBase {        \
    public:                                      \
        eExecKind CommandKind() const override { \
            return eExecKind::Kind;              \
        }                                        \
    };

// The second name must be spelled as it is in eExecKind, FariyWait included.
FAIRY_ORDER(ScriptFairyAppear, FairyAppear)
FAIRY_ORDER(ScriptFairyMove, FairyMove)
FAIRY_ORDER(ScriptFairyMove2D, FairyMove2)
FAIRY_ORDER(ScriptFairyMove3D, FairyMove3)
FAIRY_ORDER(ScriptFairyWait, FariyWait)
FAIRY_ORDER(ScriptFairyPick, FairyPick)
FAIRY_ORDER(ScriptFairyRot, FairyRotate)
FAIRY_ORDER(ScriptFairyRot2D, FairyRotate2)
FAIRY_ORDER(ScriptFairyRot3D, FairyRotate3)
FAIRY_ORDER(ScriptFairyBanish, FairyBanish)
FAIRY_ORDER(ScriptFairyMoveObj, FairyMoveObj)
FAIRY_ORDER(ScriptFairyEmoticon, FairyEmote)
FAIRY_ORDER(ScriptFairyEffect, FairyEffect)

class ScriptFairyMoveWait : public ScriptBase {
public:
    // Gives the fairy no command: it waits for a step that an earlier order started without
    // waiting. Skipping ends it without asking the fairy.
    bool Init(const List<std::string>& param, bool skip) override { return skip; }
    bool Exec(bool tap, bool skip) override { return skip || TutorialFairy::Instance()->IsEnd(); }
};

// Returns null for a type that is not the fairy's. Each order defined above needs its case here.
Handle<ScriptBase> MakeFairyOrder(Handle<SceneObject> host, EOrderType type) {
    switch (type) {
        case EOrderType::eFAIRY_APPEAR: return host->Add<ScriptFairyAppear>();
        case EOrderType::eFAIRY_MOVE: return host->Add<ScriptFairyMove>();
        case EOrderType::eFAIRY_MOVE_2D: return host->Add<ScriptFairyMove2D>();
        case EOrderType::eFAIRY_MOVE_3D: return host->Add<ScriptFairyMove3D>();
        case EOrderType::eFAIRY_WAIT: return host->Add<ScriptFairyWait>();
        case EOrderType::eFAIRY_PICK: return host->Add<ScriptFairyPick>();
        case EOrderType::eFAIRY_ROT: return host->Add<ScriptFairyRot>();
        case EOrderType::eFAIRY_ROT_2D: return host->Add<ScriptFairyRot2D>();
        case EOrderType::eFAIRY_ROT_3D: return host->Add<ScriptFairyRot3D>();
        case EOrderType::eFAIRY_BANISH: return host->Add<ScriptFairyBanish>();
        case EOrderType::eFAIRY_MOVE_OBJ: return host->Add<ScriptFairyMoveObj>();
        case EOrderType::eFAIRY_EMOTICON: return host->Add<ScriptFairyEmoticon>();
        case EOrderType::eFAIRY_EFFECT: return host->Add<ScriptFairyEffect>();
        case EOrderType::eFAIRY_MOVE_WAIT: return host->Add<ScriptFairyMoveWait>();
        default: return nullptr;
    }
}

}  // namespace ADV

// The macro's classes name ScriptFairyBase as their base; ScriptFairyMoveWait stands directly on
// ScriptBase, as it sends no command.
COMPONENT(ADV::ScriptFairyBase, ADV::ScriptBase)
COMPONENT(ADV::ScriptFairyAppear, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyMove, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyMove2D, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyMove3D, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyWait, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyPick, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyRot, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyRot2D, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyRot3D, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyBanish, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyMoveObj, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyEmoticon, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyEffect, ADV::ScriptFairyBase)
COMPONENT(ADV::ScriptFairyMoveWait, ADV::ScriptBase)
