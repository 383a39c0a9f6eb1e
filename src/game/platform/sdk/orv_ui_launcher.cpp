#include "game/platform/sdk/orv_ui_launcher.h"

#include "game/platform/sdk/orv_log.h"

Ref<ORVUiUri> ORVUiFactory::GetUiUri(const Text& action) {
    const int index = OrvNativeBridge::UiGet<int>(6, action);
    if (index != -1) return MakeRef<ORVUiUri>(index);
    ORVLog::Error("Login or LoadServiceProperties must be called.");
    return nullptr;
}

ORVUiLauncher& ORVUiLauncher::GetInstance() {
    static ORVUiLauncher instance;
    return instance;
}
