// The plain text that `describe` shows for a plugin's HTML help.
#include <gtest/gtest.h>

#include <string>

#include <kestrin/host/HtmlText.h>

namespace kestrin {
namespace {

struct Case {
  const char* name;
  const char* html;
  const char* text;
};

const Case CASES[] = {
    {"PlainTextPassesThrough", "An existing edge metric", "An existing edge metric\n"},
    {"TableRowsBecomeLinesOfCells",
     "<table><tr><td><b>type</b><td class=\"b\">DoubleProperty</td></tr>"
     "<tr><td><b>value</b></td><td>An existing edge metric</td></tr></table>",
     "type: DoubleProperty\nvalue: An existing edge metric\n"},
    {"HeadStyleScriptAndTitleAreDropped",
     "<html><head><title>T</title><style>.b { padding: 5px; }</style></head>"
     "<body><script>var x = 1 < 2;</script>kept</body></html>",
     "kept\n"},
    {"StyleInHeadWithAngleBrackets", "<head><style>p > b { } a<b </style></head><p>body</p>",
     "body\n"},
    {"UpperCaseScriptWithLessThan", "<SCRIPT>if (a<b) x();</SCRIPT>after", "after\n"},
    {"UnclosedScriptDropsTheRest", "before<script>a < b", "before\n"},
    {"ParagraphsAreSeparatedByABlankLine", "<p>one</p><p>two</p>", "one\n\ntwo\n"},
    {"LineBreaks", "one<br>two<br/>three<BR />four", "one\ntwo\nthree\nfour\n"},
    {"UpperCaseTags", "<TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE>", "a: b\n"},
    {"EntitiesAreDecodedOnce", "a &lt; b &amp;&amp; c &gt; d &quot;e&quot; &#39;f&#39; &amp;lt;",
     "a < b && c > d \"e\" 'f' &lt;\n"},
    {"UnknownEntityIsKept", "fish &chips; &", "fish &chips; &\n"},
    {"NonBreakingSpaceIsASpace", "a&nbsp;b", "a b\n"},
    {"WhiteSpaceRunsCollapse", "  many \t  blanks\n\n\n\nand    lines  ",
     "many blanks\n\nand lines\n"},
    {"CommentsAreDropped", "before<!-- a > b -->after", "beforeafter\n"},
    {"UnclosedTagEndsTheText", "text <b", "text\n"},
    {"Empty", "", ""},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class HtmlText : public testing::TestWithParam<Case> {};

TEST_P(HtmlText, GivesPlainText) {
  EXPECT_EQ(htmlToText(GetParam().html), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Help, HtmlText, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace kestrin
