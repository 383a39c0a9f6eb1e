// TutorialFairy: the guide that tutorials and scenarios fly around the screen.
#pragma once

#include "game/core/boot/singleton_base.h"
#include "game/tutorial/tutorial_data.h"

class TutorialFairy : public SingletonBase<TutorialFairy> {
public:
    // Starts one step.
    void SetData(Ref<Tutorial::Data> scrData);
    bool IsEnd() const;
    // Hides the fairy and its spotlight, and ends the step.
    void Banish();
    // While skipping, a flight takes 0.1 s.
    void Skip(Ref<Tutorial::Data> scrData, bool bSkip);
    // Moves the fairy's objects to a render layer.
    void ChangeLayer(int layer);
};
