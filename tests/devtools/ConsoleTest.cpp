// The console without a window: the line parser, dispatch to typed overloads, help texts, errors,
// history, the log buffer, and GMCommand's quality commands.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/ConsoleParser.h"
#include "devtools/DeveloperConsole.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/QualitySettings.h"

namespace {

using hb::devtools::CommandResult;
using hb::devtools::ConsoleArgs;
using hb::devtools::ConsoleParser;
using hb::devtools::DeveloperConsole;
using hb::devtools::ParamType;

// Gives the text that "checkquality" must answer, such as "High (2)" for index 2. The name comes
// from the live level list, and the index is used unchecked, so it must be a valid level.
std::string LevelText(int index) {
  return hb::QualitySettings::Active().Levels()[static_cast<size_t>(index)].name + " (" + std::to_string(index) + ")";
}

TEST(Console, QualitySetsTheEngineLevelAndAnswersWithCheckQualitysText) {
  hb::Engine engine;
  DeveloperConsole console;
  // The last valid index, which is what "quality 99" has to end up as. The row for level 3 also
  // needs at least four levels in the list.
  const int top = static_cast<int>(hb::QualitySettings::Active().Levels().size()) - 1;
  struct Case {
    std::string line;
    int level;  // the level that must be set afterwards
  };
  // Out-of-range levels are clamped; names match in any case.
  for (const Case& k : std::vector<Case>{{"quality 2", 2},
                                         {"quality 0", 0},
                                         {"QUALITY 1", 1},
                                         {"Quality 99", top},
                                         {"quality -4", 0},
                                         {"quality 3", 3}}) {
    CommandResult result = console.Execute(k.line);
    EXPECT_TRUE(result.ok) << k.line;
    // The answer reports the level after clamping: "quality -4" must say level 0, not -4.
    EXPECT_EQ(result.text, "Quality now set to: " + LevelText(k.level)) << k.line;
    EXPECT_EQ(hb::QualitySettings::Active().GetQualityLevel(), k.level) << k.line;
    // Asks again through a second command, so the text is compared with the level now in force and
    // not just with the echo of the line entered.
    EXPECT_EQ(console.Execute("checkquality").text, LevelText(k.level)) << k.line;
  }
  // The loop takes its expected names from the same list as the console, so it would pass with any
  // names. These fixed strings pin the name of level 2.
  console.Execute("quality 2");
  EXPECT_EQ(hb::QualitySettings::Active().Current().name, "High");
  EXPECT_EQ(console.Execute("CheckQuality").text, "High (2)");
}

TEST(Console, ErrorsNameWhatWasWrong) {
  hb::Engine engine;
  DeveloperConsole console;
  struct Case {
    const char* line;
    const char* error;
  };
  // A whole number too large for an int is refused as a wrong type, while one that fits but is out
  // of range, such as 99, is clamped and accepted. Count errors show the usage of each overload
  // joined by "or", and only a count of 1 gets the singular "argument".
  for (const Case& k : std::vector<Case>{
           {"teleport 3", "Unknown command 'teleport'. Type 'help' for the list of commands."},
           {"quality high", "Argument 1 of 'quality' (level) must be an int, not 'high'"},
           {"quality 2.5", "Argument 1 of 'quality' (level) must be an int, not '2.5'"},
           {"quality 99999999999", "Argument 1 of 'quality' (level) must be an int, not '99999999999'"},
           {"quality", "'quality' does not take 0 arguments; usage: quality <level:int>"},
           {"checkquality 1", "'checkquality' does not take 1 argument; usage: checkquality"},
           {"help a b", "'help' does not take 2 arguments; usage: help or help <name:string>"},
           {"help \"quality", "Cannot read the line: unterminated quote"},
       }) {
    // Read afresh for each row, so the check depends neither on the level the engine starts with
    // nor on the rows before.
    const int before = hb::QualitySettings::Active().GetQualityLevel();
    CommandResult result = console.Execute(k.line);
    EXPECT_FALSE(result.ok) << k.line;
    EXPECT_EQ(result.text, k.error);
    EXPECT_EQ(hb::QualitySettings::Active().GetQualityLevel(), before) << "a refused line changes nothing";
  }
}

TEST(Console, HelpListsEveryCommandAndDescribesOne) {
  hb::Engine engine;
  DeveloperConsole console;
  const std::string all = console.Execute("help").text;
  std::vector<std::string> expected;
  // The expected text follows the registry's own order, so "help" must list commands in that
  // order, one line for each overload.
  for (const auto& command : console.Registry().Commands())
    expected.push_back(command.Usage() + " - " + command.description);
  std::string joined;
  for (const std::string& line : expected) joined += line + "\n";
  // Each expected line ends in a line break, but the help text has none after its last line, so
  // one is added before comparing.
  EXPECT_EQ(all + "\n", joined);
  // The line break in front ties each name to the start of a line. Without it "quality" would also
  // be found inside "checkquality", and a missing command could go unnoticed.
  for (const char* name : {"help", "quality", "checkquality", "initads", "adsfull", "adsreward", "adsbanner"})
    EXPECT_NE(("\n" + all).find(std::string("\n") + name), std::string::npos) << name;

  EXPECT_EQ(console.Execute("help quality").text, "quality <level:int> - sets the rendering quality level");
  // The name given to "help" is split and matched like other words: the quotes are dropped and
  // case is ignored.
  EXPECT_EQ(console.Execute("help \"QUALITY\"").text, "quality <level:int> - sets the rendering quality level");
  EXPECT_EQ(console.Execute("help help").text,
            "help - lists every command\nhelp <name:string> - describes one command");
  // An unknown name makes "help" answer with the same text as an unknown command, but the result
  // still counts as ok, unlike entering "warp" itself.
  CommandResult unknown = console.Execute("help warp");
  EXPECT_TRUE(unknown.ok) << "help itself ran";
  EXPECT_EQ(unknown.text, "Unknown command 'warp'. Type 'help' for the list of commands.");
}

TEST(ConsoleParser, SplitsWordsAndKeepsQuotedBlanks) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  // Quotes only group characters: they may open in the middle of a word, so pre"fix ed" is the one
  // word "prefix ed", and an empty pair still yields an empty word. Inside quotes a backslash
  // keeps the next quote as text. Unquoted blanks and tabs never produce empty words.
  for (const Case& k : std::vector<Case>{
           {"quality 2", {"quality", "2"}},
           {"  say\t\"two  words\"  end ", {"say", "two  words", "end"}},
           {"say \"\"", {"say", ""}},
           {R"(say "a \"quoted\" word")", {"say", "a \"quoted\" word"}},
           {"say pre\"fix ed\"", {"say", "prefix ed"}},
           {"   ", {}},
       }) {
    ConsoleParser::Split split = ConsoleParser::SplitLine(k.line);
    EXPECT_EQ(split.error, "") << k.line;
    EXPECT_EQ(split.words, k.words) << k.line;
  }
  EXPECT_EQ(ConsoleParser::SplitLine("say \"open").error, "unterminated quote");
}

TEST(Console, ArgumentsReachTheOverloadOfTheirCountConvertedToTheirTypes) {
  hb::Engine engine;
  DeveloperConsole console;
  // Writes each argument as a type tag and its value, so one string comparison checks both the
  // overload's types and the converted values. std::to_string prints floats with six decimals,
  // hence "f:0.500000;" for 0.5.
  auto describe = [](const ConsoleArgs& args) {
    std::string text;
    for (const auto& arg : args)
      text += std::visit(
          [](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Strings need their own branch because std::to_string does not take them. Bools are
            // picked out before the last branch, which would otherwise print them under the "f:"
            // tag.
            if constexpr (std::is_same_v<V, std::string>)
              return "s:" + v + ";";
            else if constexpr (std::is_same_v<V, bool>)
              return std::string(v ? "b:1;" : "b:0;");
            else
              return std::string(std::is_same_v<V, int> ? "i:" : "f:") + std::to_string(v) + ";";
          },
          arg);
    return text;
  };
  // The two registrations differ in the case of their name, yet both answer to "probe" in any
  // case. The number of arguments chooses between them: one goes to the int overload, three to the
  // other.
  console.Registry().Register({.name = "Probe", .params = {{"n", ParamType::Int, ""}}, .run = describe});
  console.Registry().Register(
      {.name = "probe",
       .params = {{"x", ParamType::Float, ""}, {"on", ParamType::Bool, ""}, {"s", ParamType::String, ""}},
       .run = describe});
  EXPECT_EQ(console.Execute("probe -7").text, "i:-7;");
  EXPECT_EQ(console.Execute("PROBE 0.5 Yes \"a b\"").text, "f:0.500000;b:1;s:a b;");
  // The whole number 2 is accepted where a float is wanted, and arrives as a float.
  EXPECT_EQ(console.Execute("probe 2 off x").text, "f:2.000000;b:0;s:x;");
  EXPECT_EQ(console.Execute("probe 1 maybe x").text, "Argument 2 of 'probe' (on) must be a bool, not 'maybe'");
  // "nan" is refused although common number parsers accept it, so a command never receives it as a
  // float.
  EXPECT_EQ(console.Execute("probe nan x y").text, "Argument 1 of 'probe' (x) must be a float, not 'nan'");
}

TEST(Console, HistoryWalksBackAndForthLikeAShell) {
  hb::Engine engine;
  DeveloperConsole console;
  // Five lines leave three entries: the second "quality 1" repeats the line before it and the
  // blank line holds no command, while "nope" is kept although it fails.
  for (const char* line : {"checkquality", "quality 1", "quality 1", "   ", "nope"}) console.Execute(line);
  EXPECT_EQ(console.History(), (std::vector<std::string>{"checkquality", "quality 1", "nope"}))
      << "repeats and blank lines are kept out, failed lines are kept";
  EXPECT_EQ(console.PreviousInHistory(), "nope");
  EXPECT_EQ(console.PreviousInHistory(), "quality 1");
  EXPECT_EQ(console.PreviousInHistory(), "checkquality");
  EXPECT_EQ(console.PreviousInHistory(), "checkquality") << "the oldest line stays";
  EXPECT_EQ(console.NextInHistory(), "quality 1");
  EXPECT_EQ(console.NextInHistory(), "nope");
  EXPECT_EQ(console.NextInHistory(), "") << "past the newest comes an empty line";
  // Steps back to "nope" first, so that the walk is under way when the next line is entered. If
  // entering a line did not restart it, the next step back would give "quality 1".
  console.PreviousInHistory();
  console.Execute("help quality");
  EXPECT_EQ(console.PreviousInHistory(), "help quality") << "entering a line restarts the walk";
}

TEST(Console, LogViewHoldsEngineLogLinesAndTheLinesEnteredWithTheirResults) {
  hb::Engine engine;
  DeveloperConsole console;
  // Logged after the console is made and before any command, so it must be the first line the
  // console holds.
  hb::Log::Warning("fuel low");
  console.Execute("checkquality");
  console.Execute("warp");
  using K = hb::devtools::ConsoleLineKind;
  // Kind and text are copied into pairs, so the whole log can be compared at once, order included.
  std::vector<std::pair<K, std::string>> lines;
  for (const auto& line : console.Lines()) lines.emplace_back(line.kind, line.text);
  EXPECT_EQ(lines, (std::vector<std::pair<K, std::string>>{
                       {K::Warning, "fuel low"},
                       {K::Input, "> checkquality"},
                       {K::Result, LevelText(hb::QualitySettings::Active().GetQualityLevel())},
                       {K::Input, "> warp"},
                       {K::Error, "Unknown command 'warp'. Type 'help' for the list of commands."}}));

  for (size_t i = 0; i < DeveloperConsole::MaxLines + 5; ++i) hb::Log::Info("line " + std::to_string(i));
  auto kept = console.Lines();
  ASSERT_EQ(kept.size(), DeveloperConsole::MaxLines);
  EXPECT_EQ(kept.back().text, "line " + std::to_string(DeveloperConsole::MaxLines + 4));
  EXPECT_EQ(kept.front().text, "line 5") << "the oldest lines go first";
}

TEST(Console, GMCommandsLoggerWritesBehindItsTypeName) {
  hb::LogCapture log;
  GMCommand::log.Warning("checked");
  EXPECT_EQ(GMCommand::log.Name(), "GMCommand");
  // The name stands in square brackets with a blank before the message, and the line keeps the
  // type it was logged with.
  EXPECT_EQ(log.Lines(hb::LogType::Warning), std::vector<std::string>{"[GMCommand] checked"});
}

}  // namespace
