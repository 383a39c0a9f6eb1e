// TutorialWindow: the paged explanation that a tutorial opens.
#pragma once

#include "game/core/boot/singleton_base.h"
#include "game/tutorial/tutorial_data.h"

class TutorialWindow : public SingletonBase<TutorialWindow> {
public:
    // One WindowData step for each page. It shows after `fDelay` seconds.
    void Init(List<Ref<Tutorial::Data>> clsDataList, std::string strAssetName, float fDelay);
    bool IsEnd() const;
    // Closes it at once, also while it is still waiting to show.
    void ForceEnd();
};
