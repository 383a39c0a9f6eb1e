// System_MenuManager: the scene switcher on the persistent system root. A change covers the screen, leaves the room,
// drops what must not outlive the scene, and loads the next one by way of the empty scene.
#pragma once

#include <string_view>

#include "engine/base/fields.h"
#include "engine/scene/component.h"

class DialogError;

// Each kind's scene has the kind's name.
NAMED_ENUM(eSystemMenuKind, None = -1, Title, Academy, Field, Opening, EnumMax)
NAMED_ENUM(LogType, Error, Assert, Warning, Log, Exception)

class System_MenuManager : public Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    // Set once the persistent managers all exist; the first scene is requested then.
    bool IsDone = false;

    // Empty before the system root exists.
    static Handle<System_MenuManager> GetInst() { return g_scrInst; }

    // The old kind until a change has completed.
    eSystemMenuKind GetNowMenu() const { return m_eSystemMenuKind_Now; }
    // Also true before the first scene.
    static bool IsField();
    // A battle counts as being in its map area.
    static bool IsMapArea();
    static bool IsVillage();
    float GetDeltaTime() const;

    // Without `fadein` the curtain is left for the next scene's controller to lift. A request made during a change
    // starts a second change beside it.
    void SetMenuRequest(eSystemMenuKind eKind, bool force, bool fadein, bool fadeout);
    // The cover that blocks all touches.
    void SetCover(bool bFlag);
    // Shows errors in a dialog, for developers who hook it up to the log.
    void ReceivedLog(std::string_view condition, std::string_view stackTrace, LogType type);

protected:
    void OnWake() override;
    void OnStart() override;
    void OnAppPause(bool paused) override;

private:
    Routine RequestFirstScene();
    Routine ChangeScene(eSystemMenuKind next, bool fadein, bool fadeout);
    Routine LeaveRoom();
    void TitleInit();

    static inline Handle<System_MenuManager> g_scrInst;

    eSystemMenuKind m_eSystemMenuKind_Now = eSystemMenuKind::None;
    // The first scene; None once a change has completed.
    eSystemMenuKind m_eSystemMenuKind_Req = eSystemMenuKind::Title;
    Handle<SceneObject> m_goCoverFrontPrefab;
    Handle<DialogError> m_sErrorDialog;
};
