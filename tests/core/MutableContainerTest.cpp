/*
 * Checks when a container of indexed values switches between dense and hashed storage, what its
 * bounds and count are after each store, and what it reports when its state is corrupt.
 * MutableContainerInspector exposes the internals, and expectConsistentWith compares them and the
 * public reads with a plain map. Hand-written step tables fix the switching thresholds, and Model
 * restates the same rule for random sequences. The fixtures route the library's error stream into
 * a string, so that valid use must stay silent and corrupt use must give exact lines.
 */
#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/Error.h>
#include <kestrin/MutableContainer.h>

// The record type of the minimum cut's container, stood in by an empty struct of the same name so
// that the reported signatures read as they do there.
struct NotSelectedElement {};

namespace ksn::detail {
// Reaches the container's internal members by name, so renaming the state, the bounds,
// elementInserted, vData or hData there breaks this struct.
template <typename TYPE>
struct MutableContainerInspector {
  using Container = MutableContainer<TYPE>;
  // Restated as int so that tests can compare, print and plant values that are neither of the two
  // states.
  static constexpr int VECT = Container::VECT;
  static constexpr int HASH = Container::HASH;

  static int state(const Container& c) { return static_cast<int>(c.state); }
  // Changes the state alone and leaves the storage as it was. A container whose state is put back
  // afterwards works again, which the corrupt fixture relies on.
  static void setState(Container& c, int s) { c.state = static_cast<typename Container::State>(s); }
  static unsigned int minIndex(const Container& c) { return c.minIndex; }
  static unsigned int maxIndex(const Container& c) { return c.maxIndex; }
  static unsigned int elementInserted(const Container& c) { return c.elementInserted; }
  static bool hasVect(const Container& c) { return c.vData != nullptr; }
  static bool hasHash(const Container& c) { return c.hData != nullptr; }
  // Dereferences the deque, so hasVect has to hold first.
  static std::size_t vectSize(const Container& c) { return c.vData->size(); }
  // The keys of the hash, sorted; each must hold a value other than the default.
  static std::vector<unsigned int> hashKeys(const Container& c, bool& allNonDefault) {
    // The hash must exist, since it is dereferenced below. Its walk has no defined order, hence
    // the sort before the keys are returned.
    std::vector<unsigned int> keys;
    allNonDefault = true;
    for (const auto& entry : *c.hData) {
      keys.push_back(entry.first);
      if (StoredType<TYPE>::equal(entry.second, c.defaultValue)) allNonDefault = false;
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  // How many slots of the deque hold a value other than the default.
  static unsigned int vectNonDefault(const Container& c) {
    unsigned int n = 0;
    for (const auto& v : *c.vData)
      if (!StoredType<TYPE>::equal(v, c.defaultValue)) ++n;
    return n;
  }
};
}  // namespace ksn::detail

namespace {

using Pointer = NotSelectedElement*;
using PointerContainer = ksn::MutableContainer<Pointer>;
using PointerInspector = ksn::detail::MutableContainerInspector<Pointer>;
using DoubleInspector = ksn::detail::MutableContainerInspector<double>;

// Taken from the pointer instance but used for the others too; as int they can be compared across
// instances.
constexpr int VECT = PointerInspector::VECT;
constexpr int HASH = PointerInspector::HASH;
// Both bounds hold this while a new container has no range, so the highest index the tests use is
// 0xFFFFFFFE.
constexpr unsigned int NONE = UINT_MAX;

// Lets a failed comparison print words instead of numbers.
const char* stateName(int state) {
  return state == VECT ? "VECT" : state == HASH ? "HASH" : "corrupt";
}

// Checks the container's private state against a model of its contents: the values, the count,
// and that the storage of the current state holds exactly the model.
template <typename T>
void expectConsistentWith(const ksn::MutableContainer<T>& c, const std::map<unsigned int, T>& model,
                          const T& defaultValue) {
  using Inspect = ksn::detail::MutableContainerInspector<T>;
  // A failed assertion leaves only this helper, so a caller that must stop has to ask
  // HasFatalFailure. The count is read twice, through the public method and from the field behind
  // the inspector.
  ASSERT_EQ(c.numberOfNonDefaultValues(), model.size());
  ASSERT_EQ(Inspect::elementInserted(c), model.size());
  // The walk over the values meets each of them once, in index order while dense.
  std::vector<std::pair<unsigned int, T>> visited;
  c.forEachNonDefault([&](unsigned int i, const T& value) { visited.emplace_back(i, value); });
  const bool ordered =
      std::is_sorted(visited.begin(), visited.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  // Only the dense walk has an order to keep; a hashed one may come in any order and is sorted
  // below before it meets the map.
  if (Inspect::state(c) == Inspect::VECT) {
    ASSERT_TRUE(ordered) << "a dense walk out of index order";
  }
  std::sort(visited.begin(), visited.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::vector<std::pair<unsigned int, T>> expected(model.begin(), model.end());
  ASSERT_EQ(visited, expected);
  for (const auto& entry : model) {
    ASSERT_EQ(c.get(entry.first), entry.second) << "index " << entry.first;
    ASSERT_TRUE(c.hasNonDefaultValue(entry.first));
    // The bounds can be wider than the contents, because a reset does not pull them in, so they
    // are checked as limits and not as exact values.
    ASSERT_LE(Inspect::minIndex(c), entry.first);
    ASSERT_GE(Inspect::maxIndex(c), entry.first);
  }
  if (Inspect::state(c) == Inspect::VECT) {
    ASSERT_TRUE(Inspect::hasVect(c));
    // No range yet: the deque exists but has no slots.
    if (Inspect::maxIndex(c) == NONE) {
      ASSERT_EQ(Inspect::vectSize(c), 0u);
    } else {
      ASSERT_LE(Inspect::minIndex(c), Inspect::maxIndex(c));
      // The deque has a slot for each index between the bounds, defaults included: bounds 2 and 5
      // need 4 slots even if only two of them hold a value.
      ASSERT_EQ(Inspect::vectSize(c), std::size_t(Inspect::maxIndex(c) - Inspect::minIndex(c)) + 1);
      ASSERT_EQ(Inspect::vectNonDefault(c), model.size());
    }
  } else {
    ASSERT_EQ(Inspect::state(c), Inspect::HASH);
    ASSERT_TRUE(Inspect::hasHash(c));
    bool allNonDefault = false;
    std::vector<unsigned int> expectedKeys;
    for (const auto& entry : model) expectedKeys.push_back(entry.first);
    // The hash keeps no entry for a default value, so its keys must be exactly those of the map.
    ASSERT_EQ(Inspect::hashKeys(c, allNonDefault), expectedKeys);
    ASSERT_TRUE(allNonDefault);
  }
  (void)defaultValue;
}

// Every case starts from a new container; every store is followed by a check of the state, the
// bounds and the count it leads to, then of all the values against what was stored.
struct Step {
  // The index and the value are the input of one store; the fields after them are what must hold
  // right after it.
  unsigned int index;
  char value;  // 'a'..'f' name a record; '-' stores null, the default
  int state;
  unsigned int minIndex;
  unsigned int maxIndex;
  unsigned int count;
};

// A named sequence on one container, in which each step builds on the state the earlier ones left.
struct Case {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class MutableContainerSteps : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ksn::setErrorStream(&errors); }
  void TearDown() override {
    // The stream is a member of this fixture, so the library is told to let go of it before the
    // fixture is destroyed.
    ksn::setErrorStream(nullptr);
    EXPECT_EQ(errors.str(), "") << "a valid container never reports";
  }

  // Maps 'a' to 'f' onto the six records; another letter would fall outside the array.
  Pointer record(char name) { return name == '-' ? nullptr : &records[name - 'a']; }

  std::ostringstream errors;
  // Elements of an array have distinct addresses even when the struct is empty, and the addresses
  // are all that the tests compare.
  NotSelectedElement records[6];
};

TEST_P(MutableContainerSteps, FollowsTheDensityRule) {
  PointerContainer c;
  std::map<unsigned int, Pointer> model;
  unsigned int highest = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("after set(" + std::to_string(step.index) + ", " + step.value + ")");
    c.set(step.index, record(step.value));
    // The model lists only non-default values, so storing null removes the key instead of keeping
    // a null entry.
    if (step.value == '-')
      model.erase(step.index);
    else
      model[step.index] = record(step.value);
    // Resets count as well, so the final read also covers indexes that were only ever cleared.
    highest = std::max(highest, step.index);

    EXPECT_STREQ(stateName(PointerInspector::state(c)), stateName(step.state));
    EXPECT_EQ(PointerInspector::minIndex(c), step.minIndex);
    EXPECT_EQ(PointerInspector::maxIndex(c), step.maxIndex);
    EXPECT_EQ(c.numberOfNonDefaultValues(), step.count);
    expectConsistentWith(c, model, Pointer(nullptr));
  }
  // Reads from 0 to two past the highest index used, gaps included. With 0xFFFFFFFE the sum wraps
  // to 0, so only index 0 is read there.
  for (unsigned int i = 0; i <= highest + 2; ++i) {
    auto it = model.find(i);
    EXPECT_EQ(c.get(i), it == model.end() ? nullptr : it->second) << "index " << i;
  }
}

// The store at 10 is the first to span enough for a density check: 10 values are present against a
// limit of 11 x 0.25 = 2.75, so the storage stays dense.
std::vector<Step> elevenDenseStores() {
  std::vector<Step> steps;
  for (unsigned int k = 0; k <= 10; ++k) steps.push_back({k, char('a' + k % 6), VECT, 0, k, k + 1});
  return steps;
}

// Clears 1 to 10 and leaves index 0, so the count runs from 10 down to 1. One value in 11 slots is
// below the limit of 2.75, but a reset makes no check, so the state and the bounds stay.
std::vector<Step> denseRangeEmptiedByResets() {
  std::vector<Step> steps = elevenDenseStores();
  for (unsigned int k = 1; k <= 10; ++k) steps.push_back({k, '-', VECT, 0, 10, 11 - k});
  return steps;
}

// A check weighs the values present before the store against a quarter of the new span. Stores at
// 0 and 10 give 1 < 2.75, so hash; going back needs more than 1.5 x 2.75 = 4.125, reached with 5
// values when 6 is stored. Equality does not switch: at index 11 the limit is 3 with 3 present,
// and in 0 to 15 the way back needs more than 6, so 5 stays hashed and 6 turns dense. A switch
// also rebuilds the bounds, so an emptied range followed by 100 gives 100 to 100.
const Case stepCases[] = {
    {"OneStoreMakesARangeOfOne", {{7, 'a', VECT, 7, 7, 1}}},
    {"TwoStoresSpanTheRangeBetweenThem", {{5, 'a', VECT, 5, 5, 1}, {2, 'b', VECT, 2, 5, 2}}},
    {"RangeGrowsAtTheLowEnd",
     {{20, 'a', VECT, 20, 20, 1}, {15, 'b', VECT, 15, 20, 2}, {12, 'c', VECT, 12, 20, 3}}},
    {"SpanOfNineIsNeverChecked", {{0, 'a', VECT, 0, 0, 1}, {9, 'b', VECT, 0, 9, 2}}},
    {"SparseStoreTurnsHashAndDenseStoreTurnsBackToVect",
     {{0, 'a', VECT, 0, 0, 1},
      {10, 'b', HASH, 0, 10, 2},
      {5, 'c', HASH, 0, 10, 3},
      {3, 'd', HASH, 0, 10, 4},
      {4, 'e', HASH, 0, 10, 5},
      {6, 'f', VECT, 0, 10, 6}}},
    {"ElevenDenseStoresStayVect", elevenDenseStores()},
    {"DensityEqualToTheVectLimitDoesNotSwitch",
     {{0, 'a', VECT, 0, 0, 1},
      {5, 'b', VECT, 0, 5, 2},
      {6, 'c', VECT, 0, 6, 3},
      {11, 'd', VECT, 0, 11, 4}}},
    {"DensityEqualToTheHashLimitDoesNotSwitch",
     {{0, 'a', VECT, 0, 0, 1},
      {15, 'b', HASH, 0, 15, 2},
      {1, 'c', HASH, 0, 15, 3},
      {2, 'd', HASH, 0, 15, 4},
      {3, 'e', HASH, 0, 15, 5},
      {4, 'f', HASH, 0, 15, 6},
      {5, 'a', HASH, 0, 15, 7},
      {6, 'b', VECT, 0, 15, 8}}},
    {"ResetsInVectKeepTheRange",
     {{0, 'a', VECT, 0, 0, 1},
      {9, 'b', VECT, 0, 9, 2},
      {0, '-', VECT, 0, 9, 1},
      {20, '-', VECT, 0, 9, 1},
      {9, '-', VECT, 0, 9, 0}}},
    {"ResetsNeverTurnADenseRangeSparse", denseRangeEmptiedByResets()},
    {"EmptiedVectTurnsHashAroundTheNextFarStore",
     {{0, 'a', VECT, 0, 0, 1},
      {5, 'b', VECT, 0, 5, 2},
      {0, '-', VECT, 0, 5, 1},
      {5, '-', VECT, 0, 5, 0},
      {100, 'c', HASH, 100, 100, 1}}},
    {"ResetsInHashEraseTheValueAndKeepTheBounds",
     {{0, 'a', VECT, 0, 0, 1},
      {40, 'b', HASH, 0, 40, 2},
      {20, 'c', HASH, 0, 40, 3},
      {40, '-', HASH, 0, 40, 2},
      {7, '-', HASH, 0, 40, 2},
      {0, '-', HASH, 0, 40, 1},
      {20, '-', HASH, 0, 40, 0}}},
    {"OverwritesKeepTheCount",
     {{3, 'a', VECT, 3, 3, 1},
      {3, 'b', VECT, 3, 3, 1},
      {50, 'c', HASH, 3, 50, 2},
      {50, 'd', HASH, 3, 50, 2}}},
    {"StoreBelowAHashKeepsItsKeys",
     {{30, 'a', VECT, 30, 30, 1}, {60, 'b', HASH, 30, 60, 2}, {2, 'c', HASH, 2, 60, 3}}},
    {"HighestIndexesWork",
     {{0xFFFFFFFEu, 'a', VECT, 0xFFFFFFFEu, 0xFFFFFFFEu, 1},
      {0xFFFFFFF0u, 'b', HASH, 0xFFFFFFF0u, 0xFFFFFFFEu, 2},
      {0u, 'c', HASH, 0u, 0xFFFFFFFEu, 3}}},
};

// Names each test after its case instead of its position, so a row can be moved without renaming
// the others.
INSTANTIATE_TEST_SUITE_P(MutableContainer, MutableContainerSteps, ::testing::ValuesIn(stepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MutableContainer, NewContainerAnswersNullEverywhereAndReportsNothing) {
  std::ostringstream errors;
  ksn::setErrorStream(&errors);
  {
    // The inner scope destroys the container while the stream is still captured, so a report from
    // the destructor would be seen too.
    PointerContainer c;
    for (unsigned int i : {0u, 1u, 7u, 1000u, 0xFFFFFFFEu}) {
      EXPECT_EQ(c.get(i), nullptr);
      EXPECT_FALSE(c.hasNonDefaultValue(i));
    }
    EXPECT_EQ(c.getDefault(), nullptr);
    EXPECT_EQ(c.numberOfNonDefaultValues(), 0u);
    EXPECT_EQ(PointerInspector::state(c), VECT);
    EXPECT_EQ(PointerInspector::minIndex(c), NONE);
    EXPECT_EQ(PointerInspector::maxIndex(c), NONE);
  }
  ksn::setErrorStream(nullptr);
  EXPECT_EQ(errors.str(), "");
}

TEST(MutableContainer, SetAllMakesEveryIndexAnswerTheNewDefault) {
  ksn::MutableContainer<double> c;
  c.set(3, 1.5);
  // One value is present for a span of 398 indexes, below the limit of 99.5, so this store turns
  // the container to hash and setAll has to bring it back to dense.
  c.set(400, 2.5);
  c.setAll(7.0);
  EXPECT_EQ(c.get(3), 7.0);
  EXPECT_EQ(c.get(400), 7.0);
  EXPECT_EQ(c.get(9), 7.0);
  EXPECT_EQ(c.getDefault(), 7.0);
  EXPECT_EQ(c.numberOfNonDefaultValues(), 0u);
  EXPECT_EQ(DoubleInspector::state(c), VECT);
  // 0.0 is now an ordinary value, and 7.0 the one that erases.
  c.set(5, 0.0);
  EXPECT_EQ(c.get(5), 0.0);
  EXPECT_TRUE(c.hasNonDefaultValue(5));
  c.set(5, 7.0);
  EXPECT_FALSE(c.hasNonDefaultValue(5));
  EXPECT_EQ(c.numberOfNonDefaultValues(), 0u);
}

// Counts its destructions: a container of pointers must never release what they point to.
struct Tracked {
  // Keeps a reference to the counter, which must outlive the object.
  explicit Tracked(int& deaths) : deaths(deaths) {}
  ~Tracked() { ++deaths; }
  int& deaths;
};

TEST(MutableContainer, DestroyingAContainerLeavesThePointedToRecordsAlive) {
  int deaths = 0;
  // Declared after deaths, so it is destroyed first and its destructors still have a counter to
  // raise.
  std::vector<std::unique_ptr<Tracked>> owned;
  for (int k = 0; k < 4; ++k) owned.push_back(std::make_unique<Tracked>(deaths));
  {
    ksn::MutableContainer<Tracked*> dense;
    ksn::MutableContainer<Tracked*> sparse;
    for (unsigned int k = 0; k < 4; ++k) {
      dense.set(k, owned[k].get());
      // At index 1000 one value is present against a limit of 1001 x 0.25 = 250.25, so this
      // container turns to hash while the other stays dense.
      sparse.set(k * 1000, owned[k].get());
    }
    ASSERT_EQ(ksn::detail::MutableContainerInspector<Tracked*>::state(sparse), HASH);
    // Covers two ways of letting pointers go: setAll drops four of them, and the one stored next
    // is still held when the destructor runs.
    dense.setAll(nullptr);
    dense.set(2, owned[2].get());
  }
  // Read after both containers are gone and before owned is, so a death counted here could come
  // only from a container.
  EXPECT_EQ(deaths, 0);
  for (auto& t : owned) EXPECT_EQ(&t->deaths, &deaths);  // still readable
}

// --- Reports of an impossible state -----------------------------------------------------------

const std::string BUG = "unexpected state value (serious bug)\n";
// Each expected line is the full signature of the reporting method with its template arguments,
// joined to BUG without a separator. Changing a signature in the header changes the text. BUG has
// to stay above, since these strings are initialised from top to bottom.
const std::string POINTER_GET =
    "typename ksn::StoredType<TYPE>::ReturnedConstValue ksn::MutableContainer<TYPE>::get(unsigned "
    "int) const [with TYPE = NotSelectedElement*; typename "
    "ksn::StoredType<TYPE>::ReturnedConstValue = NotSelectedElement*]" +
    BUG;
const std::string DOUBLE_GET =
    "typename ksn::StoredType<TYPE>::ReturnedConstValue ksn::MutableContainer<TYPE>::get(unsigned "
    "int) const [with TYPE = double; typename ksn::StoredType<TYPE>::ReturnedConstValue = "
    "double]" +
    BUG;
// compress is the density check made inside a store, so its line comes before that of the store.
const std::string POINTER_COMPRESS =
    "void ksn::MutableContainer<TYPE>::compress(unsigned int, unsigned int, unsigned int) [with "
    "TYPE = NotSelectedElement*]" +
    BUG;
const std::string POINTER_SET =
    "void ksn::MutableContainer<TYPE>::set(unsigned int, typename "
    "ksn::StoredType<TYPE>::ReturnedConstValue) [with TYPE = NotSelectedElement*; typename "
    "ksn::StoredType<TYPE>::ReturnedConstValue = NotSelectedElement*]" +
    BUG;
const std::string POINTER_DESTRUCTOR =
    "ksn::MutableContainer<TYPE>::~MutableContainer() [with TYPE = NotSelectedElement*]" + BUG;

// Neither VECT nor HASH, so code that branches on the state finds no case for it.
constexpr int CORRUPT = 7;

// Containers holding one value at index 0 whose state was then overwritten.
class MutableContainerCorrupt : public ::testing::Test {
 public:
  // The values are stored first, while the state is still valid, and only then is it overwritten.
  void SetUp() override {
    pointers->set(0, &record);
    doubles->set(0, 1.0);
    PointerInspector::setState(*pointers, CORRUPT);
    DoubleInspector::setState(*doubles, CORRUPT);
    ksn::setErrorStream(&errors);
  }
  void TearDown() override {
    // Put the states back so that the destructors stay quiet.
    if (pointers) PointerInspector::setState(*pointers, VECT);
    // The storage is still the dense one filled in SetUp, so VECT is the state to restore. Only
    // pointers is tested for null, because one case destroys that container itself.
    DoubleInspector::setState(*doubles, VECT);
    ksn::setErrorStream(nullptr);
  }

  // The members are public because the lambdas of the case table reach them from outside the
  // class.
  NotSelectedElement record;
  NotSelectedElement other;
  std::unique_ptr<PointerContainer> pointers = std::make_unique<PointerContainer>();
  std::unique_ptr<ksn::MutableContainer<double>> doubles =
      std::make_unique<ksn::MutableContainer<double>>();
  std::ostringstream errors;
};

// act runs on the corrupt fixture, and expected is the whole text it must leave in errors.
struct ErrorCase {
  const char* name;
  std::function<void(MutableContainerCorrupt&)> act;
  std::string expected;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// Googletest does not let TEST_F and TEST_P share one suite, so the parameterised test gets a
// class of its own on top of the same fixture.
class MutableContainerReports : public MutableContainerCorrupt,
                                public ::testing::WithParamInterface<ErrorCase> {};

// The whole stream is compared, so a missing, extra or reordered line fails.
TEST_P(MutableContainerReports, WritesExactlyTheseLines) {
  GetParam().act(*this);
  EXPECT_EQ(errors.str(), GetParam().expected);
}

// The containers hold index 0 only. A store at 30 spans 31 indexes, so the check and the store
// both report; one at 4 spans 5 and skips the check; null at 30 is a reset, which makes no check
// either. After its report get still returns, with null or 0.0.
const ErrorCase errorCases[] = {
    {"GetOnThePointerInstance",
     [](MutableContainerCorrupt& f) { EXPECT_EQ(f.pointers->get(0), nullptr); }, POINTER_GET},
    {"GetOnTheDoubleInstance",
     [](MutableContainerCorrupt& f) { EXPECT_EQ(f.doubles->get(0), 0.0); }, DOUBLE_GET},
    {"StoreOfAValueAcrossAWideRangeReportsTheCheckAndTheStore",
     [](MutableContainerCorrupt& f) { f.pointers->set(30, &f.other); },
     POINTER_COMPRESS + POINTER_SET},
    // Ranges of fewer than 11 indexes are never checked, so only the store itself reports.
    {"StoreOfAValueInANarrowRangeReportsTheStore",
     [](MutableContainerCorrupt& f) { f.pointers->set(4, &f.other); }, POINTER_SET},
    {"StoreOfTheDefaultReportsTheStore",
     [](MutableContainerCorrupt& f) { f.pointers->set(30, nullptr); }, POINTER_SET},
    {"Destructor", [](MutableContainerCorrupt& f) { f.pointers.reset(); }, POINTER_DESTRUCTOR},
};

INSTANTIATE_TEST_SUITE_P(MutableContainer, MutableContainerReports, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bounds go from 0..0 to 0..30 although no storage matches the state, and the density check on
// the way does not repair the state.
TEST_F(MutableContainerCorrupt, StoreStillWidensTheBoundsToTakeInTheIndex) {
  pointers->set(30, &other);
  EXPECT_EQ(PointerInspector::minIndex(*pointers), 0u);
  EXPECT_EQ(PointerInspector::maxIndex(*pointers), 30u);
  pointers->set(50, nullptr);
  EXPECT_EQ(PointerInspector::maxIndex(*pointers), 30u) << "a reset never widens";
  EXPECT_EQ(PointerInspector::state(*pointers), CORRUPT);
}

// --- Against a model ------------------------------------------------------------------------

// The container's documented behaviour, kept in the simplest form: the values in a map, the
// storage state and the bounds of its range.
template <typename T>
struct Model {
  std::map<unsigned int, T> values;
  // Null for pointers and 0.0 for double, as in a new container.
  T defaultValue{};
  int state = VECT;
  // Empty where a new container has NONE in both bounds.
  std::optional<std::pair<unsigned int, unsigned int>> range;

  void set(unsigned int i, const T& v) {
    if (v == defaultValue) {
      values.erase(i);  // never switches, never moves the bounds
      return;
    }
    if (range) {
      // The check takes the range as the new index will make it but the count from before the
      // store; the value goes in only after a possible switch.
      const unsigned int lo = std::min(range->first, i);
      const unsigned int hi = std::max(range->second, i);
      if (hi - lo >= 10) {
        // For bounds 0 and 15 the limit is 16 x 0.25 = 4: dense turns to hash below 4 values, and
        // hash turns back above 6. Between the two nothing switches, which keeps a container near
        // one limit from flipping back and forth.
        const double limit = (double(hi) - double(lo) + 1.0) * 0.25;
        const double count = double(values.size());
        const bool toHash = state == VECT && count < limit;
        const bool toVect = state == HASH && count > 1.5 * limit;
        if (toHash || toVect) {
          state = toHash ? HASH : VECT;
          // A switch rebuilds the range around the values present.
          range.reset();
          // The first and last keys of the map are the lowest and highest index present. With no
          // values the range stays empty and the store below starts it anew at its own index.
          if (!values.empty()) range.emplace(values.begin()->first, values.rbegin()->first);
        }
      }
    }
    values[i] = v;
    if (range)
      range.emplace(std::min(range->first, i), std::max(range->second, i));
    else
      range.emplace(i, i);
  }
  // Leaves everything as in a new container apart from the default, even if the storage was
  // hashed.
  void setAll(const T& v) {
    values.clear();
    defaultValue = v;
    state = VECT;
    range.reset();
  }
};

struct RandomCase {
  const char* name;
  unsigned int lowIndex;
  unsigned int highIndex;  // at most 0xFFFFFFFE
  int steps;
  // The palettes hold the default too, so more stores than this share turn out to be resets.
  int resetPercent;
  // In thousandths of the steps: 2 over 2000 steps gives about four calls.
  int setAllPerMille;
};

void PrintTo(const RandomCase& c, std::ostream* os) {
  *os << c.name;
}

class MutableContainerRandom : public ::testing::TestWithParam<RandomCase> {
 protected:
  void SetUp() override { ksn::setErrorStream(&errors); }
  void TearDown() override {
    ksn::setErrorStream(nullptr);
    EXPECT_EQ(errors.str(), "");
  }
  std::ostringstream errors;
};

// Runs one seeded sequence of stores, resets, reads and setAll on a container and its model.
template <typename T>
void runAgainstModel(const RandomCase& c, unsigned int seed, const std::vector<T>& palette) {
  using Inspect = ksn::detail::MutableContainerInspector<T>;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Indexes are drawn mostly near earlier ones, so that ranges grow dense as well as sparse.
  std::uniform_int_distribution<unsigned int> anyIndex(c.lowIndex, c.highIndex);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> perMille(0, 999);
  std::uniform_int_distribution<std::size_t> pick(0, palette.size() - 1);
  // Indexes touched since the last setAll, resets and repeats included.
  std::vector<unsigned int> used;
  const auto nextIndex = [&]() -> unsigned int {
    // About 30 in 100 draws, and those made while nothing has been used, come from the whole
    // range; the others lie within 12 of an earlier index.
    if (used.empty() || percent(random) < 30) return anyIndex(random);
    std::uniform_int_distribution<std::size_t> pickUsed(0, used.size() - 1);
    const unsigned int base = used[pickUsed(random)];
    const int offset = std::uniform_int_distribution<int>(-12, 12)(random);
    // Signed 64-bit arithmetic makes 5 - 12 equal -7, which is then clamped to the low end; in
    // unsigned it would wrap to a huge index. The same holds past the top end.
    const long long i = static_cast<long long>(base) + offset;
    return static_cast<unsigned int>(std::clamp<long long>(i, c.lowIndex, c.highIndex));
  };

  ksn::MutableContainer<T> container;
  Model<T> model;
  for (int step = 0; step < c.steps; ++step) {
    if (perMille(random) < c.setAllPerMille) {
      // The new default comes from the palette, so the former one can turn into an ordinary value
      // for later steps.
      const T v = palette[pick(random)];
      container.setAll(v);
      model.setAll(v);
      // With no earlier indexes to stay near, the next store starts a range anywhere.
      used.clear();
    } else {
      const unsigned int i = nextIndex();
      const T v = percent(random) < c.resetPercent ? model.defaultValue : palette[pick(random)];
      container.set(i, v);
      model.set(i, v);
      used.push_back(i);
      // Drawn in the same way as a store, so it often hits a stored index or a close neighbour.
      const unsigned int probe = nextIndex();
      auto it = model.values.find(probe);
      ASSERT_EQ(container.get(probe), it == model.values.end() ? model.defaultValue : it->second)
          << "step " << step << ", index " << probe;
    }
    ASSERT_EQ(Inspect::state(container), model.state) << "step " << step;
    ASSERT_EQ(container.numberOfNonDefaultValues(), model.values.size()) << "step " << step;
    // Before a first store and after setAll the model has no range, and there is nothing to
    // compare the bounds with.
    if (model.range) {
      ASSERT_EQ(Inspect::minIndex(container), model.range->first) << "step " << step;
      ASSERT_EQ(Inspect::maxIndex(container), model.range->second) << "step " << step;
    }
    // The full check goes through all the contents, so it runs every 64 steps and at the end,
    // while state, count and bounds are compared at each step.
    if (step % 64 == 0 || step == c.steps - 1) {
      expectConsistentWith(container, model.values, model.defaultValue);
      // A failed assertion in the helper returns from the helper alone, so this loop has to stop
      // itself.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST_P(MutableContainerRandom, PointerInstanceMatchesTheModel) {
  NotSelectedElement records[5];
  // Null is among the values, so a plain draw can erase as well as store.
  const std::vector<Pointer> palette = {&records[0], &records[1], &records[2],
                                        &records[3], &records[4], nullptr};
  for (unsigned int seed = 1; seed <= 25; ++seed) {
    runAgainstModel<Pointer>(GetParam(), seed, palette);
    // Stops at the first failing seed, which the trace in the helper names.
    if (HasFatalFailure()) return;
  }
}

TEST_P(MutableContainerRandom, DoubleInstanceMatchesTheModel) {
  const std::vector<double> palette = {0.0, 1.0, -2.5, 3.25, 1e300};
  // Other seeds than in the pointer test, so the two instances go through different sequences.
  for (unsigned int seed = 101; seed <= 125; ++seed) {
    runAgainstModel<double>(GetParam(), seed, palette);
    if (HasFatalFailure()) return;
  }
}

const RandomCase randomCases[] = {
    {"SmallRange", 0, 40, 2000, 30, 2},
    {"SmallRangeFewResets", 0, 60, 2000, 5, 0},
    {"MediumRange", 0, 2000, 3000, 25, 1},
    {"WholeIndexSpace", 0, 0xFFFFFFFEu, 2000, 20, 1},
    {"TopOfTheIndexSpace", 0xFFFFFFFEu - 300, 0xFFFFFFFEu, 2000, 25, 1},
};

// Each row runs in both tests above, with 25 seeds in each.
INSTANTIATE_TEST_SUITE_P(MutableContainer, MutableContainerRandom, ::testing::ValuesIn(randomCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
