/*
 * Checks a dictionary that is stored as two parallel lists, keys and values. OnBeforeSerialize
 * fills the lists from the dictionary, and OnAfterDeserialize rebuilds the dictionary from the
 * lists. The first test calls these hooks by hand; the others place the dictionary in a component
 * field and load it from scene JSON. There, uneven lists and repeated keys are reported in the
 * log, while an unknown key stops the load.
 */
#include "support/EngineFixture.h"

#include "Utils/SerializableDictionary.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

#include <string>

namespace {

using Prices = SerializableDictionary<std::string, int>;

TEST(SerializableDictionaryTest, TheHooksMoveEntriesBetweenTheListsAndTheDictionary) {
    Prices written;
    written.Dictionary()["Coffee"] = 5;
    written.Dictionary()["Arcade"] = 20;
    written.OnBeforeSerialize();
    // Coffee went in first, but the lists follow key order, and each value sits at the index of
    // its key.
    EXPECT_EQ(written.keys, (std::vector<std::string>{"Arcade", "Coffee"}));
    EXPECT_EQ(written.values, (std::vector<int>{20, 5}));

    Prices read;
    read.keys = written.keys;
    read.values = written.values;
    // This entry is in neither list and has to vanish, so the hook replaces the old content and
    // does not add to it.
    read.Dictionary()["Stale"] = 1;
    read.OnAfterDeserialize();
    EXPECT_EQ(read.Dictionary(), written.Dictionary());
}

using SerializableDictionaryContentTest = TestSupport::EngineFixture;

class PriceBoard : public Engine::Component {
public:
    Prices prices;
};
// Registered during static initialization, before a test can load a scene. The type and field
// names must match those in the JSON of Load.
const auto g_priceBoard = Engine::TypeRegistry::Component<PriceBoard>("DictionaryTestPriceBoard")
                              .Field("prices", &PriceBoard::prices);

// The argument is pasted into the document unchanged, so it must be a complete JSON value. Errors
// from loading pass through to the caller.
PriceBoard* Load(const std::string& pricesJson) {
    auto scene = Engine::ContentDocument::Parse(R"({"objects": [{"name": "Board", "components": [
        {"type": "DictionaryTestPriceBoard", "fields": {"prices": )" +
                                                pricesJson + "}}]}]}");
    auto objects =
        Engine::ContentLoader::LoadScene(scene.Root(), "board.json", Engine::Runtime::Get().ActiveScene());
    return objects.at(0)->GetComponent<PriceBoard>();
}

TEST_F(SerializableDictionaryContentTest, AContentFieldIsReadAsTwoListsIntoTheDictionary) {
    PriceBoard* board = Load(R"({"keys": ["PC", "VR"], "values": [10, 30]})");
    EXPECT_EQ(board->prices.Dictionary().at("PC"), 10);
    EXPECT_EQ(board->prices.Dictionary().at("VR"), 30);

    PriceBoard* copy = Engine::Instantiate(*board, nullptr);
    EXPECT_EQ(copy->prices.Dictionary(), board->prices.Dictionary());
}

TEST_F(SerializableDictionaryContentTest, UnevenListsAndRepeatedKeysAreReportedAndKeepTheFirstPairs) {
    // Toilet has no value at its index and is left out, and the second PC with 99 loses to the
    // first with 10, which leaves PC and VR.
    PriceBoard* board = Load(R"({"keys": ["PC", "VR", "PC", "Toilet"], "values": [10, 30, 99]})");
    EXPECT_EQ(board->prices.Dictionary().size(), 2u);
    EXPECT_EQ(board->prices.Dictionary().at("PC"), 10);
    EXPECT_FALSE(board->prices.Dictionary().count("Toilet"));
    EXPECT_TRUE(LogContains("4 keys and 3 values"));
    EXPECT_TRUE(LogContains("a repeated key keeps its first value"));
}

TEST_F(SerializableDictionaryContentTest, AMalformedFieldStopsTheLoadWithItsName) {
    try {
        Load(R"({"keys": ["PC"], "value": [10]})");
        // Reached only when Load returns without throwing.
        FAIL() << "the load should stop";
    } catch (const Engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown key \"value\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("prices"), std::string::npos) << e.what();
    }
}

} // namespace
