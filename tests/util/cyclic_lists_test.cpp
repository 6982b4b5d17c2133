// Hand-out lists, list and dictionary helpers, and the seeded random source.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/log.h"
#include "util/cyclic_lists.h"
#include "util/elist.h"
#include "util/random.h"

namespace {

using namespace Game::Extensions;

/// Collects the error lines logged during its life.
struct ErrorLog {
    std::vector<std::string> lines;
    // The sink's callback holds `this`, so an ErrorLog must stay where it was built. `lines` is
    // declared first and therefore outlives the sink that writes to it.
    engine::ScopedLogSink sink{[this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) lines.emplace_back(text);
    }};
};

/// Answers a fixed list of draws, so a test can choose every random index.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    // Returns the next scripted draw whatever `count` is, and fails the test if the draw does not
    // fit. Once the script is used up it fails too and answers 0, so the vector is not read past
    // its end. Draws left over at the end are not reported.
    int Index(int count) override {
        EXPECT_LT(next_, draws_.size()) << "more draws than scripted";
        const int draw = next_ < draws_.size() ? draws_[next_++] : 0;
        EXPECT_LT(draw, count) << "scripted draw out of range";
        return draw;
    }

private:
    std::vector<int> draws_;
    // Position of the next draw; it equals the number of draws handed out so far.
    size_t next_ = 0;
};

// Joins the next `count` elements into a string. Each Get moves the list on, so consecutive calls
// continue the same cycle instead of starting over.
template <typename List>
std::string Take(List& list, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += list.Get();
    return out;
}

// --- CyclicList -----------------------------------------------------------------------------

TEST(CyclicListTest, HandsOutInReverseOrderCycleAfterCycle) {
    CyclicList<char> list(std::vector<char>{'a', 'b', 'c'});
    // Nothing is left before the first Get: a cycle is filled when an element is asked for, not on
    // construction.
    EXPECT_EQ(list.CountLeft(), 0);
    EXPECT_EQ(Take(list, 6), "cbacba");
    EXPECT_EQ(list.Count(), 3);
}

TEST(CyclicListTest, ElementAddedDuringACycleComesNext) {
    CyclicList<char> list(std::vector<char>{'a', 'b', 'c'});
    EXPECT_EQ(list.Get(), 'c');
    // The new element joins both the full list and the running cycle. After 'c' is gone the cycle
    // holds a, b; with 'd' at the end it gives d, b, a, and the next full cycle gives d, c, b, a.
    list.Add('d');
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.CountLeft(), 3);
    EXPECT_EQ(Take(list, 3), "dba");
    EXPECT_EQ(Take(list, 4), "dcba");
}

TEST(CyclicListTest, ArrayConstructorKeepsTheOrder) {
    const std::array<char, 3> elements{'x', 'y', 'z'};
    CyclicList<char> list{std::span<const char>(elements)};
    EXPECT_EQ(Take(list, 3), "zyx");
}

TEST(HandOutListTest, FewerThanTwoElementsAreRefused) {
    for (const std::vector<int>& elements : {std::vector<int>{}, std::vector<int>{7}}) {
        SCOPED_TRACE(elements.size());
        // The constructor must throw, and the message is checked as well, so EXPECT_THROW would
        // not be enough. FAIL covers the case in which the constructor returns normally.
        try {
            CyclicList<int> list(elements);
            FAIL() << "constructed";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Received list contains one or none elements.");
        }
        EXPECT_THROW(RandomList<int>{std::span<const int>(elements)}, std::invalid_argument);
    }
}

TEST(HandOutListTest, RemoveFromAllKeepsAtLeastTwoElements) {
    ErrorLog log;
    CyclicList<char> two(std::vector<char>{'a', 'b'});
    // Removing one of two elements would leave a single one, which the constructor also refuses.
    // The list stays as it was and one error is logged.
    EXPECT_FALSE(two.RemoveFromAll('a'));
    EXPECT_EQ(two.Count(), 2);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Can't remove an element because list will contain one item or no items at all.");

    CyclicList<char> three(std::vector<char>{'a', 'b', 'c'});
    EXPECT_TRUE(three.RemoveFromAll('b'));
    EXPECT_EQ(three.Count(), 2);
    EXPECT_FALSE(three.RemoveFromAll('q'));  // absent: false, and nothing to log
    EXPECT_EQ(log.lines.size(), 1u);
    // Only a and c are left, handed out from the back, so two cycles read c, a, c, a.
    EXPECT_EQ(Take(three, 4), "caca");
}

TEST(HandOutListTest, RemoveFromAllLeavesTheCurrentCycleButRemoveDoesNot) {
    CyclicList<char> list(std::vector<char>{'a', 'b', 'c', 'd'});
    EXPECT_EQ(list.Get(), 'd');  // the cycle now holds a, b, c
    EXPECT_TRUE(list.RemoveFromAll('b'));
    EXPECT_EQ(list.CountLeft(), 3);
    EXPECT_EQ(Take(list, 3), "cba");  // b still comes once in this cycle
    EXPECT_EQ(Take(list, 3), "dca");  // but not in the next

    EXPECT_EQ(list.Get(), 'd');
    // Remove acts on the full list and the running cycle. After 'd' the cycle held a, c; without
    // 'c' one element is left. That gives 'a', and then the shortened list a, d continues with d,
    // a, d.
    EXPECT_TRUE(list.Remove('c'));
    EXPECT_EQ(list.CountLeft(), 1);
    EXPECT_EQ(Take(list, 4), "adad");

    // An element that is not in the running cycle gives false.
    EXPECT_FALSE(list.RemoveLeft('z'));
}

TEST(HandOutListTest, RefusedRemoveStillTakesTheElementOutOfTheCycle) {
    ErrorLog log;
    CyclicList<char> list(std::vector<char>{'a', 'b'});
    EXPECT_EQ(list.Get(), 'b');
    // Remove has two effects and the return value reports on the full list. The cycle loses 'a'
    // and becomes empty, while the full list refuses to shrink to one element and logs it. The
    // next Get therefore starts a new cycle with both elements.
    EXPECT_FALSE(list.Remove('a'));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.CountLeft(), 0);
    EXPECT_EQ(Take(list, 2), "ba");
    EXPECT_EQ(log.lines.size(), 1u);
}

// --- RandomList -----------------------------------------------------------------------------

TEST(RandomListTest, TwoElementsAlternateAcrossCycles) {
    // With two elements, a cycle may not begin with the one that ended the last cycle, which
    // leaves a single possible order. The whole sequence must alternate whatever the seed.
    SeededRandom random(7);
    RandomList<char> list(std::vector<char>{'a', 'b'}, random);
    char previous = list.Get();
    for (int i = 0; i < 200; ++i) {
        const char next = list.Get();
        ASSERT_NE(next, previous) << "get " << i;
        previous = next;
    }
}

TEST(RandomListTest, EachCycleIsAPermutationNotStartingWithThePreviousLast) {
    SeededRandom random(42);
    RandomList<char> list(std::vector<char>{'a', 'b', 'c'}, random);
    // Zero matches none of the elements, so the first cycle is free to start with any of them.
    char last = 0;
    std::set<std::string> orders;
    for (int cycle = 0; cycle < 200; ++cycle) {
        std::string got = Take(list, 3);
        // Comparing multisets ignores the order but demands each element exactly once per cycle.
        EXPECT_EQ(std::multiset<char>(got.begin(), got.end()), (std::multiset<char>{'a', 'b', 'c'})) << got;
        EXPECT_NE(got[0], last) << "cycle " << cycle;
        last = got[2];
        orders.insert(got);
    }
    // Four orders are possible after the first cycle (two start with each non-repeated element).
    EXPECT_GE(orders.size(), 4u);
}

TEST(RandomListTest, DrawnRepeatOfTheLastElementTakesTheNextOneWrapping) {
    // Shuffles drawing 0, 0, 0 keep the order a, b, c.
    ScriptedRandom random({0,
                           0,
                           0,
                           /*pick*/ 2,
                           /*pick*/ 0,
                           /*pick*/ 0,  // cycle 1: c, a, b
                           0,
                           0,
                           0,
                           /*pick b = last*/ 1,  // cycle 2 starts with c
                           /*left a, b; pick b*/ 1,
                           /*left a*/ 0,
                           0,
                           0,
                           0,
                           /*pick a = last*/ 0,  // cycle 3 starts with b
                           /*left a, c; pick c*/ 1,
                           /*left a*/ 0,
                           1,
                           1,
                           0,
                           /*shuffled to b, c, a; pick a = last*/ 2});
    // A full cycle uses six draws: three for the shuffle and one for each Get. Three cycles and
    // the first Get of a fourth make 18 + 4 = 22 draws. If the list drew in another order or
    // number, the script above would no longer line up.
    RandomList<char> list(std::vector<char>{'a', 'b', 'c'}, random);
    EXPECT_EQ(Take(list, 3), "cab");
    // The last element was b. The draw 1 picks b again, so the following element c is taken; from
    // a, b the draw 1 gives b, and a remains.
    EXPECT_EQ(Take(list, 3), "cba");
    EXPECT_EQ(Take(list, 3), "bca");
    EXPECT_EQ(list.Get(), 'b');  // the repeat was at the end, so the first element came
}

TEST(RandomListTest, SameSeedGivesTheSameSequence) {
    // Each list needs a source of its own. With a shared one, the draws of one list would move the
    // other along.
    SeededRandom first(99);
    SeededRandom second(99);
    RandomList<int> a(std::vector<int>{1, 2, 3, 4, 5}, first);
    RandomList<int> b(std::vector<int>{1, 2, 3, 4, 5}, second);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.Get(), b.Get()) << "get " << i;
}

// --- SeededRandom ---------------------------------------------------------------------------

TEST(SeededRandomTest, DrawsAreFixedBySeedOnEveryPlatform) {
    // mt19937 seeded with 1 starts 1791095845, 4282876139, 3093770124, 4005303368, 491263.
    SeededRandom random(1);
    std::vector<int> draws;
    // Each result is the raw generator value modulo 10: 1791095845 gives 5, 4282876139 gives 9.
    // The standard fixes the output of mt19937 but not that of its distributions, so going through
    // a distribution could break these numbers on another library.
    for (int i = 0; i < 5; ++i) draws.push_back(random.Index(10));
    EXPECT_EQ(draws, (std::vector<int>{5, 9, 4, 8, 3}));

    // Seeding again restarts the sequence from its first draw.
    random.Seed(1);
    EXPECT_EQ(random.Index(10), 5);
}

TEST(SeededRandomTest, DrawsCoverTheRangeEvenly) {
    SeededRandom random(3);
    std::array<int, 6> counts{};
    for (int i = 0; i < 6000; ++i) {
        const int draw = random.Index(6);
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 6);
        ++counts[static_cast<size_t>(draw)];
    }
    // Six faces over 6000 draws give 1000 each on average. The standard deviation is about 29, so
    // 150 is a wide margin, and the fixed seed makes the outcome the same on every run.
    for (int count : counts) EXPECT_NEAR(count, 1000, 150);
    EXPECT_EQ(random.Index(1), 0);
    // A count of zero also answers 0, which is not a valid index into an empty list. Callers must
    // check for emptiness themselves.
    EXPECT_EQ(random.Index(0), 0);
}

// --- EList ----------------------------------------------------------------------------------

TEST(EListTest, ToListOfIndexesCountsDown) {
    struct Case {
        int count;
        std::vector<int> expected;
    };
    // Zero and negative counts both give an empty list.
    for (const Case& c : {Case{3, {2, 1, 0}}, Case{1, {0}}, Case{0, {}}, Case{-4, {}}}) {
        EXPECT_EQ(EList::ToListOfIndexes(c.count), c.expected) << c.count;
    }
}

TEST(EListTest, ToListCopiesTheArrayInOrder) {
    const std::array<std::string, 3> names{"x", "y", "z"};
    EXPECT_EQ(EList::ToList(std::span<const std::string>(names)), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(EListTest, EraseRandomGotTakesTheDrawnElement) {
    std::vector<int> list{10, 20, 30};
    // Draw 1 selects the second element; the others close the gap and keep their order.
    ScriptedRandom random({1});
    EXPECT_EQ(EList::EraseRandomGot(list, random), 20);
    EXPECT_EQ(list, (std::vector<int>{10, 30}));

    std::vector<int> empty;
    try {
        // An empty list must throw before any element is touched. This call also uses the overload
        // without an explicit random source.
        EList::EraseRandomGot(empty);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "List is empty.");
    }
}

TEST(EListTest, ShuffleRefillsByRepeatedRandomErase) {
    std::vector<char> list{'a', 'b', 'c', 'd'};
    // One draw is spent per element, even for the last one, where 0 is the only possible index.
    ScriptedRandom random({3, 0, 1, 0});  // takes d, then a, then c, then b
    EList::Shuffle(list, random);
    EXPECT_EQ(list, (std::vector<char>{'d', 'a', 'c', 'b'}));

    std::vector<int> numbers = EList::ToListOfIndexes(20);
    std::vector<int> again = numbers;
    SeededRandom first(5);
    SeededRandom second(5);
    EList::Shuffle(numbers, first);
    EList::Shuffle(again, second);
    EXPECT_EQ(numbers, again);
    EXPECT_EQ(std::multiset<int>(numbers.begin(), numbers.end()).size(), 20u);
    // Equal results for equal seeds would also hold for a shuffle that does nothing, so this
    // checks that the order changed.
    EXPECT_NE(numbers, EList::ToListOfIndexes(20));
}

TEST(EListTest, CyclicIndexByDeltaWrapsBothWays) {
    struct Case {
        int size, origin, delta, expected;
    };
    // The result is the origin plus the delta, wrapped into the list. For 1 and -12 the sum is
    // -11, which wraps to 4; plain % in C++ would give -1. For 3 and 1000001 the sum 1000004
    // leaves 4.
    for (const Case& c : {Case{5, 0, -1, 4}, Case{5, 4, 3, 2}, Case{5, 2, 0, 2}, Case{5, 0, 5, 0},
                          Case{5, 1, -12, 4}, Case{5, 3, 1000001, 4}, Case{1, 0, 9, 0},
                          // origins outside the list wrap too
                          Case{5, 7, 0, 2}, Case{5, -7, 0, 3}, Case{5, -1, -1, 3}}) {
        // The index depends on the length alone, so a vector of zeros is enough.
        EXPECT_EQ(
            EList::GetCyclicIndexByDelta(std::vector<int>(static_cast<size_t>(c.size)), c.origin, c.delta),
            c.expected)
            << c.size << " " << c.origin << " " << c.delta;
    }
    ErrorLog log;
    // An empty list has no valid index: the result is -1, with one error logged, and callers must
    // test for it.
    EXPECT_EQ(EList::GetCyclicIndexByDelta(std::vector<int>{}, 0, 1), -1);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(EListTest, GetLastAndRemoveGivesTheEmptyValueForAnEmptyList) {
    std::vector<int> numbers;
    // An empty list gives the value-initialised element, 0 or a null pointer, so the caller cannot
    // tell it from a stored 0.
    EXPECT_EQ(EList::GetLastAndRemove(numbers), 0);
    std::vector<const char*> pointers;
    EXPECT_EQ(EList::GetLastAndRemove(pointers), nullptr);

    std::vector<std::string> words{"one", "two"};
    EXPECT_EQ(EList::GetLastAndRemove(words), "two");
    EXPECT_EQ(words, std::vector<std::string>{"one"});
}

// --- EDictionary ----------------------------------------------------------------------------

TEST(EDictionaryTest, GetValueOrDefaultDoesNotChangeTheDictionary) {
    // The dictionary is const, so a lookup by operator[], which inserts missing keys, would not
    // even compile.
    const std::map<std::string, int> dict{{"a", 1}};
    EXPECT_EQ(EDictionary::GetValueOrDefault(dict, "a", 9), 1);
    EXPECT_EQ(EDictionary::GetValueOrDefault(dict, "b", 9), 9);
    EXPECT_EQ(dict.size(), 1u);
}

TEST(EDictionaryTest, GetValueOrCreateAddsADefaultValueOnce) {
    std::unordered_map<int, std::vector<int>> dict;
    // The result refers to the stored value: the first call creates an empty vector and the push
    // reaches it inside the dictionary. The second call finds that entry and appends to it.
    EDictionary::GetValueOrCreate(dict, 3).push_back(1);
    EDictionary::GetValueOrCreate(dict, 3).push_back(2);
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_EQ(dict[3], (std::vector<int>{1, 2}));
}

}  // namespace
