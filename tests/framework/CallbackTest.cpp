/*
 * Checks callbacks as values and the event that holds them. A callback pairs a function with an
 * optional target, and its equality is what lets an event find a handler again for removal. The
 * first tests cover equality, argument types and names; the last one combines them in an event
 * that is raised, changed during a raise, copied and cleared.
 */
#include "framework/event/Callback.h"
#include "framework/event/CallbackEvent.h"

#include <gtest/gtest.h>

namespace {

// Counts calls and keeps the last value, or the length of the last text. OnPing and OnOther do the
// same thing, so only the method's identity can tell their callbacks apart.
struct Plain {
    int calls = 0;
    int last = 0;
    void OnPing() { ++calls; }
    void OnOther() { ++calls; }
    void OnValue(int v) {
        ++calls;
        last = v;
    }
    void OnText(const std::string& text) { last = static_cast<int>(text.size()); }
};

// Its ToString result is expected as the target name, in place of the type name used for the other
// targets.
struct Named {
    std::string ToString() const { return "Named#7"; }
    void OnPing() {}
};

}  // namespace

namespace game {
struct Spaced {
    void OnPing() {}
};
}  // namespace game

using Extend::Event::Callback;

TEST(Callback, SameMethodOnSameTargetIsEqual) {
    Plain a, b;
    EXPECT_EQ(EXTEND_CALLBACK(&a, &Plain::OnPing), EXTEND_CALLBACK(&a, &Plain::OnPing));
    EXPECT_FALSE(EXTEND_CALLBACK(&a, &Plain::OnPing) == EXTEND_CALLBACK(&b, &Plain::OnPing));
    EXPECT_FALSE(EXTEND_CALLBACK(&a, &Plain::OnPing) == EXTEND_CALLBACK(&a, &Plain::OnOther));
    EXPECT_FALSE(EXTEND_CALLBACK(&a, &Plain::OnPing) == Callback<>());
    EXPECT_EQ(Callback<>(), Callback<>(nullptr));
}

// The two lambdas have the same text but are separate functors, so they must differ. The counter
// is captured by reference, so calling the copy still raises it.
TEST(Callback, FunctorEqualsOnlyItsCopies) {
    int calls = 0;
    auto first = Callback<>::FromFunctor([&] { ++calls; });
    auto second = Callback<>::FromFunctor([&] { ++calls; });
    auto copy = first;
    EXPECT_EQ(first, copy);
    EXPECT_FALSE(first == second);
    copy();
    EXPECT_EQ(calls, 1);
}

TEST(Callback, InvokesWithDecayedArgumentTypes) {
    Plain p;
    auto value = EXTEND_CALLBACK(&p, &Plain::OnValue);
    static_assert(std::is_same_v<decltype(value), Callback<int>>);
    value(42);
    EXPECT_EQ(p.last, 42);
    auto text = EXTEND_CALLBACK(&p, &Plain::OnText);
    // The method takes a const reference, but the callback's type drops both the const and the
    // reference.
    static_assert(std::is_same_v<decltype(text), Callback<std::string>>);
    text(std::string("abc"));
    EXPECT_EQ(p.last, 3);
    Callback<>().Invoke();  // a null callback does nothing
}

TEST(Callback, CarriesMethodAndTargetNames) {
    Plain p;
    Named n;
    game::Spaced s;
    struct Case {
        std::string method, target, expectMethod, expectTarget;
    };
    // The last row puts the method inside a cast, and the bare name must still come out. Its
    // target is left empty on both sides, so that row checks the method name alone.
    const Case cases[] = {
        {EXTEND_CALLBACK(&p, &Plain::OnPing).MethodName(),
         EXTEND_CALLBACK(&p, &Plain::OnPing).TargetName(), "OnPing",
         "(anonymous namespace)::Plain"},
        {EXTEND_CALLBACK(&n, &Named::OnPing).MethodName(),
         EXTEND_CALLBACK(&n, &Named::OnPing).TargetName(), "OnPing", "Named#7"},
        {EXTEND_CALLBACK(&s, &game::Spaced::OnPing).MethodName(),
         EXTEND_CALLBACK(&s, &game::Spaced::OnPing).TargetName(), "OnPing", "game::Spaced"},
        {EXTEND_CALLBACK(&p, static_cast<void (Plain::*)(int)>(&Plain::OnValue)).MethodName(), "",
         "OnValue", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.method, c.expectMethod);
        EXPECT_EQ(c.target, c.expectTarget);
    }
}

namespace {
int g_freeCalls = 0;
void OnFree(int v) {
    // Adds the argument rather than one, so a total of 3 shows both that the call happened and
    // that the value arrived.
    g_freeCalls += v;
}
void OnOtherFree(int) {}
}  // namespace

TEST(Callback, FreeFunctionsCompareByFunction) {
    auto cb = EXTEND_FUNCTION(&OnFree);
    static_assert(std::is_same_v<decltype(cb), Callback<int>>);
    // A function's name with or without the ampersand gives the same pointer, so both spellings
    // must compare equal.
    EXPECT_EQ(cb, EXTEND_FUNCTION(OnFree));
    EXPECT_FALSE(cb == EXTEND_FUNCTION(&OnOtherFree));
    EXPECT_EQ(cb.MethodName(), "OnFree");
    EXPECT_EQ(cb.TargetName(), "");
    g_freeCalls = 0;  // the test may run more than once in a process
    cb(3);
    EXPECT_EQ(g_freeCalls, 3);
}

TEST(CallbackEvent, RaisesASnapshotRemovesTheLatestEqualAndCopiesEmpty) {
    using Extend::Event::CallbackEvent;
    struct SelfRemoving {
        CallbackEvent<int>* event = nullptr;
        int calls = 0;
        void OnValue(int) {
            ++calls;
            // Builds a new callback instead of keeping the one that was added; removal works
            // because the two are equal.
            event->Remove(EXTEND_CALLBACK(this, &SelfRemoving::OnValue));
        }
    };
    CallbackEvent<int> event;
    Plain plain;
    SelfRemoving once{&event};
    event.Add(EXTEND_CALLBACK(&once, &SelfRemoving::OnValue));
    event.Add(EXTEND_CALLBACK(&plain, &Plain::OnValue));
    event.Add(EXTEND_CALLBACK(&plain, &Plain::OnValue));
    event.Add({});  // an empty callback is not kept
    // Four were added and the empty one dropped. The duplicate counts separately, so each raise
    // calls plain twice.
    ASSERT_EQ(event.Count(), 3u);

    // The handler that removes itself still lets the rest of this raise run.
    event.Raise(4);
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(plain.calls, 2);
    EXPECT_EQ(plain.last, 4);
    event.Raise(5);
    // Still one call, as the handler left during the first raise, while plain goes from two calls
    // to four.
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(plain.calls, 4);

    // A copy (a cloned owner) starts without the original's handlers.
    CallbackEvent<int> copy = event;
    EXPECT_FALSE(copy.HasHandlers());
    copy = event;
    EXPECT_FALSE(copy.HasHandlers());

    event.Remove(EXTEND_CALLBACK(&plain, &Plain::OnValue));
    // Two equal handlers were left, and one removal takes away just one of them.
    EXPECT_EQ(event.Count(), 1u);
    event.Clear();
    EXPECT_FALSE(event.HasHandlers());
}
