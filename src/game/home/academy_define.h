// The training and first areas, and the rules that the home's controller and its launcher share.
#pragma once

#include "engine/base/ref.h"
#include "game/tutorial/tutorial_define.h"

struct PartyInfo;

namespace Academy {

inline constexpr int kTrainingArea = 99;
// The stage of the training area at which the field tutorial starts.
inline constexpr int kTrainingStage = 1;
inline constexpr int kFirstArea = 1;

// Asks the field to start at the entrance of that area.
void RequestJump(int areaId);
// The level of the player's own character; 0 when the party lacks it.
int AvatarLevel(const Ref<PartyInfo>& party);

// The tutorials that the player's progress calls for at home, in the order in which they are tried.
List<eTutorial> DueTutorials();

}  // namespace Academy
