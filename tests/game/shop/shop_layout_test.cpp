#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/device/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_tree.h"
#include "engine/widgets/widget.h"
#include "game/shop/shop_com_list.h"
#include "game/shop/shop_home_manager.h"
#include "game/ui/widgets/ui_page_grid.h"
#include "support/boxes.h"
#include "support/content_ui_fixture.h"
#include "support/sandbox_home_fixture.h"

namespace {

using ShopLayoutTest = ContentUiTest;

// The list of a shop keeps its width at the left, and the detail beside it takes what a wider window adds, so that
// neither covers the other and no gap opens between the list's rows and its edge.
TEST_F(ShopLayoutTest, AWiderWindowWidensTheDetailBesideTheListAndNeverLaysThemOverEachOther) {
    struct Page {
        const char* path;
        const char* owner;
        const char* list;
        const char* detail;
    };
    for (const Page& page : {Page{"UI/UI_Shop/UI_Gacha_Root", "Gacha", "Gachas", "Detail"},
                             Page{"UI/UI_Shop/UI_Shop_Root", "Com", "Products", "Detail"},
                             Page{"UI/UI_Shop/UI_Shop_Root", "Com", "EquipProducts", "EquipDetail"}}) {
        float listWidth = 0;
        for (const int width : {1136, 1300, 1600}) {
            SCOPED_TRACE(testing::Message() << page.path << " " << page.list << " at " << width << "x640");
            Screen::SetDisplaySize(width, 640);
            const Handle<SceneObject> root = Resources::Instantiate(page.path);
            const Handle<SceneObject> owner = root->FindDescendant(page.owner);
            ASSERT_TRUE(owner);
            const Handle<SceneObject> list = owner->FindChild(page.list);
            const Handle<SceneObject> detail = owner->FindChild(page.detail);
            ASSERT_TRUE(list && detail);
            // Each shows in turn, as its tab or its choice brings it.
            list->SetActive(true);
            detail->SetActive(true);
            Step(2);
            const Box left = BoxOf(*list->Get<UiRect>());
            const Box right = BoxOf(*detail->Get<UiRect>());
            EXPECT_LE(left.max.x, right.min.x) << "the list runs under the detail";
            if (width == 1136) listWidth = left.max.x - left.min.x;
            EXPECT_NEAR(left.max.x - left.min.x, listWidth, 0.01f) << "the list keeps its width";
            DestroyImmediate(root);
        }
    }
}

// The equipment tab's stand is a case of its own right of the rows, inside the products' parchment, so that the piece
// tried on is seen standing in it, where it stood on the bare parchment beside the rows and was taken for drawn over
// the list; and an item page's name stands below the detail's page marks, inside the frame below them.
TEST_F(ShopLayoutTest, TheEquipmentStandIsACaseBesideTheRows) {
    for (const int width : {1136, 1600}) {
        SCOPED_TRACE(testing::Message() << width << "x640");
        Screen::SetDisplaySize(width, 640);
        const Handle<SceneObject> root = Resources::Instantiate("UI/UI_Shop/UI_Shop_Root");
        const Handle<SceneObject> area = root->FindDescendant("EquipProducts");
        ASSERT_TRUE(area);
        const Handle<SceneObject> stand = area->FindChild("Stand");
        stand->SetActive(true);
        const Handle<SceneObject> detail = root->FindDescendant("EquipDetail");
        detail->SetActive(true);
        detail->FindChild("Info")->SetActive(true);
        detail->FindDescendant("Pages")->Get<UIPageGrid>()->Init(2);
        Step(2);
        const Handle<SceneObject> shown = stand->FindChild("Case");
        ASSERT_TRUE(shown) << "the stand has no case";
        const Box inset = BoxOf(*root->FindDescendant("Products")->Get<UiRect>());
        const Box frame = BoxOf(*shown->Get<UiRect>()), rows = BoxOf(*area->FindChild("List")->Get<UiRect>());
        EXPECT_TRUE(inset.Contains(frame)) << "the case runs out of the parchment";
        EXPECT_LE(rows.max.x, frame.min.x) << "the rows run into the case";
        const Box name = BoxOf(*detail->FindChild("Info/Name")->Get<UiRect>());
        for (const Handle<SceneObject>& mark : detail->FindDescendant("Pages")->Children())
            if (mark->IsActive())
                EXPECT_FALSE(name.Overlaps(BoxOf(*mark->Get<UiRect>()))) << "the item's name lies under the page marks";
        // Clear of the frame's border, some design units thick.
        const Handle<UiRect> frameRect = detail->FindChild("Well")->Get<UiRect>();
        const Box well = BoxOf(*frameRect);
        const float border = 4 * (well.max.y - well.min.y) / frameRect->Height();
        EXPECT_LE(name.max.y, well.max.y - border) << "the item's name runs over the top of its frame";
        DestroyImmediate(root);
    }
}

// An equipment's status is as wide as the clip of the scroll that holds it: standing in the clip's middle, it shows
// its rows whole, where an offset cut the first column's icons off at the left.
TEST_F(ShopLayoutTest, AnEquipmentsStatusStandsInTheMiddleOfItsScroll) {
    for (const auto& [path, scroll] :
         {std::pair{"UI/UI_Shop/GachaEquipInfo", "Status"}, std::pair{"UI/UI_Shop/EquipDetail", "Info/Status"}}) {
        SCOPED_TRACE(path);
        const Handle<SceneObject> root = Resources::Instantiate(path);
        const Handle<SceneObject> view = root->FindChild(std::string(scroll) + "/View");
        ASSERT_TRUE(view);
        const Handle<SceneObject> status = view->FindChild("AllStatus");
        ASSERT_TRUE(status);
        Step(2);
        const Box clip = BoxOf(*view->Get<UiRect>());
        EXPECT_NEAR(status->Position().x, 0.5f * (clip.min.x + clip.max.x), 0.01f);
        DestroyImmediate(root);
    }
}

// The first widget of another part of the screen that is drawn over the middle of this one, or none.
std::string DrawnOver(const Handle<SceneObject>& object) {
    const std::span<const UiTree::Item> drawn = UiTree::Items();
    size_t last = drawn.size();
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].object->IsWithin(object)) last = i;
    if (last == drawn.size()) return "<not drawn>";
    const Box own = BoxOf(*object->Get<UiRect>());
    const Vec2 middle = 0.5f * (own.min + own.max);
    for (size_t i = last + 1; i < drawn.size(); ++i) {
        // A plain widget is an unseen rectangle that others dock to.
        if (!drawn[i].widget) continue;
        const Widget& widget = *drawn[i].widget;
        if (typeid(widget) == typeid(Widget)) continue;
        if (drawn[i].tint.a * drawn[i].widget->color.a < 0.5f) continue;
        const Box other = BoxOf(*drawn[i].widget);
        if (middle.x > other.min.x && middle.x < other.max.x && middle.y > other.min.y && middle.y < other.max.y)
            return drawn[i].object->Name();
    }
    return "";
}

class ShopListsOnScreen : public SandboxHomeTest {
protected:
    Handle<ShopHomeManager> m_home = Resources::Instantiate<ShopHomeManager>("UI/UI_Shop/UI_ShopHome_Root");
};

// Whichever tab is chosen, its products are drawn in front of the parchment they lie on.
TEST_F(ShopListsOnScreen, TheProductsOfEveryTabAreSeenOverTheirParchment) {
    m_home->Init(ShopMenuBase::EKind::eSHOP, nullptr, false);
    UiDriver::Wait("その他");
    StepSeconds(1);
    for (const char* tab : {"アイテム", "装備", "その他"}) {
        SCOPED_TRACE(tab);
        UiDriver::Tap(tab);
        StepSeconds(1);
        int rows = 0;
        for (const Handle<ShopComListBase>& list : SceneObject::FindAll<ShopComListBase>())
            for (const Handle<SceneObject>& row : list->Object()->FindDescendant("Rows")->Children()) {
                if (!row->IsActiveInHierarchy()) continue;
                ++rows;
                EXPECT_EQ(DrawnOver(row), "") << list->Object()->Parent()->Name() << " " << row->Name();
                // What is left of a product's limits stands beside its picture, not over it.
                const Box picture = BoxOf(*row->FindChild("Slot")->Get<UiRect>());
                for (const Handle<SceneObject>& limit : row->FindChild("Limits")->Children())
                    if (limit->IsActiveInHierarchy())
                        EXPECT_FALSE(picture.Overlaps(BoxOf(*limit->Get<UiRect>())))
                            << row->Name() << " " << limit->Name();
            }
        EXPECT_GT(rows, 0);
    }
}

// The ether shop's sort and filter buttons take the top of its list: its first row opens whole below them.
TEST_F(ShopListsOnScreen, TheEtherShopsFirstRowOpensBelowItsSortButtons) {
    m_home->Init(ShopMenuBase::EKind::eSHOP, nullptr, false);
    UiDriver::Wait("その他");
    StepSeconds(1);
    UiDriver::Tap("エーテル交換");
    StepSeconds(1);
    const Handle<SceneObject> list = SceneObject::FindAll<ShopComListView>().front()->Object();
    Handle<SceneObject> first;
    for (const Handle<SceneObject>& row : list->FindDescendant("Rows")->Children())
        if (row->IsActiveInHierarchy() &&
            (!first || BoxOf(*row->Get<UiRect>()).max.y > BoxOf(*first->Get<UiRect>()).max.y))
            first = row;
    ASSERT_TRUE(first) << "the ether shop shows no rows";
    const Box row = BoxOf(*first->Get<UiRect>()), view = BoxOf(*list->Get<UiRect>());
    EXPECT_LE(row.max.y, view.max.y) << "the first row is cut at the top of the list";
    EXPECT_FALSE(row.Overlaps(BoxOf(*list->Parent()->FindChild("SortButton")->Get<UiRect>())));
}

}  // namespace
