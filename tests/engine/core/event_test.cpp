#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

struct Listener {
  std::string name;
  engine::Event<int>* event = nullptr;
  void Handle(int value) { g_calls.push_back(name + std::to_string(value)); }
  // Adds `other` while the event is being raised.
  Listener* toAdd = nullptr;
  Listener* toRemove = nullptr;
  void HandleAndChangeList(int value) {
    Handle(value);
    if (toAdd) event->Add(toAdd, &Listener::Handle);
    if (toRemove) event->Remove(toRemove, &Listener::Handle);
  }
};

void FreeHandler(int value) {
  g_calls.push_back("free" + std::to_string(value));
}

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  engine::Event<int> event;
};

TEST_F(EventTest, RaisesInOrderWithTheSameArguments) {
  Listener a{"a"}, b{"b"};
  event.Add(&a, &Listener::Handle);
  event.Add(FreeHandler);
  event.Add(&b, &Listener::Handle);
  event.Raise(7);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a7", "free7", "b7"}));
}

TEST_F(EventTest, DoubleAddCallsTwiceAndRemoveTakesTheMostRecentEntry) {
  Listener a{"a"}, b{"b"};
  event.Add(&a, &Listener::Handle);
  event.Add(&b, &Listener::Handle);
  event.Add(&a, &Listener::Handle);
  event.Raise(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "b1", "a1"}));

  g_calls.clear();
  event.Remove(&a, &Listener::Handle);  // the third entry goes, so b stays between the two a's
  event.Add(&a, &Listener::Handle);
  event.Raise(2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a2", "b2", "a2"}));

  // The method given at compile time is the same handler as the one given at run time.
  g_calls.clear();
  event.Add<&Listener::Handle>(&b);
  event.Raise(3);
  event.Remove(&b, &Listener::Handle);
  event.Remove<&Listener::Handle>(&a);
  event.Raise(4);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a3", "b3", "a3", "b3", "a4", "b4"}));

  g_calls.clear();
  Listener stranger{"s"};
  event.Remove(&stranger, &Listener::Handle);        // not in the list: nothing changes
  event.Remove(&a, &Listener::HandleAndChangeList);  // same object, other method: no match
  EXPECT_EQ(event.Count(), 2u);
}

TEST_F(EventTest, RaiseWorksOnASnapshotWhileHandlersAddAndRemove) {
  Listener changer{"c"}, added{"n"}, removed{"r"};
  changer.event = &event;
  changer.toAdd = &added;
  changer.toRemove = &removed;
  event.Add(&changer, &Listener::HandleAndChangeList);
  event.Add(&removed, &Listener::Handle);

  event.Raise(1);
  // The removed handler still runs in this raise; the added one does not.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c1", "r1"}));

  g_calls.clear();
  changer.toAdd = nullptr;
  event.Raise(2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c2", "n2"}));
}

// A handler that empties the list and raises again: the inner raise sees the empty list, and the
// outer one still finishes its own snapshot (whose memory must outlive both raises).
TEST_F(EventTest, NestedRaisesKeepTheirOwnSnapshots) {
  struct Emptier {
    engine::Event<int>* event = nullptr;
    int depth = 0;
    void Handle(int value) {
      g_calls.push_back("e" + std::to_string(value));
      if (depth++ > 0) return;
      event->RemoveHandlersOf(this);
      event->Clear();
      event->Raise(value + 1);
    }
  };
  Emptier emptier{&event};
  Listener a{"a"}, b{"b"};
  event.Add(&a, &Listener::Handle);
  event.Add(&emptier, &Emptier::Handle);
  event.Add(&b, &Listener::Handle);
  event.Raise(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "e1", "b1"}));
  EXPECT_FALSE(event.HasSubscribers());

  // Refilled during a raise of the refilled list, then raised again from the top.
  g_calls.clear();
  event.Add(&a, &Listener::HandleAndChangeList);
  a.event = &event;
  a.toAdd = &b;
  event.Raise(2);
  event.Raise(3);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a2", "a3", "b3"}));
  EXPECT_EQ(event.Count(), 3u);
}

TEST_F(EventTest, EmptyEventHasNoSubscribersAndRaisesNothing) {
  EXPECT_FALSE(event.HasSubscribers());
  event.Raise(3);
  Listener a{"a"};
  event.Add(&a, &Listener::Handle);
  EXPECT_TRUE(event.HasSubscribers());
  event.Remove(&a, &Listener::Handle);
  EXPECT_FALSE(event.HasSubscribers());
  event.Raise(3);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
