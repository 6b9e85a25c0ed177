// Named messages: operations called by name, with an argument, on every component of an object.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace {

// Sends messages by name to an object and reads back what its components stored. Each operation
// changes a field of its own, so a test can tell which one ran and with what value. The fixture
// puts a receiver and a derived receiver on the same object. The tests cover delivery to both,
// conversion of arguments, unknown names and targets that are inactive or being destroyed.
struct Receiver : engine::Component {
    int plain = 0;
    float value = 0.0f;
    int count = 0;
    std::string text;
    void Plain() { ++plain; }
    void Value(float v) { value = v; }
    void Count(int n) { count = n; }
    void Text(const std::string& t) { text = t; }
    static void Reflect(engine::TypeBuilder<Receiver>& b) {
        b.Message("Plain", &Receiver::Plain)
            .Message("Value", &Receiver::Value)
            .Message("Count", &Receiver::Count)
            .Message("Text", &Receiver::Text);
    }
};

// A derived type answers its base's messages too.
struct LoudReceiver : Receiver {};

class MessagesTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        engine::Registry::Register<Receiver>("MsgReceiver");
        engine::Registry::Register<LoudReceiver, Receiver>("MsgLoudReceiver");
        EngineTest::SetUp();
        go = world().CreateGameObject("target");
        a = go->AddComponent<Receiver>();
        // Held through a base pointer: the derived type adds nothing, so whatever it receives
        // arrives by way of the operations reflected for Receiver.
        b = go->AddComponent<LoudReceiver>();
    }
    engine::GameObject* go = nullptr;
    Receiver* a = nullptr;
    Receiver* b = nullptr;
};

TEST_F(MessagesTest, EveryComponentWithTheOperationReceivesIt) {
    EXPECT_TRUE(go->SendMessage("Plain"));
    EXPECT_EQ(a->plain, 1);
    EXPECT_EQ(b->plain, 1);
}

TEST_F(MessagesTest, ArgumentsAreConvertedToWhatTheOperationTakes) {
    go->SendMessage("Value", 3);
    EXPECT_FLOAT_EQ(a->value, 3.0f);
    go->SendMessage("Count", 2.9f);
    // A float sent to an int operation loses its fraction: 2.9 becomes 2, not 3.
    EXPECT_EQ(a->count, 2);
    go->SendMessage("Text", std::string("EndSlash"));
    EXPECT_EQ(a->text, "EndSlash");
    // The value is still 3 from above, so reading zero proves that the operation ran.
    go->SendMessage("Value");
    EXPECT_FLOAT_EQ(a->value, 0.0f) << "a missing argument is the type's zero";
}

TEST_F(MessagesTest, AnUnknownNameIsLoggedOnceAndDoesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(go->SendMessage("NoSuchOperation"));
    EXPECT_FALSE(go->SendMessage("NoSuchOperation"));
    // Both sends report failure through their result, but the repeated name adds no second log
    // entry.
    EXPECT_EQ(log.Count("NoSuchOperation"), 1);
}

TEST_F(MessagesTest, InactiveOrDestroyedTargetsGetNothing) {
    go->SetActive(false);
    EXPECT_FALSE(go->SendMessage("Plain"));
    go->SetActive(true);
    engine::Ref<engine::GameObject> ref(go);
    world().Destroy(go);
    EXPECT_FALSE(go->SendMessage("Plain")) << "already on its way out";
    // Covers both refused sends. It has to be read before the flush, which ends the life of the
    // component.
    EXPECT_EQ(a->plain, 0);
    world().FlushDestroys();
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
