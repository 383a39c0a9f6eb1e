/*
 * Tries out the scrolling test pages and the server list on small scenes built by hand, calling
 * their methods directly and without stepping a frame. The page makes icons from a hidden template
 * and keeps them for later, and the manager turns a row index of any sign into a page number. The
 * last test copies an address from the server list into a button and its label.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/debug/scroll_panel_test.h"
#include "support/engine_fixture.h"

namespace {

class ScrollPanelPages : public EngineTest {
protected:
    // The names in the first line are paths below the page. The icon template is inactive, so a
    // new page shows no icon until Init is called.
    Handle<ScrollPanelTestPage> MakePage() {
        const Handle<SceneObject> page = Spawn(R"(
ScrollPanelTestPage: {m_sPage: Label, m_sIconRoot: Icons, m_goIconPrefab: Icons/Icon}
children:
  - {name: Label, Label: {}}
  - name: Icons
    Grid: {}
    children:
      - {name: Icon, active: false, ScrollPanelTestIcon: {}}
)");
        return page->Get<ScrollPanelTestPage>();
    }

    // Counts the icons that are active themselves; those hidden as surplus stay in m_vIconList and
    // are passed over.
    static int Shown(const Handle<ScrollPanelTestPage>& page) {
        int shown = 0;
        for (const auto& icon : page->m_vIconList) shown += icon->Object()->IsActive() ? 1 : 0;
        return shown;
    }
};

}  // namespace

TEST_F(ScrollPanelPages, APageShowsAsManyIconsAsItsNumberAndReusesThem) {
    const Handle<ScrollPanelTestPage> page = MakePage();
    page->Init(5);
    EXPECT_EQ(page->Object()->Name(), "005");
    EXPECT_EQ(page->m_sPage->text, "5page.");
    EXPECT_EQ(Shown(page), 5);
    EXPECT_EQ(page->m_vIconList.Count(), 5);
    // Icons are named with three digits from 000 on, so the fifth is 004, while the page itself
    // carries its number, 005.
    EXPECT_TRUE(page->Object()->FindDescendant("004"));

    page->Init(2);
    EXPECT_EQ(Shown(page), 2) << "the surplus icons are hidden";
    EXPECT_EQ(page->m_vIconList.Count(), 5) << "and none is created";
}

TEST_F(ScrollPanelPages, WrappedRowsCycleThroughThePages) {
    const Handle<ScrollPanelTestPage> page = MakePage();
    const Handle<ScrollPanelTestManager> manager = Spawn("{}")->Add<ScrollPanelTestManager>();
    // The index wraps at 30 and pages count from 1: -1 and -31 both become 29 and so page 30, and
    // 61 becomes 1 and so page 2.
    const std::pair<int, int> cases[] = {{0, 1}, {-1, 30}, {29, 30}, {30, 1}, {-31, 30}, {61, 2}};
    for (const auto& [realIndex, expected] : cases) {
        manager->OnInitializeItem(page->Object(), 0, realIndex);
        EXPECT_EQ(page->m_iPage, expected) << realIndex;
    }
    // The page's own label serves as the manager's counter here. The last case left the page at 2,
    // so its text becomes "2/30".
    manager->m_sPageNum = page->m_sPage;
    manager->OnCenterPage(page->Object());
    EXPECT_EQ(page->m_sPage->text, "2/30");
}

#include "game/debug/server_select.h"

TEST_F(ScrollPanelPages, TheServerListTakesItsAddressesFromTheSettings) {
    const Handle<ServerSelect> list = Spawn("{}")->Add<ServerSelect>();
    // The loop would pass on an empty list as well; the entries 0 to 2 used below need at least
    // three addresses.
    for (const std::string& url : list->m_asURLList) EXPECT_TRUE(url.ends_with("/zvserver/kel/api/")) << url;
    EXPECT_NE(list->m_asURLList[0], list->m_asURLList[2]);
    const Handle<SceneObject> object = Spawn("{Label: {}}");
    const Handle<ServerSelectButton> button = object->Add<ServerSelectButton>();
    button->m_sButton = object->Get<Label>();
    button->Init(list->m_asURLList[1]);
    EXPECT_EQ(object->Get<Label>()->text, list->m_asURLList[1]);
    EXPECT_EQ(button->m_sURL, list->m_asURLList[1]);
}
