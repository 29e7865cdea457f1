// The command texts devsetup hands on, at their limits: formed exactly, or refused whole.
#include "devsetup/load_command.h"

#include <gtest/gtest.h>

#include <string>

#include "devsetup/app_manager.h"

namespace {

// One set of arguments for FormLoadCommand. quotedDir arrives with its quotes already on, unlike
// processor and appName, which the function quotes itself.
struct CommandCase {
    const char* name;
    std::string processor;
    std::string appName;
    std::string quotedDir;
    std::uint32_t size;
    std::string expected;  // empty: refused
};

class LoadCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(LoadCommandTest, IsFormedOrRefusedWhole) {
    const CommandCase& c = GetParam();
    // The seed shows whether a refusal wrote to the output: a refused command has to leave
    // "untouched" in place, and a reason in problem instead.
    std::string command = "untouched";
    std::string problem;
    const bool formed =
        FormLoadCommand(c.processor, c.appName, c.quotedDir, c.size, &command, &problem);
    EXPECT_EQ(formed, !c.expected.empty());
    EXPECT_EQ(command, c.expected.empty() ? "untouched" : c.expected);
    EXPECT_EQ(problem.empty(), formed);
}

// The quoted folder that makes the command for processor "SH3", name "N" and size 1 exactly
// `length` characters long.
std::string DirForLength(std::size_t length) {
    // The frame is the whole command with an empty quoted folder, 36 characters, so its two quotes
    // are already counted. For 255 the folder gets 219 x's, for 256 it gets 220. A length below 36
    // would wrap around, as the subtraction is unsigned.
    const std::size_t frame = std::string(R"("SH3" "N" "" 1 User Company "N.load")").size();
    return "\"" + std::string(length - frame, 'x') + "\"";
}

// Besides the limit of 255, the cases fix that the size is printed unsigned, that an empty name is
// allowed, and that a quote inside a part is refused, since it would end that part early. The
// folder must both begin and end with a quote of its own: a single quote character does not count
// as both.
INSTANTIATE_TEST_SUITE_P(
    Commands, LoadCommandTest,
    ::testing::Values(
        CommandCase{
            "Formed", "SH3", "Harbour Notes", R"("\Storage\My Tools")", 184320,
            R"("SH3" "Harbour Notes" "\Storage\My Tools" 184320 User Company "Harbour Notes.load")"},
        CommandCase{"SizeUnsigned", "MIPS", "", R"("\")", 4294967295u,
                    R"("MIPS" "" "\" 4294967295 User Company ".load")"},
        CommandCase{"Exactly255", "SH3", "N", DirForLength(255), 1,
                    R"("SH3" "N" )" + DirForLength(255) + R"( 1 User Company "N.load")"},
        CommandCase{"Is256", "SH3", "N", DirForLength(256), 1, ""},
        CommandCase{"QuoteInProcessor", "S\"H", "N", R"("\x")", 1, ""},
        CommandCase{"QuoteInName", "SH3", "a\" b", R"("\x")", 1, ""},
        CommandCase{"QuoteInFolder", "SH3", "N", R"("\a"b")", 1, ""},
        CommandCase{"FolderNotQuoted", "SH3", "N", R"(\x)", 1, ""},
        CommandCase{"FolderOneQuote", "SH3", "N", "\"", 1, ""}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// The limit counts the two added quotes: 253 characters become 255 and pass, 254 would become 256
// and are refused. An empty folder is valid and becomes just the two quotes.
TEST(QuoteDeviceDirTest, QuotesUpTo255AndRefusesQuotes) {
    std::string quoted = "untouched";
    std::string problem;
    EXPECT_TRUE(QuoteDeviceDir("", &quoted, &problem));
    EXPECT_EQ(quoted, "\"\"");
    EXPECT_TRUE(QuoteDeviceDir(std::string(253, 'x'), &quoted, &problem));
    EXPECT_EQ(quoted.size(), 255u);
    // The successful calls above have overwritten the seed, so it is set again before the
    // refusals.
    quoted = "untouched";
    EXPECT_FALSE(QuoteDeviceDir(std::string(254, 'x'), &quoted, &problem));
    EXPECT_FALSE(QuoteDeviceDir(R"(\a"b)", &quoted, &problem));
    EXPECT_EQ(quoted, "untouched");
    EXPECT_FALSE(problem.empty());
}

// The limit covers the finished text with quotes, backslash and ".ini": 247 + 8 = 255 passes, 248
// + 8 = 256 does not. A quote is refused in the folder as well as in the name.
TEST(AppManagerParametersTest, QuotesTheDescriptionPathUpTo255) {
    std::string parameters = "untouched";
    std::string problem;
    EXPECT_TRUE(
        FormAppManagerParameters(R"(C:\WCE\My Copy)", "Harbour Notes", &parameters, &problem));
    EXPECT_EQ(parameters, R"("C:\WCE\My Copy\Harbour Notes.ini")");
    // "\"" + folder + "\\N.ini\"" is the folder and 8 more.
    EXPECT_TRUE(FormAppManagerParameters(std::string(247, 'x'), "N", &parameters, &problem));
    EXPECT_EQ(parameters.size(), 255u);
    parameters = "untouched";
    EXPECT_FALSE(FormAppManagerParameters(std::string(248, 'x'), "N", &parameters, &problem));
    EXPECT_FALSE(FormAppManagerParameters(R"(C:\a"b)", "N", &parameters, &problem));
    EXPECT_FALSE(FormAppManagerParameters(R"(C:\ab)", "N\"", &parameters, &problem));
    EXPECT_EQ(parameters, "untouched");
}

}  // namespace
