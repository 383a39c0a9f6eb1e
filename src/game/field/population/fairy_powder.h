// FairyPowder: the fairy powder button of the field's launcher. It asks before a powder is used, spends one through
// the server, and while a powder is in force shows its markers and the minutes and seconds left. The end is the
// server's time, so the powder runs out at the same moment whatever the player does meanwhile.
#pragma once

#include <string>

#include "engine/base/date_time.h"
#include "engine/base/list.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/ui/button_kind.h"

class Button;
class Label;
struct InventoryInfo;

class FairyPowder : public Component {
public:
    static constexpr int kPowder = 10510001;
    static constexpr const char* kNone = "妖精の粉を所持していません。";
    static constexpr const char* kInForce = "妖精の粉は現在使用中です。";
    static constexpr const char* kAsk =
        "妖精の粉を使いますか？\n\n「妖精の粉」は一定時間、\nフィールドの採取アイテム品質が\nアップします";
    static constexpr const char* kLocked = "保護設定されているアイテムを使用します\nよろしいですか？";
    static constexpr const char* kUsed = "妖精の粉を使用しました";

    // The powder's state must be read again from the field.
    static inline bool s_bUpdateFairy = false;

    // The minutes and seconds of a remaining time, "04:07"; whole hours are not shown.
    static std::string TimeText(int totalSeconds);
    // The powder the use takes: unlocked before locked ones, the lowest quality first.
    static Ref<InventoryInfo> ChoosePowder();

    void OnClickedButton();
    void OnYNDialog(EButtonKind eResult);
    void SetActiveFairyObj(bool bActive);
    void SetEndTimeLabel(const std::string& strText);
    bool IsUsing() const { return static_cast<bool>(m_clsCoroutine); }
    bool IsShown() const { return m_bUseFairy; }

    Handle<Button> m_scrFairyButton;
    List<Handle<SceneObject>> m_goActiveObjList = List<Handle<SceneObject>>::Empty();
    List<Handle<Label>> m_scrEndTimeLabelList = List<Handle<Label>>::Empty();

protected:
    void OnWake() override { s_bUpdateFairy = true; }
    void OnUpdate() override;

private:
    Routine UseFairyPowder();
    void EndUse();

    RoutineHandle m_clsCoroutine;
    DateTime m_clsEndTime;
    bool m_bUseFairy = false;
    int m_iTotalSeconds_Log = 0;
    bool m_bLockAnswered = false;
    EButtonKind m_eLockAnswer = EButtonKind::eNORMAL;
};
