/*
 * Pins down how records become JSON text and come back. Sample carries the field types, Option is
 * the nested record, and Node contains itself; their defaulted comparison lets a test check a
 * whole record at once. Most tests write with ToJson or read a literal with FromJson, then compare
 * with the expected record or with kDefaults, the untouched one. The later tests go below the
 * records to Depth, Write and Parse, which share one nesting limit, and finally embed a record in
 * a larger nlohmann document.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/JsonMapper.h"

namespace {

using hb::JsonMapper;

// Stored as numbers, Video as 3, so the JSON literals in these tests depend on the values given
// here.
enum class Mode { Free = 0, Rate = 1, Ruby = 2, Video = 3 };

// Its own defaults, an empty name and weight 0, are what a bad array element turns into.
struct Option {
  std::string name;
  int weight = 0;
  HB_JSON_RECORD(Option, name, weight)
  bool operator==(const Option&) const = default;
};

// Every field type the mapper maps. Defaults are not zero, so that "kept the default" differs from
// "zeroed", and the declaration order is not alphabetical.
struct Sample {
  std::string title = "untitled";
  int count = -1;
  std::int64_t big = 5;
  Mode mode = Mode::Rate;
  bool liked = true;
  float speed = 0.25f;
  double ratio = 1.5;
  // Differs from a plain Option, so a test can tell whether a partly given "best" started from
  // this default or from an empty record.
  Option best{"none", 7};
  std::vector<Option> options;
  // Not empty, so that reading "[]" must replace the default list rather than append to it.
  std::vector<int> scores{1, 2};
  std::vector<std::string> tags;
  std::vector<float> speeds;
  std::vector<Mode> modes;
  std::vector<bool> flags;
  std::vector<std::vector<int>> grid;
  HB_JSON_RECORD(Sample, title, count, big, mode, liked, speed, ratio, best, options, scores, tags, speeds, modes,
                 flags, grid)
  bool operator==(const Sample&) const = default;
};

// A vector may hold the type that is still being defined, which is what lets a record contain
// itself.
struct Node {
  int value = 0;
  std::vector<Node> children;
  HB_JSON_RECORD(Node, value, children)
  bool operator==(const Node&) const = default;
};

// Failures print records as their JSON text.
void PrintTo(const Option& option, std::ostream* out) { *out << JsonMapper::ToJson(option); }
// GoogleTest finds PrintTo through the argument's namespace, so these functions must stay in the
// same namespace as the records.
void PrintTo(const Sample& sample, std::ostream* out) { *out << JsonMapper::ToJson(sample); }
void PrintTo(const Node& node, std::ostream* out) { *out << JsonMapper::ToJson(node); }

// The yardstick for input that should change nothing: one comparison covers the whole record.
const Sample kDefaults;

// Gives every field a value other than its default, so a field forgotten in writing or reading
// cannot pass unnoticed. Number fields take extremes, and scores becomes empty because its default
// is not.
Sample Filled() {
  Sample sample;
  // Mixes what a writer has to escape (quotes, newline, backslash, a control character) with
  // multi-byte UTF-8 that must survive unchanged.
  sample.title = "Ode \"to\" Joy\n\\ F\xC3\xBCr Elise \xE2\x99\xAA \x01";
  // Appended as a single character, because a string built from a literal would end at the zero
  // byte.
  sample.title += '\0';
  sample.title += "end";
  sample.count = std::numeric_limits<int>::min();
  sample.big = std::numeric_limits<std::int64_t>::max();
  sample.mode = Mode::Video;
  sample.liked = false;
  sample.speed = 0.35f;
  sample.ratio = -1e-300;
  sample.best = {"OPTION2", 30};
  sample.options = {{"OPTION1", 50}, {"", 0}, {"OPTION3", 20}};
  sample.scores = {};
  sample.tags = {"a", ""};
  sample.speeds = {0.1f, -2.5f, 3.4028235e38f};
  sample.modes = {Mode::Free, Mode::Ruby};
  sample.flags = {true, false, true};
  sample.grid = {{}, {1, -2}, {3}};
  return sample;
}

TEST(JsonMapper, WritesCompactTextWithKeysInDeclarationOrder) {
  Sample sample;
  sample.title = "Ode \"to\"\nJoy";
  sample.mode = Mode::Video;
  sample.options = {{"OPTION1", 50}};
  sample.modes = {Mode::Ruby};
  sample.flags = {false};
  sample.grid = {{1}, {}};
  // Untouched fields are written too, with their defaults; nothing is left out for being empty.
  // The order is that of the HB_JSON_RECORD list.
  EXPECT_EQ(JsonMapper::ToJson(sample),
            R"({"title":"Ode \"to\"\nJoy","count":-1,"big":5,"mode":3,"liked":true,"speed":0.25,"ratio":1.5,)"
            R"("best":{"name":"none","weight":7},"options":[{"name":"OPTION1","weight":50}],"scores":[1,2],)"
            R"("tags":[],"speeds":[],"modes":[2],"flags":[false],"grid":[[1],[]]})");
}

TEST(JsonMapper, RoundTripKeepsEveryFieldOfNestedRecordsAndVectors) {
  const Sample sample = Filled();
  std::string text = JsonMapper::ToJson(sample);
  std::optional<Sample> read = JsonMapper::FromJson<Sample>(text);
  ASSERT_TRUE(read.has_value()) << text;
  EXPECT_EQ(*read, sample);
  // Writing the result again must give the same text, so repeated load and save cycles do not
  // drift.
  EXPECT_EQ(JsonMapper::ToJson(*read), text);

  // A record type that contains itself, as deep as a real tree would go.
  Node root{0, {}};
  Node* leaf = &root;
  // The pointer to the new leaf stays valid because no children vector gets a second element. The
  // tree has 61 nodes of two containers each, an object and its array, so it nests 122 deep, below
  // the limit of 256.
  for (int level = 1; level <= 60; ++level) leaf = &leaf->children.emplace_back(Node{level, {}});
  EXPECT_EQ(JsonMapper::FromJson<Node>(JsonMapper::ToJson(root)), root);
}

TEST(JsonMapper, FloatsAreWrittenByTheirShortestTextAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;
  };
  // Includes whole numbers, which keep ".0", the largest finite floats of both signs, the smallest
  // normal float and the smallest one above zero.
  const Case cases[] = {
      {0.35f, "0.35"},
      {0.1f, "0.1"},
      {2.0f, "2.0"},
      {-0.5f, "-0.5"},
      {1e-7f, "1e-07"},
      {16777216.0f, "16777216.0"},
      {3.4028235e38f, "3.4028235e+38"},
      {-3.4028235e38f, "-3.4028235e+38"},
      {1.17549435e-38f, "1.1754944e-38"},
      {1e-45f, "1e-45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Sample sample;
    sample.speed = c.value;
    std::string text = JsonMapper::ToJson(sample);
    // The comma after the number makes the match exact: 0.35 written with the extra digits of a
    // double would not pass.
    EXPECT_NE(text.find(std::string("\"speed\":") + c.text + ","), std::string::npos) << text;
    std::optional<Sample> read = JsonMapper::FromJson<Sample>(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->speed, c.value);
  }

  // Non-finite values have no JSON number: written as null, which reads back as the default.
  Sample sample;
  sample.speed = std::numeric_limits<float>::infinity();
  sample.ratio = std::nan("");
  std::string text = JsonMapper::ToJson(sample);
  EXPECT_NE(text.find(R"("speed":null,"ratio":null)"), std::string::npos) << text;
  // The two nulls fall back to 0.25 and 1.5, and the other fields were never changed, so the whole
  // record equals the default one.
  EXPECT_EQ(JsonMapper::FromJson<Sample>(text), kDefaults);
}

TEST(JsonMapper, ReaderTakesKeysInAnyOrderIgnoresUnknownOnesAndKeepsDefaultsForMissingOnes) {
  std::optional<Sample> read =
      JsonMapper::FromJson<Sample>(R"({"extra":{"deep":[1,{"x":null}]},"mode":2,"best":{"weight":9,"other":true},)"
                                   R"("options":[{"weight":40,"name":"B"}],"count":12,"title":"T"})");
  ASSERT_TRUE(read.has_value());
  // Starts from the defaults and changes just the fields named in the text. "best" keeps the name
  // "none" from Sample's default, while "extra" is skipped with everything nested in it.
  Sample expected;
  expected.title = "T";
  expected.count = 12;
  expected.mode = Mode::Ruby;
  expected.best = {"none", 9};  // a missing key inside a nested record keeps that record's default too
  expected.options = {{"B", 40}};
  EXPECT_EQ(*read, expected);
  EXPECT_EQ(JsonMapper::FromJson<Sample>("{}"), kDefaults);
}

TEST(JsonMapper, AValueOfTheWrongTypeKeepsTheDefault) {
  // Several cases sit right at an edge: 2147483648 and -2147483649 are one step outside int,
  // 9223372036854775808 is one above the largest 64-bit value, and 3.4028236e38 is just above the
  // largest float. None may wrap, clamp or round, and a text or boolean is not converted to a
  // number.
  const char* texts[] = {
      R"({"title":5})",
      R"({"title":null})",
      R"({"count":"3"})",
      R"({"count":true})",
      R"({"count":2.5})",
      R"({"count":2147483648})",
      R"({"count":-2147483649})",
      R"({"count":1e10})",
      R"({"big":9223372036854775808})",
      R"({"big":1e19})",
      R"({"mode":"Video"})",
      R"({"mode":1.5})",
      R"({"liked":1})",
      R"({"liked":"true"})",
      R"({"speed":"0.3"})",
      R"({"speed":3.4028236e38})",
      R"({"ratio":[1]})",
      R"({"best":[]})",
      R"({"best":"x"})",
      R"({"options":{}})",
      R"({"scores":3})",
      R"({"grid":null})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(JsonMapper::FromJson<Sample>(text), kDefaults);
  }
}

TEST(JsonMapper, NumbersConvertWhenTheValueFits) {
  // What counts is the value, not the spelling: 3.0 and 1e2 are whole and fit an int, 1e0 becomes
  // mode 1, Rate, and -0.0 becomes 0. The 64-bit minimum must arrive exactly, which a detour
  // through double could not promise for its neighbours.
  std::optional<Sample> read = JsonMapper::FromJson<Sample>(
      R"({"count":3.0,"big":-9223372036854775808,"speed":3,"ratio":-7,"mode":1e0,"scores":[1e2,-0.0]})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->count, 3);
  EXPECT_EQ(read->big, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(read->speed, 3.0f);
  EXPECT_EQ(read->ratio, -7.0);
  EXPECT_EQ(read->mode, Mode::Rate);
  EXPECT_EQ(read->scores, (std::vector<int>{100, 0}));
}

TEST(JsonMapper, ArrayElementsOfTheWrongTypeBecomeDefaultElementsInTheirPlace) {
  // Bad elements are replaced, not dropped, so later ones keep their index: [1,"two",3.5,4] reads
  // as 1, 0, 0, 4. The rule also holds inside nested lists, where [null,3] gives 0, 3. A record
  // with one bad field loses just that field, so "C" keeps its name and gets weight 0.
  std::optional<Sample> read = JsonMapper::FromJson<Sample>(
      R"({"options":[{"name":"A","weight":50},7,{"weight":"x","name":"C"}],"scores":[1,"two",3.5,4],)"
      R"("grid":[[1],2,[null,3]],"flags":[true,0]})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->options, (std::vector<Option>{{"A", 50}, {"", 0}, {"C", 0}}));
  EXPECT_EQ(read->scores, (std::vector<int>{1, 0, 0, 4}));
  EXPECT_EQ(read->grid, (std::vector<std::vector<int>>{{1}, {}, {0, 3}}));
  EXPECT_EQ(read->flags, (std::vector<bool>{true, false}));
}

TEST(JsonMapper, TextThatIsNotAJsonObjectGivesNoRecord) {
  // An empty optional is the one sign of failure here, unlike a bad field, which still gives a
  // record. The zero byte needs the explicit length to be part of the text. The last entry is
  // well-formed JSON and is refused for its depth alone.
  const std::string texts[] = {
      "",
      "   ",
      "null",
      "true",
      "42",
      R"("text")",
      "[]",
      "[{}]",
      "{",
      "}",
      R"({"count":})",
      R"({"count":1,})",
      R"({'count':1})",
      R"({"count":1} trailing)",
      "{} {}",
      R"({"title":"unterminated})",
      "{\"title\":\"\xff\"}",  // not UTF-8
      std::string("{\0}", 3),
      std::string(100000, '['),
      std::string(100000, '{'),
      "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
  };
  for (const std::string& text : texts) {
    // Cut short because some of these texts are 100,000 characters or longer.
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_FALSE(JsonMapper::FromJson<Sample>(text).has_value());
  }
}

TEST(JsonMapper, NestingIsAcceptedUpToTheDepthLimit) {
  auto nested = [](int depth) {  // an object holding arrays, `depth` containers in all
    // The object counts as one level, hence depth - 1 arrays. "count" comes after the nested
    // value, so reading 4 shows that the reader carried on past it.
    return R"({"ignored":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + R"(,"count":4})";
  };
  std::optional<Sample> atLimit = JsonMapper::FromJson<Sample>(nested(JsonMapper::kMaxDepth));
  ASSERT_TRUE(atLimit.has_value());
  EXPECT_EQ(atLimit->count, 4);
  EXPECT_FALSE(JsonMapper::FromJson<Sample>(nested(JsonMapper::kMaxDepth + 1)).has_value());
}

// Any value, read or written, meets the same limit; a refusal says why. Writing measures the depth
// first, so a value 100,000 levels deep (which nlohmann's recursive writer would overflow the
// stack on) is refused, not crashed on.
TEST(JsonMapper, OneDepthLimitHoldsForReadingAndWritingAnyValue) {
  auto built = [](int depth) {
    nlohmann::ordered_json value = 1;
    // Wraps the value in one more array per round; moving it avoids copying the whole nest each
    // time.
    for (int i = 0; i < depth; ++i) value = nlohmann::ordered_json::array({std::move(value)});
    return value;
  };
  auto text = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const int limit = JsonMapper::kMaxDepth;
  EXPECT_EQ(JsonMapper::Depth(nlohmann::ordered_json(3)), 0);
  EXPECT_EQ(JsonMapper::Depth(built(1)), 1);
  // The deepest branch decides: object, array, object, array makes 4, while "c" reaches just 2.
  EXPECT_EQ(JsonMapper::Depth(nlohmann::ordered_json::parse(R"({"a":[1,{"b":[]}],"c":[]})")), 4);
  for (int depth : {1, limit}) {
    SCOPED_TRACE(depth);
    EXPECT_EQ(JsonMapper::Write(built(depth)).value_or(""), std::string(depth, '[') + "1" + std::string(depth, ']'));
    // Parse takes arrays as well; the demand for an object at the top comes from FromJson.
    std::optional<nlohmann::ordered_json> read = JsonMapper::Parse(text(depth));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(JsonMapper::Depth(*read), depth);
  }
  for (int depth : {limit + 1, 100000}) {
    SCOPED_TRACE(depth);
    std::string why;
    EXPECT_FALSE(JsonMapper::Write(built(depth), &why).has_value());
    EXPECT_EQ(why, "it nests deeper than 256 levels");
    // Without clearing, the reason left by Write could pass for one given by Parse, as both use
    // the same words.
    why.clear();
    EXPECT_FALSE(JsonMapper::Parse(text(depth), &why).has_value());
    EXPECT_EQ(why, "it nests deeper than 256 levels");
  }
  const std::pair<std::string, std::string> refusals[] = {
      {"{\"a\":" + text(100000) + "}", "it nests deeper than 256 levels"},
      {"[1]", "the text is JSON but not an object"},
      {"{\"a\":", "it is not JSON: "},
  };
  for (const auto& [input, reason] : refusals) {
    std::string why;
    EXPECT_FALSE(JsonMapper::FromJson<Sample>(input, &why).has_value()) << reason;
    // Compared as a prefix because the parser's own detail follows "it is not JSON: ".
    EXPECT_EQ(why.substr(0, reason.size()), reason);
  }
}

TEST(JsonMapper, WritingTextThatIsNotUtf8ReplacesTheBadBytes) {
  Sample sample;
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape. The byte 0xff never occurs in UTF-8; it comes back as U+FFFD, the three bytes EF BF
  // BD, with its neighbours intact.
  sample.title =
      "a\xff"
      "b";
  std::string text = JsonMapper::ToJson(sample);
  std::optional<Sample> read = JsonMapper::FromJson<Sample>(text);
  ASSERT_TRUE(read.has_value()) << text;
  EXPECT_EQ(read->title,
            "a\xEF\xBF\xBD"
            "b");
}

TEST(JsonMapper, RecordsEmbedInLargerDocumentsThroughNlohmann) {
  const Sample sample = Filled();
  // The record converts itself when placed in the document, and ordered_json keeps the keys as
  // inserted, so the dump can be compared with ToJson character by character.
  nlohmann::ordered_json document = {{"version", 2}, {"sample", sample}};
  EXPECT_EQ(document.dump(), R"({"version":2,"sample":)" + JsonMapper::ToJson(sample) + "}");
  EXPECT_EQ(document["sample"].get<Sample>(), sample);
  EXPECT_EQ(JsonMapper::FromJsonValue<Sample>(document["sample"]), sample);
  // A number is not an object, so there is no record at all, rather than one filled with defaults.
  EXPECT_FALSE(JsonMapper::FromJsonValue<Sample>(document["version"]).has_value());
}

}  // namespace
