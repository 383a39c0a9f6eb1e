// PictureWindow: the still picture that a scenario shows and hides.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

class Picture;
class UITweenReset;

class PictureWindow : public Component {
public:
    // Hides it at once.
    void Init();
    // Shows the built-in picture at that path.
    void Init(std::string_view path);
    void Out();
    // Skips the rest of its opening or closing.
    void SetFinish();
    bool IsAnimEnd() const;
    void OnCloseEnd();

private:
    Handle<Picture> m_txPicture;
    Handle<UITweenReset> m_sAnim;
};
