// Texts by category and id.
#pragma once

#include <string>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"

NAMED_ENUM(EDisplayCategory, eNONE, eCOMMON, eTUTORIAL, eSHOP)

struct Display {
    int m_iID = 0;
    std::string m_sContent;
};

class DisplayList {
public:
    explicit DisplayList(int category) : m_iCategory(category) {}

    int Category() const { return m_iCategory; }
    // An id keeps its first content.
    void Add(int id, std::string content);
    Ref<Display> Find(int id) const;
    void Clear() { m_vList.Clear(); }

private:
    int m_iCategory;
    List<Ref<Display>> m_vList;
};

class DisplayCategoryList {
public:
    void Add(int category, int id, std::string content);
    // Empty when there is no such entry.
    std::string Find(int category, int id) const;

private:
    Ref<DisplayList> ListOf(int category) const;

    List<Ref<DisplayList>> m_vList;
};
