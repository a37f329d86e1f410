// The debug console's model: enabling, actions by target, variables by name.
#include "platform/render/debug_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the console's lists of actions and variables without drawing anything. Actions are run by
// their index in registration order and removed by the address of their target, which serves
// purely as a key here. Variables are looked up by name and handed out as references that callers
// may keep.
TEST(DebugConsole, ActionsKeepTheirOrderAndLeaveWithTheirTarget) {
    cv::DebugConsole console;
    std::vector<std::string> ran;
    int a = 0, b = 0;
    console.register_action("Add Cash", &a, [&] { ran.push_back("cash"); });
    console.register_action("Skip Level", &b, [&] { ran.push_back("skip"); });
    console.register_action("Clear Pref", &a, [&] { ran.push_back("clear"); });
    ASSERT_EQ(console.actions().size(), 3u);
    EXPECT_TRUE(console.run_action(2));
    EXPECT_TRUE(console.run_action(0));
    // Three actions have indices 0 to 2; an index past the end runs nothing and returns false.
    EXPECT_FALSE(console.run_action(3));
    EXPECT_EQ(ran, (std::vector<std::string>{"clear", "cash"}));

    // Both actions registered with &a go at once, and the one left moves down to index 0.
    console.unregister_actions(&a);
    ASSERT_EQ(console.actions().size(), 1u);
    EXPECT_EQ(console.actions()[0].name, "Skip Level");
    console.unregister_actions(&a);  // harmless again
    EXPECT_EQ(console.actions().size(), 1u);
}

TEST(DebugConsole, AnActionMayChangeTheListWhileItRuns) {
    cv::DebugConsole console;
    int target = 0;
    int runs = 0;
    console.register_action("Once", &target, [&] {
        ++runs;
        // This removes the action whose callable is still running, so run_action has to keep that
        // callable alive until it returns, for example by running a copy.
        console.unregister_actions(&target);
    });
    EXPECT_TRUE(console.run_action(0));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(console.actions().empty());
}

TEST(DebugConsole, AVariableIsMadeOnceAndFoundByName) {
    cv::DebugConsole console;
    // The reference is kept across the insertions below, so the storage must not move its elements
    // as it grows, as a plain vector of variables would.
    cv::DebugConsole::Variable& money = console.variable("Money amount", 10000);
    EXPECT_EQ(money.value, 10000);
    money.value = 25;
    // Many more variables: the first reference stays valid.
    for (int i = 0; i < 100; ++i) console.variable("v" + std::to_string(i), i);
    EXPECT_EQ(&console.variable("Money amount", 1), &money);
    EXPECT_EQ(money.value, 25) << "a later default is ignored";
    EXPECT_EQ(money.default_value, 10000);
    ASSERT_NE(console.find_variable("v42"), nullptr);
    EXPECT_EQ(console.find_variable("v42")->value, 42);
    EXPECT_EQ(console.find_variable("nope"), nullptr);
}

TEST(DebugConsole, ResetDisablesAndEmpties) {
    cv::DebugConsole console;
    console.set_enabled(true);
    // A null target is accepted, for an action that belongs to no object.
    console.register_action("A", nullptr, [] {});
    console.variable("x", 1);
    console.reset();
    EXPECT_FALSE(console.enabled());
    EXPECT_TRUE(console.actions().empty());
    EXPECT_TRUE(console.variables().empty());
}

}  // namespace
