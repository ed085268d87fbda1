// The draw list keeps each canvas's tree from one call to the next: every kind of change to the tree or to
// what it draws must show in the very next list, the same as a walk that keeps nothing would find it.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawList.h"

#include <functional>
#include <ostream>

namespace UiTesting {
namespace {

// Two canvases: "Back" (order -1) with a backdrop, and "Front" with a half-faded panel of a button and an
// image, a side widget over a hidden one and a plain one (no graphic), and a nested canvas.
struct Tree {
    Canvas* back;
    Canvas* front;
    RectTransform* panel;
    Button* a;
    RectTransform* b;
    RectTransform* side;
    // Starts inactive, so it is missing from the first list until the Shown change activates it.
    RectTransform* hidden;
    RectTransform* plain;
    Canvas* nested;
};

// Change names the fixture in its function type and the fixture takes Change as its parameter, so
// one of them has to be declared ahead.
class DrawListChangeTest;

// One parameter of the test: apply edits a tree whose list has already been built, and drawn names
// what the next list must hold. The name also ends up in the test's name, so it must be unique and
// made of letters, digits or underscores.
struct Change {
    const char* name;
    std::function<void(DrawListChangeTest&, Tree&)> apply;
    std::vector<std::string> drawn; // bottom first
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Change's namespace;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

// The list that Make's tree gives, and also what changes of look or place expect, since they leave
// the names and their order alone. It must stay above kChanges, which copies it during static
// initialisation.
const std::vector<std::string> kUnchanged{"Backdrop", "Panel", "A", "B", "Side", "Inner"};

// Compares exactly, with no tolerance, so the slightest shift or fade counts as a change. Graphics
// are compared by address and not followed, so an old list can still be compared after its
// graphics have been destroyed.
bool SameItem(const UiDrawItem& x, const UiDrawItem& y) {
    for (int i = 0; i < 4; ++i)
        if (!(x.corners[i] == y.corners[i])) return false;
    return x.graphic == y.graphic && x.canvas == y.canvas && x.color == y.color && x.clipped == y.clipped &&
           (!x.clipped || x.clip == y.clip);
}

// Both ends of both lists are passed, so lists of different lengths are unequal and neither is
// read past its end.
bool SameList(const std::vector<UiDrawItem>& x, const std::vector<UiDrawItem>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), SameItem);
}

// Follows each graphic to its object, so those objects must still exist: the test names the old
// list before it applies the change.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> names;
    for (const UiDrawItem& i : items)
        names.push_back(i.graphic->gameObject()->name);
    return names;
}

// The using-declarations put these helpers in the public section because the lambdas in kChanges
// and ReplaceB call them from outside the class.
class DrawListChangeTest : public UiTest, public ::testing::WithParamInterface<Change> {
public:
    using UiTest::Centre;
    using UiTest::MakeCanvas;
    using UiTest::MakeWidget;
    using UiTest::Pointer;

    // Creation order is sibling order, and the expected lists depend on it: Panel, Side and Nested
    // under Front, A before B under Panel.
    Tree Make() {
        Tree t{};
        t.back = MakeCanvas("Back", -1);
        MakeWidget("Backdrop", t.back, {}, {800, 600});
        t.front = MakeCanvas("Front", 0);
        t.panel = MakeWidget("Panel", t.front, {-100, 0}, {200, 200});
        t.panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
        t.a = MakeButton("A", t.panel, {-50, 0}, {50, 50});
        t.b = MakeWidget("B", t.panel, {50, 0}, {50, 50});
        t.side = MakeWidget("Side", t.front, {200, 0}, {100, 100});
        t.hidden = MakeWidget("Hidden", t.side, {}, {10, 10});
        t.hidden->gameObject()->SetActive(false);
        // Made by hand, not with MakeWidget, so that it gets no Image and stays out of the list.
        GameObject* plain = GameObject::Create("Plain", t.side->transform());
        t.plain = plain->AddComponent<RectTransform>();
        GameObject* nested = GameObject::Create("Nested", t.front->transform());
        t.nested = nested->AddComponent<Canvas>();
        MakeWidget("Inner", t.nested, {0, 100}, {20, 20});
        Frame();
        return t;
    }
    static std::vector<UiDrawItem> Built() {
        std::vector<UiDrawItem> items;
        UiDrawList::Build(items);
        return items;
    }
    // The list a walk that kept nothing from before finds.
    static std::vector<UiDrawItem> Afresh() {
        // Throws away the kept trees, so the list under test must be built before this is called.
        UiDrawList::Reset();
        return Built();
    }
};

TEST_P(DrawListChangeTest, ShowsInTheNextList) {
    Tree tree = Make();
    const std::vector<UiDrawItem> before = Built();
    ASSERT_EQ(Names(before), kUnchanged);
    EXPECT_TRUE(SameList(Built(), before)); // kept and unchanged

    // No frame is run between the change and the next list unless the change runs one itself, so
    // most changes have to be noticed by Build alone.
    GetParam().apply(*this, tree);
    const std::vector<UiDrawItem> next = Built();
    EXPECT_EQ(Names(next), GetParam().drawn);
    // Needed for the changes that expect kUnchanged: a stale list would pass the check of names,
    // but it would equal the old one here.
    EXPECT_FALSE(SameList(next, before)) << "the change does not show";
    EXPECT_TRUE(SameList(next, Afresh())) << "the kept tree and a fresh walk differ";
}

Image* ImageOf(Component* c) {
    return c->gameObject()->GetComponent<Image>();
}

// Destroys B and puts a new object with a graphic G where it was: the new objects may well take the memory of
// the old ones, so the kept node must tell them apart.
template <class G> void ReplaceB(DrawListChangeTest& test, Tree& t) {
    // The frame lets the destruction finish before B2 is created, which is what gives the new
    // object a chance at the old memory. B was the panel's last child, so B2 takes the same place
    // in the order.
    Object::Destroy(t.b->gameObject());
    test.Frame();
    GameObject* c = GameObject::Create("B2", t.panel->transform());
    c->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
    c->AddComponent<G>();
}

const Change kChanges[] = {
    // The tree's shape.
    {"ChildAdded",
     [](DrawListChangeTest&, Tree& t) {
         GameObject* c = GameObject::Create("C", t.panel->transform());
         c->AddComponent<RectTransform>();
         c->AddComponent<Image>();
     },
     {"Backdrop", "Panel", "A", "B", "C", "Side", "Inner"}},
    {"ChildDestroyed",
     [](DrawListChangeTest& test, Tree& t) {
         // The frame completes the destruction; DestroyedButNotYetGone leaves it out, to check
         // that a doomed object is dropped from the list at once.
         Object::Destroy(t.b->gameObject());
         test.Frame();
     },
     {"Backdrop", "Panel", "A", "Side", "Inner"}},
    {"DestroyedButNotYetGone",
     [](DrawListChangeTest&, Tree& t) { Object::Destroy(t.panel->gameObject()); },
     {"Backdrop", "Side", "Inner"}},
    {"ReplacedByANewObject", &ReplaceB<Image>, {"Backdrop", "Panel", "A", "B2", "Side", "Inner"}},
    {"ReplacedByAnObjectOfOtherComponents",
     &ReplaceB<TextLabel>,
     {"Backdrop", "Panel", "A", "B2", "Side", "Inner"}},
    {"SiblingsReordered",
     [](DrawListChangeTest&, Tree& t) { t.b->transform()->SetSiblingIndex(0); },
     {"Backdrop", "Panel", "B", "A", "Side", "Inner"}},
    {"MovedToAnotherParent",
     [](DrawListChangeTest&, Tree& t) { t.a->transform()->SetParent(t.side->transform()); },
     {"Backdrop", "Panel", "B", "Side", "A", "Inner"}},
    {"MovedOutOfTheCanvas",
     [](DrawListChangeTest&, Tree& t) { t.b->transform()->SetParent(nullptr); },
     {"Backdrop", "Panel", "A", "Side", "Inner"}},
    {"Hidden",
     [](DrawListChangeTest&, Tree& t) { t.panel->gameObject()->SetActive(false); },
     {"Backdrop", "Side", "Inner"}},
    {"Shown",
     [](DrawListChangeTest&, Tree& t) { t.hidden->gameObject()->SetActive(true); },
     {"Backdrop", "Panel", "A", "B", "Side", "Hidden", "Inner"}},
    {"GraphicDisabled",
     [](DrawListChangeTest&, Tree& t) { ImageOf(t.b)->SetEnabled(false); },
     {"Backdrop", "Panel", "A", "Side", "Inner"}},
    {"GraphicAdded",
     [](DrawListChangeTest&, Tree& t) { t.plain->gameObject()->AddComponent<Image>(); },
     {"Backdrop", "Panel", "A", "B", "Side", "Plain", "Inner"}},
    {"GraphicRemoved",
     [](DrawListChangeTest& test, Tree& t) {
         Object::Destroy(ImageOf(t.b));
         test.Frame();
     },
     {"Backdrop", "Panel", "A", "Side", "Inner"}},
    {"NestedCanvasDisabled",
     [](DrawListChangeTest&, Tree& t) { t.nested->SetEnabled(false); },
     {"Backdrop", "Panel", "A", "B", "Side"}},
    {"CanvasOrder",
     [](DrawListChangeTest&, Tree& t) { t.back->sortingOrder = 5; },
     {"Panel", "A", "B", "Side", "Inner", "Backdrop"}},
    {"CanvasChangedWhileNotDrawn",
     [](DrawListChangeTest& test, Tree& t) {
         // B goes while Front is out of the list, so no list is built between its destruction and
         // Front's return. What was kept for Front must not bring B back.
         t.front->SetEnabled(false);
         EXPECT_EQ(Names(test.Built()), (std::vector<std::string>{"Backdrop"}));
         Object::Destroy(t.b->gameObject());
         test.Frame();
         t.front->SetEnabled(true);
     },
     {"Backdrop", "Panel", "A", "Side", "Inner"}},
    {"CanvasDrawnAgainAfterAnotherTookItsPlace",
     [](DrawListChangeTest& test, Tree& t) {
         // Here another canvas is listed while Front is away, so Front comes back to a different
         // set of canvases. Another ends on top because its canvas has order 1 against Front's 0.
         t.front->SetEnabled(false);
         test.Built();
         Canvas* other = test.MakeCanvas("Other", 1);
         test.MakeWidget("Another", other, {}, {10, 10});
         EXPECT_EQ(Names(test.Built()), (std::vector<std::string>{"Backdrop", "Another"}));
         Object::Destroy(t.b->gameObject());
         test.Frame();
         t.front->SetEnabled(true);
     },
     {"Backdrop", "Panel", "A", "Side", "Inner", "Another"}},
    // What the widgets look like.
    {"Colour",
     [](DrawListChangeTest&, Tree& t) {
         ImageOf(t.b)->color = Color{1, 0, 0, 1};
     },
     kUnchanged},
    {"GroupAlpha",
     [](DrawListChangeTest&, Tree& t) { t.panel->gameObject()->GetComponent<CanvasGroup>()->alpha = 0.25f; },
     kUnchanged},
    {"GroupDisabled",
     [](DrawListChangeTest&, Tree& t) {
         t.panel->gameObject()->GetComponent<CanvasGroup>()->SetEnabled(false);
     },
     kUnchanged},
    {"NotInteractable", [](DrawListChangeTest&, Tree& t) { t.a->interactable = false; }, kUnchanged},
    {"Pressed",
     [](DrawListChangeTest& test, Tree& t) {
         // The press is not released, so the list is built while A is held down.
         test.Pointer(DrawListChangeTest::Centre(t.a->rectTransform()), true);
     },
     kUnchanged},
    {"MaskAdded", [](DrawListChangeTest&, Tree& t) { t.panel->gameObject()->AddComponent<RectMask2D>(); },
     kUnchanged},
    // Where they are.
    {"Moved",
     [](DrawListChangeTest&, Tree& t) {
         t.b->SetAnchoredPosition({60, 10});
     },
     kUnchanged},
    {"ParentResized",
     [](DrawListChangeTest&, Tree& t) {
         // The panel's centre stays at x 300, so its sides go from 200 and 400 to 150 and 450,
         // while A and B, placed from that centre, stay where they are.
         t.panel->SetSizeDelta({300, 200});
     },
     kUnchanged},
    {"ParentMovedByItsTransform",
     [](DrawListChangeTest&, Tree& t) {
         t.panel->transform()->SetPosition({10, 20, 0});
     },
     kUnchanged},
    {"ScreenResized", [](DrawListChangeTest&, Tree&) { Screen::SetResolution(1000, 700); }, kUnchanged},
    {"CanvasScaledOutsideTheSetters",
     [](DrawListChangeTest&, Tree& t) {
         // Writing the field does not mark any layout as changed; the InvalidateLayouts call is
         // what makes the kept rectangles be worked out again.
         t.front->transform()->localScale = {2, 2, 1};
         RectTransform::InvalidateLayouts();
     },
     kUnchanged},
};

// Names each case after its change, as in EveryKind/DrawListChangeTest.ShowsInTheNextList/Moved,
// so a single kind can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(EveryKind, DrawListChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

} // namespace
} // namespace UiTesting
