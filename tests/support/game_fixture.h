// GameTest: starts the game as the client does, but stops before the first scene. The persistent managers and the UI
// camera are there, nothing covers the screen, and no master table is loaded.
#pragma once

#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "support/engine_fixture.h"

class GameTest : public EngineTest {
protected:
    GameTest();

    // Makes the game take that scene for the current one, without loading it. It starts as the academy.
    static void AssumeScene(eSystemMenuKind kind);
    static GameStateManager& State() { return *GameStateManager::Instance(); }
};
