/*
 * Pins down how DataSet stores values under names: a value is read back only as the exact type it
 * was set with, and a refused read answers false and leaves the target alone. A table of
 * mismatched reads covers the refusals, each run against the same four entries. The other tests
 * cover replacing, removing, copying and moving, and use names() to check that entries keep their
 * order.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>

namespace {

using ksn::DataSet;

TEST(DataSet, ReadsBackAValueOfTheStoredType) {
  DataSet data;
  data.set("count", 3);
  data.set("label", std::string("cut"));
  data.set("ratio", 0.25);
  int count = 0;
  std::string label;
  double ratio = 0.0;
  EXPECT_TRUE(data.get("count", count));
  EXPECT_TRUE(data.get("label", label));
  EXPECT_TRUE(data.get("ratio", ratio));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(label, "cut");
  EXPECT_EQ(ratio, 0.25);
  EXPECT_TRUE(data.holds<int>("count"));
  // The comparison is between addresses of type_info objects, not type names; a name that is not
  // stored gives a null pointer.
  EXPECT_EQ(data.typeOf("label"), &typeid(std::string));
  EXPECT_EQ(data.typeOf("none"), nullptr);
}

// Each case stores one value, then reads it into a target of another type, which must be refused
// and left as it was.
struct WrongTypeCase {
  const char* name;
  // Answering false is only half of the check: the callables made by reads() also verify that the
  // target kept its value.
  std::function<bool(const DataSet&)> readIntoWrongType;  // answers whether get() said true
};

void PrintTo(const WrongTypeCase& c, std::ostream* os) {
  *os << c.name;
}

// Made-up addresses serve here because the pointers are only stored and compared, never
// dereferenced. Each differs from the sentinels below, so a target that was wrongly written would
// show.
ksn::DoubleProperty* const DOUBLE_POINTER = reinterpret_cast<ksn::DoubleProperty*>(0x1000);

class DataSetWrongType : public ::testing::TestWithParam<WrongTypeCase> {};

// All four entries are stored for every case; the case's callable picks one by name.
TEST_P(DataSetWrongType, LeavesTheTargetUnchangedAndAnswersFalse) {
  DataSet data;
  data.set("int", 7);
  data.set("double", 1.5);
  data.set("metric", DOUBLE_POINTER);
  data.set("text", std::string("abc"));
  EXPECT_FALSE(GetParam().readIntoWrongType(data));
}

// Builds the callable for one table row. Target is the type to read as, and sentinel must differ
// from the stored value, or a wrong write would go unnoticed. Both arguments are captured by value
// because the callable runs long after this call has returned.
template <typename Target>
std::function<bool(const DataSet&)> reads(const char* name, Target sentinel) {
  return [name, sentinel](const DataSet& data) {
    Target target = sentinel;
    const bool answered = data.get(name, target);
    EXPECT_EQ(target, sentinel) << "the target was written";
    return answered;
  };
}

const auto booleanSentinel = reinterpret_cast<ksn::BooleanProperty*>(0x2000);
const auto interfaceSentinel = reinterpret_cast<ksn::PropertyInterface*>(0x3000);
const auto constDoubleSentinel = reinterpret_cast<const ksn::DoubleProperty*>(0x4000);

// No conversion is allowed, even a lossless one: IntAsLong finds the int 7, which would fit a
// long, yet must answer false and leave 99 in the target. MissingName holds an absent entry to the
// same rule.
const WrongTypeCase wrongTypeCases[] = {
    {"IntAsLong", reads<long>("int", 99L)},
    {"IntAsUnsigned", reads<unsigned int>("int", 99u)},
    {"IntAsDouble", reads<double>("int", 9.5)},
    {"DoubleAsFloat", reads<float>("double", 9.5f)},
    {"DoubleAsInt", reads<int>("double", 99)},
    {"DoublePropertyAsBooleanProperty", reads<ksn::BooleanProperty*>("metric", booleanSentinel)},
    {"DoublePropertyAsPropertyInterface",
     reads<ksn::PropertyInterface*>("metric", interfaceSentinel)},
    {"DoublePropertyAsConstDoubleProperty",
     reads<const ksn::DoubleProperty*>("metric", constDoubleSentinel)},
    {"StringAsConstCharPointer", reads<const char*>("text", "unchanged")},
    {"MissingName", reads<int>("nothing", 99)},
};

// The row's name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(DataSet, DataSetWrongType, ::testing::ValuesIn(wrongTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The accepting counterpart of the pointer rows in the table above, with a real property in place
// of a made-up address.
TEST(DataSet, PropertyPointerIsReadOnlyAsItsExactType) {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  auto* metric = new ksn::DoubleProperty(graph.get(), "metric");
  DataSet data;
  data.set("metric", metric);
  ksn::DoubleProperty* read = nullptr;
  EXPECT_TRUE(data.get("metric", read));
  EXPECT_EQ(read, metric);
  EXPECT_TRUE(data.holds<ksn::DoubleProperty*>("metric"));
  EXPECT_FALSE(data.holds<ksn::PropertyInterface*>("metric"));
}

TEST(DataSet, SetReplacesWhateverTheTypeAndKeepsThePlace) {
  DataSet data;
  data.set("first", 1);
  data.set("second", 2);
  // The name keeps its first place while its value turns from int to string, so the old int can no
  // longer be read.
  data.set("first", std::string("one"));
  EXPECT_EQ(data.size(), 2u);
  EXPECT_EQ(data.names(), (std::vector<std::string>{"first", "second"}));
  int asInt = -1;
  EXPECT_FALSE(data.get("first", asInt));
  EXPECT_EQ(asInt, -1);
  std::string asText;
  EXPECT_TRUE(data.get("first", asText));
  EXPECT_EQ(asText, "one");
}

TEST(DataSet, NamesAreComparedExactly) {
  DataSet data;
  data.set("metric", 1);
  data.set("Metric", 2);
  data.set("metric ", 3);
  // The explicit length of 8 keeps the embedded null and the x after it. Without it the name would
  // end at the null and equal "metric", so this call would replace the value 1 and the size would
  // be 3.
  data.set(std::string("metric\0x", 8), 4);
  EXPECT_EQ(data.size(), 4u);
  int value = 0;
  EXPECT_TRUE(data.get("Metric", value));
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(data.get(std::string("metric\0x", 8), value));
  EXPECT_EQ(value, 4);
  EXPECT_TRUE(data.get("metric", value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(data.exists("METRIC"));
  EXPECT_FALSE(data.exists("metri"));
  EXPECT_FALSE(data.exists(""));
}

TEST(DataSet, CopiesAreDeep) {
  DataSet original;
  original.set("text", std::string("before"));
  original.set("n", 1);
  DataSet copy(original);
  DataSet assigned;
  // Assignment must drop what the target held before; the names compared at the end would
  // otherwise include "old".
  assigned.set("old", 0);
  assigned = original;

  // The original is changed in three ways, by replacing, adding and removing an entry, and none of
  // them may show in the copy or in the assigned set.
  original.set("text", std::string("after"));
  original.set("extra", 5);
  original.remove("n");

  for (const DataSet* other : {&copy, &assigned}) {
    std::string text;
    EXPECT_TRUE(other->get("text", text));
    EXPECT_EQ(text, "before");
    EXPECT_TRUE(other->exists("n"));
    EXPECT_FALSE(other->exists("extra"));
    EXPECT_EQ(other->names(), (std::vector<std::string>{"text", "n"}));
  }
}

TEST(DataSet, CopyHoldsTheSamePointerValueNotACopyOfThePointee) {
  int target = 3;
  DataSet original;
  original.set("p", &target);
  DataSet copy(original);
  int* read = nullptr;
  EXPECT_TRUE(copy.get("p", read));
  EXPECT_EQ(read, &target);
}

// An assignment that cleared its target before copying would lose the entry here, since source and
// target are the same object.
TEST(DataSet, SelfAssignmentKeepsTheEntries) {
  DataSet data;
  data.set("n", 4);
  DataSet& same = data;
  data = same;
  int n = 0;
  EXPECT_TRUE(data.get("n", n));
  EXPECT_EQ(n, 4);
}

TEST(DataSet, MovedValuesArrive) {
  DataSet source;
  source.set("n", 4);
  DataSet moved(std::move(source));
  int n = 0;
  EXPECT_TRUE(moved.get("n", n));
  EXPECT_EQ(n, 4);
  DataSet target;
  target = std::move(moved);
  EXPECT_TRUE(target.get("n", n));
}

TEST(DataSet, RemoveDropsOnlyThatEntry) {
  DataSet data;
  data.set("a", 1);
  data.set("b", 2);
  data.set("c", 3);
  EXPECT_TRUE(data.remove("b"));
  EXPECT_FALSE(data.remove("b"));
  EXPECT_FALSE(data.exists("b"));
  EXPECT_EQ(data.names(), (std::vector<std::string>{"a", "c"}));
  // Unlike replacing, setting a name again after its removal does not give it back its old place.
  data.set("b", 4);
  EXPECT_EQ(data.names(), (std::vector<std::string>{"a", "c", "b"})) << "a new entry goes last";
}

}  // namespace
