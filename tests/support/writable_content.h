// WritableContent: a copy of the built-in content, to which a test can add the step lists of tutorials.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/scene/resources.h"
#include "game/tutorial/tutorial_define.h"

struct WritableContent {
    WritableContent() {
        std::filesystem::copy(Files::ContentFolder() / "builtin", m_content.Path(),
                              std::filesystem::copy_options::recursive);
        Resources::SetFolder(m_content.Path());
    }
    // The copy goes with the test, and the next one reads the built-in content again.
    ~WritableContent() { Resources::SetFolder(Files::ContentFolder() / "builtin"); }

    void Write(eTutorial kind, const std::string& steps) {
        const std::string name = Tutorial::Define::GetAssetName(kind);
        ASSERT_FALSE(Files::Write(m_content.Path() / "Tutorial" / name / (name + ".yaml"), "clsDataList: " + steps));
        Resources::SetFolder(m_content.Path());
    }

    // As if the kind had no step list.
    void Remove(eTutorial kind) {
        const std::string name = Tutorial::Define::GetAssetName(kind);
        std::filesystem::remove_all(m_content.Path() / "Tutorial" / name);
        Resources::SetFolder(m_content.Path());
    }

    TemporaryFolder m_content;
};
