// GuideManager: short notices that pop up one at a time over the game screen.
#pragma once

#include <string>

#include "game/core/boot/singleton_base.h"

enum class eSoundID;

class GuideManager : public SingletonBase<GuideManager> {
public:
    static constexpr const char* scGET_RECIPE_WORD = "新しいレシピが解放されました";

    void Init(std::string msg, eSoundID sound);
    // The recipe notice, spoken by that character.
    void InitRecipe(int leader);
};
