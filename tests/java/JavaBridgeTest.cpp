// The bridge's cases, run against every backend from one table: the desktop stand-ins and JNI on
// a real Java VM. Each backend gets the same class "com.test.Counter" (a C++ stand-in, or the Java
// class in the fixtures' jar), so a difference between the two backends fails here.

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "java/Java.h"
#include "java/desktop/DesktopPlatform.h"
#include "java/desktop/StandIn.h"
#include "support/JniTestVm.h"

using namespace Engine::Java;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// The stand-in form of com.test.Counter (fixtures/com/test/Counter.java is the Java form).
class CounterPlugin : public Desktop::StandInObject {
public:
    // Builds the method table for one object. The types given to Method form the descriptor that a
    // call must match, so they have to agree with the Java class: label, for example, takes a
    // string and a long and returns a string. The lambdas capture `this` and therefore see the
    // current fields at each call, not their values at construction.
    CounterPlugin(int32_t start, JavaObject creator)
        : StandInObject("com.test.Counter"), value(start), owner(std::move(creator)) {
        // Result and argument types come from the member function here, giving (I)I; the lambdas
        // below spell them out, result first.
        Method(std::string_view("add"), this, &CounterPlugin::Add);
        Method<std::string, std::string, int64_t>(
            "label", [](const std::string& s, int64_t n) { return s + std::to_string(n); });
        Method<float, float>("half", [](float f) { return f / 2; });
        Method<bool>("hasOwner", [this] { return !this->owner.IsNull(); });
        // Nothing sets `self`, so this returns a null object, which tests how a null result
        // crosses the bridge.
        Method<JavaObject>("self", [this] { return self; });
    }
    // Returns the new total, so a counter started at 10 answers 15 to add(5).
    int32_t Add(int32_t n) { return value += n; }

    int32_t value;
    JavaObject owner;
    JavaObject self;
};

enum class Kind { Desktop, Jni };

class JavaBridge : public ::testing::TestWithParam<Kind> {
protected:
    // Installs the backend under test for the whole process. This has to happen before a test
    // creates its first JavaClass.
    void SetUp() override {
        if (GetParam() == Kind::Jni) {
            SKIP_WITHOUT_JAVA_VM();
            auto backend = JavaTest::MakeJniBackend();
            ASSERT_NE(backend, nullptr);
            SetBackend(std::move(backend));
            return;
        }
        // The JNI branch has returned by now. Only the desktop backend needs its class built by
        // hand, with the same members and types as the Java one.
        SetBackend(Desktop::CreateDesktopBackend());
        auto cls = std::make_shared<Desktop::StandInClass>("com.test.Counter");
        cls->StaticField<int32_t>("LIMIT", [] { return 42; });
        cls->StaticMethod<std::string, std::string>("echo", [](std::string s) { return s; });
        // The template arguments make the constructor's signature: an int and an object. New must
        // be called with exactly these types.
        cls->Constructor<int32_t, JavaObject>([](int32_t start, JavaObject owner) {
            auto made = std::make_shared<CounterPlugin>(start, owner);
            return made;
        });
        Desktop::ClassRegistry::Instance().Register(cls);
    }
    void TearDown() override {
        // Runs for JNI and for skipped tests too, where this fixture has registered nothing under
        // the name.
        Desktop::ClassRegistry::Instance().Unregister("com.test.Counter");
        // Drops the backend, so the next test can't go on using this one by accident.
        SetBackend(nullptr);
    }
};

// Becomes the last part of the test's name, so it must be unique for each backend and use only
// letters, digits or underscores.
std::string BackendName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::Jni ? "Jni" : "Desktop";
}

}  // namespace

// Each TEST_P below runs once per value, so its expectations must hold for both backends.
INSTANTIATE_TEST_SUITE_P(Backends, JavaBridge, ::testing::Values(Kind::Desktop, Kind::Jni),
                         BackendName);

TEST_P(JavaBridge, StaticsConstructorsAndTypedInstanceCalls) {
    JavaClass cls("com.test.Counter");
    ASSERT_TRUE(cls.IsValid());
    EXPECT_EQ(cls.GetStatic<int32_t>("LIMIT"), 42);
    EXPECT_EQ(cls.CallStatic<std::string>("echo", "hi"), "hi");
    // Text beyond ASCII crosses both ways unchanged (Java holds UTF-16 inside).
    EXPECT_EQ(cls.CallStatic<std::string>("echo", "w\xC3\xA4sche \xF0\x9F\x9A\xBF"),
              "w\xC3\xA4sche \xF0\x9F\x9A\xBF");

    // The null owner is still typed as an object, so the two-argument constructor is found.
    JavaObject obj = cls.New(int32_t{10}, JavaObject());
    ASSERT_FALSE(obj.IsNull());
    EXPECT_EQ(obj.ClassName(), "com.test.Counter");
    EXPECT_EQ(obj.Call<int32_t>("add", int32_t{5}), 15);
    EXPECT_EQ(obj.Call<std::string>("label", std::string("n="), int64_t{7}), "n=7");
    EXPECT_FLOAT_EQ(obj.Call<float>("half", 3.0f), 1.5f);
    EXPECT_FALSE(obj.Call<bool>("hasOwner"));
    EXPECT_TRUE(obj.Call<JavaObject>("self").IsNull());

    // An object can itself be an argument; the new counter keeps it as its owner.
    JavaObject owned = cls.New(int32_t{0}, obj);
    EXPECT_TRUE(owned.Call<bool>("hasOwner"));
    // Copies share the object.
    JavaObject copy = obj;
    // The first add left 15 in the shared object, so one more through the copy gives 16. A copied
    // counter would not show that both names lead to the same state.
    EXPECT_EQ(copy.Call<int32_t>("add", int32_t{1}), 16);
}

TEST_P(JavaBridge, MissingMembersLogTheirNameAndYieldDefaults) {
    LogCapture log;
    JavaClass missing("com.test.Nope");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.CallStatic<int32_t>("x"), 0);
    EXPECT_TRUE(missing.New().IsNull());
    // The missing class was used three times, by the lookup, a static call and New, yet it is
    // reported once.
    EXPECT_EQ(log.Count(LogLevel::Error, "Java class not found: com.test.Nope"), 1);

    JavaClass cls("com.test.Counter");
    JavaObject obj = cls.New(int32_t{1}, JavaObject());
    struct Case {
        // Held back as a function so that it runs inside the loop, after the log has been cleared,
        // and not while the table is being built.
        std::function<void()> call;
        std::string error;
    };
    const Case cases[] = {
        {[&] { EXPECT_EQ(obj.Call<int32_t>("nothing"), 0); },
         "Java method not found: com.test.Counter.nothing()I"},
        // The right name with the wrong argument or result type is a different method in Java.
        {[&] { EXPECT_EQ(obj.Call<int32_t>("add", int64_t{1}), 0); },
         "Java method not found: com.test.Counter.add(J)I"},
        {[&] { EXPECT_EQ(obj.Call<std::string>("add", int32_t{1}), ""); },
         "Java method not found: com.test.Counter.add(I)Ljava/lang/String;"},
        {[&] { EXPECT_EQ(cls.GetStatic<std::string>("LIMIT"), ""); },
         "Java static field not found: com.test.Counter.LIMIT Ljava/lang/String;"},
        {[&] { EXPECT_EQ(cls.CallStatic<std::string>("echo", int32_t{1}), ""); },
         "Java static method not found: com.test.Counter.echo(I)Ljava/lang/String;"},
        {[&] { EXPECT_TRUE(cls.New(std::string("x")).IsNull()); },
         "Java constructor not found: com.test.Counter.<init>(Ljava/lang/String;)V"},
        {[&] { EXPECT_FALSE(JavaObject().Call<bool>("hasOwner")); },
         "Java call on a null object: null.hasOwner()Z"},
    };
    for (const Case& c : cases) {
        // Without this, errors from earlier cases would stay in the capture, and the count could
        // no longer be tied to a single call.
        log.Clear();
        c.call();
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << c.error;
    }
    // The object is untouched by the failed calls.
    EXPECT_EQ(obj.Call<int32_t>("add", int32_t{0}), 1);
}
