/*
 * Checks how a parameter list stores declarations and how the HTML help page of a parameter is
 * built. Declarations made with add are read back through getParameters and find, and the help
 * kept with them is compared with the generator's output or searched for its words. Further tests
 * call the generator directly, with help that is already a whole document and with text that has
 * to be escaped. The last part feeds one type name and direction to the naming functions and to
 * the page, so that the two cannot drift apart unnoticed.
 */
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include <kestrin/BooleanProperty.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/ParameterDescriptionList.h>

namespace {

using ksn::ParameterDescriptionList;

// Restarts the search one character after the last hit, so overlapping matches count as well: "aa"
// is found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ParameterDescriptionList, AddRecordsEveryFieldOfTheDeclaration) {
  ParameterDescriptionList list;
  // The direction and the description of values are left out, so the checks below also pin their
  // defaults, IN_PARAM and an empty text.
  list.add<ksn::DoubleProperty>("metric", "the weights", "", false);
  list.add<int>("rounds", "how many", "3", true, ksn::OUT_PARAM);
  list.add<ksn::BooleanProperty*>("result", "", "", true, ksn::INOUT_PARAM, "a selection");

  // Stops the test on a wrong size, because the next line indexes the list.
  ASSERT_EQ(list.size(), 3u);
  const ksn::ParameterDescription& metric = list.getParameters()[0];
  EXPECT_EQ(metric.name, "metric");
  // The Itanium C++ ABI spelling of ksn::DoubleProperty: N and E enclose a nested name, and 3 and
  // 14 are the lengths of its two parts. A compiler with another naming scheme would give a
  // different string, whereas the typeid comparisons below follow the compiler.
  EXPECT_EQ(metric.type, "N3ksn14DoublePropertyE");
  EXPECT_EQ(metric.defaultValue, "");
  EXPECT_FALSE(metric.mandatory);
  EXPECT_EQ(metric.direction, ksn::IN_PARAM);
  // The stored help is the finished page, not the text handed to add, and it is built from the
  // stored type name.
  EXPECT_EQ(metric.help, ParameterDescriptionList::generateParameterHTMLDocumentation(
                             "metric", "the weights", metric.type, "", "", ksn::IN_PARAM));

  const ksn::ParameterDescription* rounds = list.find("rounds");
  ASSERT_NE(rounds, nullptr);
  EXPECT_EQ(rounds->type, typeid(int).name());
  EXPECT_EQ(rounds->defaultValue, "3");
  EXPECT_TRUE(rounds->mandatory);
  EXPECT_EQ(rounds->direction, ksn::OUT_PARAM);

  const ksn::ParameterDescription* result = list.find("result");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->type, typeid(ksn::BooleanProperty*).name());
  EXPECT_EQ(result->direction, ksn::INOUT_PARAM);
  EXPECT_NE(result->help.find("a selection"), std::string::npos);

  // The lookup is case-sensitive, and a name that was not declared gives null.
  EXPECT_EQ(list.find("Metric"), nullptr);
  EXPECT_EQ(list.find("absent"), nullptr);
}

TEST(ParameterDescriptionList, SecondDeclarationOfANameIsDropped) {
  ParameterDescriptionList list;
  list.add<ksn::DoubleProperty>("metric", "first", "1", false, ksn::IN_PARAM);
  list.add<int>("other", "", "");
  // Differs from the first declaration in type, help, default, mandatory flag and direction, so a
  // partial overwrite would show in one of the checks.
  list.add<bool>("metric", "second", "2", true, ksn::OUT_PARAM);
  ASSERT_EQ(list.size(), 2u);
  const ksn::ParameterDescription& kept = list.getParameters()[0];
  EXPECT_EQ(kept.type, "N3ksn14DoublePropertyE");
  EXPECT_EQ(kept.defaultValue, "1");
  EXPECT_FALSE(kept.mandatory);
  EXPECT_EQ(kept.direction, ksn::IN_PARAM);
  EXPECT_NE(kept.help.find("first"), std::string::npos);
  // The dropped duplicate neither adds an entry nor moves the ones after it.
  EXPECT_EQ(list.getParameters()[1].name, "other");
}

class WholeDocumentHelp : public ::testing::TestWithParam<const char*> {};

// The other arguments hold characters that need escaping and would leave traces in the result.
// Equality with the help shows that they are all ignored once the help is a document itself.
TEST_P(WholeDocumentHelp, IsReturnedUnchanged) {
  const std::string help = GetParam();
  EXPECT_EQ(ParameterDescriptionList::generateParameterHTMLDocumentation(
                "a<b", help, "N3ksn14DoublePropertyE", "x&y", "\"v\"", ksn::OUT_PARAM),
            help);
}

// A document is recognised by a doctype in upper or lower case, or by an html tag without any
// doctype.
INSTANTIATE_TEST_SUITE_P(
    ParameterDescriptionList, WholeDocumentHelp,
    ::testing::Values("<!DOCTYPE html><html><body><p class=\"help\">A & B</p></body></html>",
                      "<!doctype html><p>x</p>", "<html><body>weights <b>only</b></body></html>"));

TEST(ParameterDescriptionList, GeneratedPageEscapesEveryArgument) {
  const std::string page = ParameterDescriptionList::generateParameterHTMLDocumentation(
      "<name&>", "use \"<i>\" & more", "<type>", "<default>", "<values>", ksn::IN_PARAM);
  // The page's own markup must not contain these fragments either; a template that used an i tag
  // would fail here. The bare ampersand is searched together with the word after it, since escaped
  // text is itself full of ampersands.
  for (const char* raw : {"<name", "<i>", "<type>", "<default>", "<values>", "\"<i>\"", "& more"})
    EXPECT_EQ(page.find(raw), std::string::npos) << raw << " was not escaped in\n" << page;
  for (const char* escaped : {"&lt;name&amp;&gt;", "use &quot;&lt;i&gt;&quot; &amp; more",
                              "&lt;type&gt;", "&lt;default&gt;", "&lt;values&gt;"})
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped << " is missing from\n" << page;
  // The page is a document of its own, which is what a host asks of a help text.
  EXPECT_EQ(page.rfind("<!DOCTYPE", 0), 0u);
  EXPECT_EQ(occurrences(page, "<html>"), 1u);
}

TEST(ParameterDescriptionList, HelpThatOnlyMentionsADocumentIsEscaped) {
  // Only a document at the very start is taken as a whole page.
  const std::string help = " <html>not a page</html>";
  const std::string page = ParameterDescriptionList::generateParameterHTMLDocumentation(
      "p", help, "i", "", "", ksn::IN_PARAM);
  // The single leading space is enough to make the help ordinary text, which is then escaped and
  // wrapped.
  EXPECT_NE(page, help);
  EXPECT_NE(page.find("&lt;html&gt;not a page"), std::string::npos);
}

TEST(ParameterDescriptionList, GeneratedPageNamesTheTypeAndDefault) {
  const std::string page = ParameterDescriptionList::generateParameterHTMLDocumentation(
      "metric", "", "N3ksn14DoublePropertyE", "1.5", "", ksn::IN_PARAM);
  EXPECT_NE(page.find("DoubleProperty"), std::string::npos);
  EXPECT_NE(page.find("1.5"), std::string::npos);
}

// The generated page and every host name a type and a direction the same way.
struct ShownParameter {
  // Becomes the suffix of the test name, so it has to be unique and made of letters and digits.
  const char* name;
  std::string typeInfoName;
  ksn::ParameterDirection direction;
  const char* type;
  const char* directionWord;
};

class ShownAlike : public ::testing::TestWithParam<ShownParameter> {};

TEST_P(ShownAlike, InThePageAsInTheListing) {
  const ShownParameter& c = GetParam();
  EXPECT_EQ(ksn::readableTypeName(c.typeInfoName), c.type);
  EXPECT_STREQ(ksn::directionName(c.direction), c.directionWord);
  const std::string page = ParameterDescriptionList::generateParameterHTMLDocumentation(
      "p", "", c.typeInfoName, "", "", c.direction);
  // Matches the whole table cell, so that a longer name which merely contains the expected one
  // does not pass. A change to the table markup of the page has to be repeated here.
  EXPECT_NE(page.find(std::string("<td><b>type</b></td><td>") + c.type + "</td>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find(std::string("<td><b>direction</b></td><td>") + c.directionWord + "</td>"),
            std::string::npos)
      << page;
}

// Type names come from typeid where possible, so these cases do not depend on one mangling scheme.
// The expected names lose their namespace but keep a pointer's star, and a string that cannot be
// decoded is shown as it is.
INSTANTIATE_TEST_SUITE_P(
    ParameterDescriptionList, ShownAlike,
    ::testing::Values(ShownParameter{"UnsignedIn", typeid(unsigned int).name(), ksn::IN_PARAM,
                                     "unsigned int", "in"},
                      ShownParameter{"DoublePropertyIn", typeid(ksn::DoubleProperty).name(),
                                     ksn::IN_PARAM, "DoubleProperty", "in"},
                      ShownParameter{"BooleanPointerInOut", typeid(ksn::BooleanProperty*).name(),
                                     ksn::INOUT_PARAM, "BooleanProperty*", "in/out"},
                      ShownParameter{"StringOut", typeid(std::string).name(), ksn::OUT_PARAM,
                                     "string", "out"},
                      ShownParameter{"Undecodable", "not a mangled name", ksn::IN_PARAM,
                                     "not a mangled name", "in"}),
    [](const ::testing::TestParamInfo<ShownParameter>& info) { return info.param.name; });

}  // namespace
