/*
 * Writes small JSON files into a content folder, loads them through the engine and checks the
 * objects, references, results and log messages that come out. The static registrations tie the
 * names used in JSON to the members of Shop and PriceList, so they must have run before a test
 * loads anything. SetUp writes the build list, a price record and a prefab that the tests share; a
 * test that needs a scene writes it before loading it. The last test reads no scene file: it
 * builds a template in memory and copies it.
 */
#include "support/ContentFixture.h"

#include "engine/async/Async.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Instantiate.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

#include <fstream>
#include <memory>

using namespace Engine;

namespace {

enum class Mood { Calm = 0, Busy = 1 };
} // namespace

// Gives the texts a file may use for each Mood: "Busy" becomes Mood::Busy, while "Angry", which is
// not in the table, stops the load with "unknown value". A new enumerator needs an entry here
// before content can name it.
template <> struct Engine::EnumNames<Mood> {
    static constexpr std::pair<Mood, std::string_view> names[] = {{Mood::Calm, "Calm"}, {Mood::Busy, "Busy"}};
    static constexpr bool defined = true;
};

namespace {

class PriceList : public ScriptableObject {
public:
    std::vector<int> prices;
};

// Holds one member of each kind the tests read from JSON: numbers, text, an enum, a vector,
// references to a component or object, a list of references, a record asset and a prefab.
class Shop : public Component {
public:
    int seats = 2;
    float speed = 1.0f;
    std::string title;
    Mood mood = Mood::Calm;
    Vector3 door;
    Ref<Transform> spawnPoint;
    Ref<Shop> neighbour;
    std::vector<Ref<GameObject>> stations;
    Ref<PriceList> priceList;
    Ref<Prefab> visitor;
    // Stays -1 until Awake runs, then holds the seats Awake found. A loaded 4 here proves the
    // fields were filled first; Awake running too early would leave the default 2. It is not
    // registered as a field, so content cannot set it.
    int awakeSawSeats = -1;
    void Awake() override { awakeSawSeats = seats; }
};

// The text passed to Component is the "type" written in JSON, and each Field text is a key under
// "fields". A member left out here is refused in content as an unknown field, as "sits" is below.
const auto g_shop = TypeRegistry::Component<Shop>("TestShop")
                        .Field("seats", &Shop::seats)
                        .Field("speed", &Shop::speed)
                        .Field("title", &Shop::title)
                        .Field("mood", &Shop::mood)
                        .Field("door", &Shop::door)
                        .Field("spawnPoint", &Shop::spawnPoint)
                        .Field("neighbour", &Shop::neighbour)
                        .Field("stations", &Shop::stations)
                        .Field("priceList", &Shop::priceList)
                        .Field("visitor", &Shop::visitor);
const auto g_prices = TypeRegistry::Record<PriceList>("TestPriceList").Field("prices", &PriceList::prices);

class ContentTest : public TestSupport::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The position in this list is the build index: Boot is 0, Main is 1 and Extra is 2. The
        // tests that load by number rely on this order. Paths are given without ".json".
        Write("build", R"({"scenes": ["Boot", "Main", "Extra"]})");
        Write("records/prices", R"({"type": "TestPriceList", "fields": {"prices": [10, 20]}})");
        // The seat count of 1 differs from Shop's default of 2, so an instance shows whether the
        // prefab's fields were applied. The child's id "hat" lets a scene refer to it from
        // outside.
        Write("prefabs/Visitor",
              R"({"name": "Visitor", "components": [{"type": "TestShop", "fields": {"seats": 1}}],
                                      "children": [{"id": "hat", "name": "Hat"}]})");
    }
};

TEST_F(ContentTest, SceneObjectsGetTheirFieldsBeforeAwakeAndReferencesResolve) {
    // A plain text in a reference field is the id of an object in the scene, and "asset:" marks a
    // content address. Shop A names shopB before shopB appears in the file, so references can only
    // be resolved once all the objects are known.
    Write("scenes/Main", R"({"objects": [
        {"id": "spawn", "name": "Spawn", "position": [1, 0, 2]},
        {"id": "shopA", "name": "Shop A", "components": [{"type": "TestShop", "fields": {
            "seats": 4, "speed": 2.5, "title": "Corner", "mood": "Busy", "door": [0, 0, 5],
            "spawnPoint": "spawn", "neighbour": "shopB", "stations": ["spawn", "shopB"],
            "priceList": "asset:records/prices", "visitor": "asset:prefabs/Visitor"}}]},
        {"id": "shopB", "name": "Shop B", "active": false, "components": [{"type": "TestShop"}],
         "children": [{"name": "Sign", "position": [0, 1, 0]}]}
    ]})");
    Scene* scene = SceneManager::LoadSceneNow("Main", LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->buildIndex, 1);
    auto* a = GameObject::Find("Shop A")->GetComponent<Shop>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->awakeSawSeats, 4);
    EXPECT_EQ(a->title, "Corner");
    EXPECT_EQ(a->mood, Mood::Busy);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->door, Vector3(0, 0, 5));
    // The file gives only the object id "spawn"; since the field is a Ref<Transform>, it ends up
    // holding that object's transform.
    ASSERT_TRUE(a->spawnPoint);
    EXPECT_EQ(a->spawnPoint->position(), Vector3(1, 0, 2));
    ASSERT_TRUE(a->neighbour);
    // Shop B is inactive in the file, yet a reference to its component must still resolve.
    EXPECT_FALSE(a->neighbour->gameObject()->activeSelf());
    EXPECT_EQ(a->stations.size(), 2u);
    ASSERT_TRUE(a->priceList);
    EXPECT_EQ(a->priceList->prices, (std::vector<int>{10, 20}));
    ASSERT_TRUE(a->visitor);
    // The visitor field holds the prefab itself, not an instance, so nothing of it is in the scene
    // until this call. The copy takes the given position and brings its child Hat along.
    GameObject* v = ContentLoader::Instantiate(*a->visitor, nullptr, Vector3{3, 0, 3});
    EXPECT_EQ(v->GetComponent<Shop>()->seats, 1);
    EXPECT_EQ(v->transform()->position(), Vector3(3, 0, 3));
    EXPECT_EQ(v->transform()->childCount(), 1);
}

TEST_F(ContentTest, BadFilesStopTheLoadWithAMessageNamingFileObjectAndField) {
    struct Case {
        const char* scene;
        // Only a part of the message: the check searches for it, so a case can leave out the start
        // of the line. The file name is checked separately for every case.
        const char* expected;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})",
         "object 'X', component 'NoSuchType': unknown component type"},
        {R"({"objects": [{"name": "X", "components": [{"type": "TestShop", "fields": {"sits": 1}}]}]})",
         "object 'X', component 'TestShop', field 'sits': unknown field"},
        {R"({"objects": [{"name": "X", "components": [{"type": "TestShop", "fields": {"seats": "two"}}]}]})",
         "field 'seats': expected a whole number, found a text"},
        {R"({"objects": [{"name": "X", "components": [{"type": "TestShop", "fields": {"spawnPoint": "nowhere"}}]}]})",
         "field 'spawnPoint': dangling reference: no object with id \"nowhere\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "TestShop", "fields": {"mood": "Angry"}}]}]})",
         "field 'mood': unknown value \"Angry\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "TestShop"}, {"type": "TestShop"}]}]})",
         "component 'TestShop': component type \"TestShop\" is listed twice on one object"},
        {R"({"objects": [{"name": "X", "colour": 1}]})", "object 'X': unknown key \"colour\""},
        {R"({"objects": [{"name": "X"}, )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // "Bad" is not in the build list, but a load by name still reaches the file, as the
        // messages naming Bad.json show.
        Write("scenes/Bad", c.scene);
        // Without this, a case that logged nothing could pass on the message of the case before
        // it.
        logLines.clear();
        EXPECT_EQ(SceneManager::LoadSceneNow("Bad", LoadSceneMode::Single), nullptr) << c.scene;
        ASSERT_FALSE(logLines.empty());
        EXPECT_NE(logLines.back().text.find("Bad.json"), std::string::npos) << logLines.back().text;
        EXPECT_NE(logLines.back().text.find(c.expected), std::string::npos) << logLines.back().text;
        // An error may turn up after objects were already made, so the failed load has to take
        // them away again. This also lets the next case start from zero objects.
        EXPECT_EQ(Runtime::Get().ObjectCount(), 0u) << "nothing half-built is left";
    }
}

// The pointer is taken by value so that the coroutine shares ownership of the slot: it may resume
// after the caller's statement has ended, and a plain reference could then dangle. Index 2 is
// "Extra" in the build list.
Task<void> LoadExtraAdditively(std::shared_ptr<Scene*> out) {
    *out = co_await SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
}

TEST_F(ContentTest, SceneLoadedAdditivelyAndAwaitedKeepsTheFirstScene) {
    Write("scenes/Main", R"({"objects": [{"name": "Main Object"}]})");
    Write("scenes/Extra", R"({"objects": [{"name": "Extra Object"}]})");
    ASSERT_NE(SceneManager::LoadSceneNow("Main", LoadSceneMode::Single), nullptr);
    auto loaded = std::make_shared<Scene*>(nullptr);
    LoadExtraAdditively(loaded).Forget();
    // Still null, because the load does not finish within the call that starts it; the coroutine
    // resumes during the frames run next.
    EXPECT_EQ(*loaded, nullptr);
    Frames(2);
    ASSERT_NE(*loaded, nullptr);
    EXPECT_EQ((*loaded)->name, "Extra");
    EXPECT_NE(GameObject::Find("Main Object"), nullptr);
    EXPECT_NE(GameObject::Find("Extra Object"), nullptr);
    // An additive load adds its scene to the list but leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Main");
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(ContentTest, SingleLoadReplacesScenesButKeepsDontDestroyOnLoadObjects) {
    Write("scenes/Boot", R"({"objects": [{"name": "Keeper"}, {"name": "Temporary"}]})");
    Write("scenes/Main", R"({"objects": [{"name": "Main Object"}]})");
    ASSERT_NE(SceneManager::LoadSceneNow("Boot", LoadSceneMode::Single), nullptr);
    Object::DontDestroyOnLoad(GameObject::Find("Keeper"));
    // Unlike LoadSceneNow, this gives no scene back, so the result is looked at only after a frame
    // has run. Index 1 is "Main".
    SceneManager::LoadScene(1);
    Frame();
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("Temporary"), nullptr);
    EXPECT_NE(GameObject::Find("Main Object"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Main");
}

TEST_F(ContentTest, PrefabInstanceOverridesFieldsAndExposesInnerIds) {
    // The instance lists TestShop again, which on a plain object would add a component; here it
    // changes the one the prefab brought, from 1 seat to 7. The path "v1/hat" goes from the
    // instance's id in the scene to the child's id inside the prefab.
    Write("scenes/Main", R"({"objects": [
        {"id": "v1", "prefab": "prefabs/Visitor", "name": "Visitor 1", "position": [5, 0, 0],
         "components": [{"type": "TestShop", "fields": {"seats": 7}}]},
        {"name": "Watcher", "components": [{"type": "TestShop", "fields": {"spawnPoint": "v1/hat"}}]}
    ]})");
    ASSERT_NE(SceneManager::LoadSceneNow("Main", LoadSceneMode::Single), nullptr);
    auto* v = GameObject::Find("Visitor 1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetComponents<Shop>().size(), 1u) << "the override changes the prefab's component";
    EXPECT_EQ(v->GetComponent<Shop>()->seats, 7);
    auto* w = GameObject::Find("Watcher")->GetComponent<Shop>();
    ASSERT_TRUE(w->spawnPoint);
    EXPECT_EQ(w->spawnPoint->gameObject()->name, "Hat");
}

TEST_F(ContentTest, AssetsLoadAsynchronouslyWithStatus) {
    auto ok = Assets::LoadAsync("records/prices");
    auto missing = Assets::LoadAsync("records/none");
    Frame();
    ASSERT_TRUE(ok.IsCompleted());
    EXPECT_EQ(ok.GetResult().status, AsyncOperationStatus::Succeeded);
    EXPECT_NE(dynamic_cast<PriceList*>(ok.GetResult().asset), nullptr);
    // A missing file is reported through the status and error text of a completed operation, so
    // the caller must look at the status before using the asset.
    EXPECT_EQ(missing.GetResult().status, AsyncOperationStatus::Failed);
    EXPECT_NE(missing.GetResult().error.find("file not found"), std::string::npos);
    EXPECT_THROW(Content::PathOf("../secrets"), ContentError);
}

// Parsed files are reused while their bytes stay the same: a rewrite, even one of the same length within
// the file system's timestamp step, is read anew, and a broken rewrite is reported, not served from before.
TEST_F(ContentTest, ContentFileRewrittenBetweenLoadsIsReadAnew) {
    struct Step {
        const char* prefab;
        int seats; // -1: the load fails with "not valid JSON"
    };
    // The first two texts have the same length and differ in one digit, so size alone cannot tell
    // them apart. The third has a stray bracket, the fourth returns to the first text after the
    // failure, and the last repeats the same bytes.
    const Step steps[] = {
        {R"({"name": "Visitor", "components": [{"type": "TestShop", "fields": {"seats": 1}}]})", 1},
        {R"({"name": "Visitor", "components": [{"type": "TestShop", "fields": {"seats": 2}}]})", 2},
        {R"({"name": "Visitor", "components": [{"type": "TestShop", "fields": {"seats": 2}}]]})", -1},
        {R"({"name": "Visitor", "components": [{"type": "TestShop", "fields": {"seats": 1}}]})", 1},
        {R"({"name": "Visitor", "components": [{"type": "TestShop", "fields": {"seats": 1}}]})", 1},
    };
    Write("scenes/Main", R"({"objects": [{"prefab": "prefabs/Visitor"}]})");
    for (const Step& step : steps) {
        Write("prefabs/Visitor", step.prefab);
        // Clears the loaded assets so that each step has to go back to the prefab's file.
        Assets::Clear();
        logLines.clear();
        Scene* scene = SceneManager::LoadSceneNow("Main", LoadSceneMode::Single);
        if (step.seats < 0) {
            EXPECT_EQ(scene, nullptr) << step.prefab;
            ASSERT_FALSE(logLines.empty());
            EXPECT_NE(logLines.back().text.find("Visitor.json: not valid JSON"), std::string::npos)
                << logLines.back().text;
            continue;
        }
        ASSERT_NE(scene, nullptr) << step.prefab;
        // The Single load has replaced the previous step's scene, so the name finds this step's
        // visitor.
        auto* visitor = GameObject::Find("Visitor");
        ASSERT_NE(visitor, nullptr);
        EXPECT_EQ(visitor->GetComponent<Shop>()->seats, step.seats) << step.prefab;
    }
}

// Addresses are checked as text: a ".." part or a leading "/" is refused, names that merely contain dots
// are not, and the file is the one Root() / "<address>.json" names.
TEST_F(ContentTest, ContentAddressesStayInsideTheContentFolder) {
    // "records/../../x" and "a/.." show that a ".." part is refused wherever it stands, even where
    // the path would not leave the folder. The empty address is refused too.
    for (const char* refused : {"../secrets", "records/../../x", "a/..", "..", "/etc/passwd", ""})
        EXPECT_THROW(Content::PathOf(refused), ContentError) << refused;
    for (const char* kept : {"records/..prices", "records/prices..", "a/.b/c", "records/prices"})
        EXPECT_EQ(Content::PathOf(kept), Content::Root() / (std::string(kept) + ".json")) << kept;
}

} // namespace

namespace {

TEST_F(ContentTest, LiveTemplateIsCopiedWithInnerReferencesRemapped) {
    auto* outside = GameObject::Create("Outside");
    auto* tpl = GameObject::Create("Template");
    auto* hat = GameObject::Create("Hat", tpl->transform());
    hat->transform()->localPosition = {0, 2, 0};
    auto* shop = tpl->AddComponent<Shop>();
    // Awake already ran when the component was added to the active template, so the template's
    // awakeSawSeats is 2, the default, and not 9.
    shop->seats = 9;
    shop->spawnPoint = Ref<Transform>(hat->transform());
    // One reference leads out of the template and one into it: the first must be kept and the
    // second moved to the copy.
    shop->stations = {Ref<GameObject>(outside), Ref<GameObject>(hat)};
    tpl->SetActive(false);

    // Passing a component copies its whole object with the children, and returns the matching
    // component of the copy.
    Shop* copy = Instantiate(*shop, nullptr);
    ASSERT_NE(copy, nullptr);
    GameObject* copyRoot = copy->gameObject();
    EXPECT_EQ(copyRoot->name, "Template(Clone)");
    EXPECT_FALSE(copyRoot->activeSelf()) << "a hidden template gives a hidden copy";
    EXPECT_EQ(copy->seats, 9);
    ASSERT_TRUE(copy->spawnPoint);
    EXPECT_NE(copy->spawnPoint.Get(), hat->transform()) << "inner references point at the copies";
    EXPECT_EQ(copy->spawnPoint->gameObject()->name, "Hat");
    EXPECT_EQ(copy->spawnPoint->parent(), copyRoot->transform());
    EXPECT_EQ(copy->stations[0].Get(), outside) << "outer references stay";
    EXPECT_EQ(copy->stations[1].Get(), copy->spawnPoint->gameObject());
    EXPECT_EQ(copy->awakeSawSeats, -1) << "no Awake while hidden";
    // Showing the copy runs its first Awake, which must find the copied 9 rather than the default
    // 2.
    copyRoot->SetActive(true);
    EXPECT_EQ(copy->awakeSawSeats, 9);
}

} // namespace
