// A transform's watchers: each keeps its own tag when another leaves (the first watcher is kept apart from
// the others), a change of tag reaches the right watcher, and a move lists the changed transform once for
// the watchers of it and of those under it.
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"

#include <utility>
#include <vector>

using namespace Engine;

namespace {

class Watcher : public Component {};

using Seen = std::vector<std::pair<Component*, int>>;

Seen WatchersBelow(const Transform& t) {
    Seen seen;
    t.ForEachWatcherBelow([&](Component* c, int tag) { seen.emplace_back(c, tag); });
    return seen;
}

using TransformWatchTest = TestSupport::EngineFixture;

TEST_F(TransformWatchTest, WatchersKeepTheirTagsAsOthersComeAndGo) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    Transform* t = parent->transform();
    auto* a = parent->AddComponent<Watcher>();
    auto* b = parent->AddComponent<Watcher>();
    auto* c = parent->AddComponent<Watcher>();
    auto* below = child->AddComponent<Watcher>();
    t->Watch(a, 1);
    t->Watch(b, 2);
    t->Watch(c, 3);
    child->transform()->Watch(below, 9);
    EXPECT_EQ(WatchersBelow(*t), (Seen{{a, 1}, {b, 2}, {c, 3}, {below, 9}}));

    t->Unwatch(a); // the next one takes the first place, with its own tag
    EXPECT_EQ(WatchersBelow(*t), (Seen{{b, 2}, {c, 3}, {below, 9}}));
    t->SetWatchTag(b, 20);
    t->SetWatchTag(c, 30);
    EXPECT_EQ(WatchersBelow(*t), (Seen{{b, 20}, {c, 30}, {below, 9}}));
    t->Unwatch(c);
    t->Unwatch(a); // no longer a watcher: nothing changes
    EXPECT_EQ(WatchersBelow(*t), (Seen{{b, 20}, {below, 9}}));

    std::vector<Transform*> changed;
    Transform::TakeChanged(changed);
    t->SetPosition({1, 2, 3});
    t->SetPosition({1, 2, 4});
    Transform::TakeChanged(changed);
    EXPECT_EQ(changed, std::vector<Transform*>{t});

    t->Unwatch(b);
    child->transform()->Unwatch(below);
    EXPECT_TRUE(WatchersBelow(*t).empty());
    t->SetPosition({5, 5, 5}); // nobody watches: not listed
    Transform::TakeChanged(changed);
    EXPECT_TRUE(changed.empty());
}

} // namespace
