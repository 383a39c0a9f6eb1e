// DialogError: a console that collects error texts, the newest on top.
#pragma once

#include <string>

#include "engine/scene/component.h"

class Label;

class DialogError : public Component {
public:
    static Handle<DialogError> Create();

    void Init(std::string content);
    void Add(std::string content);
    void OnCopyText();
    void OnClose();

private:
    Handle<Label> m_sContent;
};
