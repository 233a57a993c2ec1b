#include "trelk/nuk/ytcl/args/ytcl_args.h"

#include <vector>

#include "testing/internal_error.h"
#include "testing/scoped_settings.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ytcl/args/ytcl_cmd.h"
#include "trelk/nuk/ytcl/tests/script_cases.h"
#include "trelk/nuk/ytcl/values/ytcl_value_ref.h"

namespace {

using enum YTCL_ARGS::ARG_TYPE;
using testing::ElementsAre;
using testing::Pointee;
using testing::StrEq;
using WORDS = std::vector<const char*>;
using TABLE = std::vector<YTCL_ARGUMENT_DEFINITION>;

enum : int32_t { FLAG = 4, ONE, MAYBE, INT, UINT, MANY, EACH, COLOUR, OLD, OLDER, FIRST, SECOND };
constexpr const char* NAMES[] = {"",     "h",    "help", "long_help", "flag", "one",   "maybe", "int",
                                 "uint", "many", "each", "colour",    "old",  "older", "first", "second"};
constexpr int32_t RED_ONLY[] = {1, 0};

YTCL_ARGUMENT_DEFINITION option(int name, YTCL_ARGS::ARG_TYPE type, int alias_of = 0) {
    return {name, type, false, true, name == COLOUR ? RED_ONLY : nullptr, alias_of};
}

YTCL_ARGUMENT_DEFINITION positional(int name, YTCL_ARGS::ARG_TYPE type, bool is_optional = true) {
    return {name, type, true, is_optional, name == COLOUR ? RED_ONLY : nullptr, 0};
}

const TABLE OPTIONS = {option(FLAG, NO_ARG),          option(ONE, ONE_ARG),    option(MAYBE, OPTIONAL_ONE_ARG),
                       option(INT, INT_ARG),          option(UINT, UINT_ARG),  option(MANY, MULT_ARG),
                       option(EACH, STRICT_MULT_ARG), option(COLOUR, ONE_ARG), option(OLD, NO_ARG, ONE),
                       option(OLDER, NO_ARG, OLD)};

// One call of a command that has no help file, so a failure's result is the complaint alone.
class CALL {
public:
    explicit CALL(TABLE table, const int32_t* const* exclusive = nullptr, const int32_t* const* required = nullptr)
        : m_table(std::move(table)) {
        m_table.push_back({});
        s_definition = {"sample",
                        "sample",
                        [](int name) { return NAMES[name]; },
                        [](const char* name) { return ytcl_find_option(s_definition, name); },
                        [](int) { return "red"; },
                        [](const char* text) { return text == std::string("red") ? 1
                                                      : *text == '#'             ? -1
                                                                                 : 0; },
                        m_table.data(),
                        exclusive,
                        required};
        m_model = std::make_unique<YTCL_CMD>(&s_definition);
    }

    template <class WORD = const char*>
    std::string parse(std::vector<WORD> words) {
        words.insert(words.begin(), nullptr);
        bool help_displayed = false;
        const int code = args.process_tcl_command_arguments(m_model.get(), &help_displayed,
                                                            static_cast<int>(words.size()), words.data());
        return code != TCL_OK ? ytcl_testing::result() : help_displayed ? "help" : "ok";
    }

    YTCL_ARGS args;

private:
    static inline YTCL_CMD_DEFINITION s_definition;
    TABLE m_table;
    std::unique_ptr<YTCL_CMD> m_model;
};

TEST(YtclArgs, ExplainsMistakes) {
    const TABLE one = {positional(FIRST, ONE_ARG, false)};
    const TABLE two = {positional(FIRST, ONE_ARG, false), positional(SECOND, UINT_ARG, false)};
    const TABLE required = {{ONE, ONE_ARG, false, false, nullptr, 0}, {FLAG, NO_ARG, false, false, nullptr, 0}};
    const struct {
        TABLE table;
        WORDS words;
        std::string outcome;
    } cases[] = {
        {OPTIONS, {"", "-maybe", "-colour", "#f00"}, "ok"},
        {OPTIONS, {"-h", "-bad"}, "help"},
        {OPTIONS, {"-bad", "-h"}, "Unknown option: -bad\n"},
        {OPTIONS, {"-ma"}, "Unknown option: -ma\n"},
        {OPTIONS, {"%s"}, "Unexpected positional argument: %s\n"},
        {OPTIONS, {"-flag", "-fl"}, "Option -fl already specifed\n"},
        {OPTIONS,
         {"-one", "-each", "-each", "a", "-many"},
         "Following options are missing required arguments: -one, -many, -each\n"},
        {OPTIONS,
         {"-int", "1.5"},
         "Illegal value: 1.5. Specify an integer ranging from -999999999 to 999999999 for the option -int.\n"},
        {OPTIONS,
         {"-colour", "blue"},
         "Illegal value for -colour option: blue. Specify one of the following value: red\n"},
        {required, {}, "Following required options are missing: -flag, -one\n"},
        {one, {"-bad"}, "ok"},
        {one, {"a", "-bad"}, "Unknown option: -bad\n"},
        {one,
         {"-bad", "a"},
         "Unknown option: \"-bad\", or\nMore than 1 positional argument specified: \"-bad\", \"a\"\n"},
        {one, {}, "Missing required positional argument: <first>\n"},
        {two, {}, "Missing required positional arguments: <first>, <second>\n"},
        {two, {"a", "1", "c"}, "More than 2 positional arguments specified: \"a\", \"1\", \"c\"\n"},
        {two,
         {"a", "-1"},
         "Illegal value: -1. Specify a non-negative integer ranging from 0 to 999999999 for the positional argument "
         "<second>.\n"},
        {{positional(COLOUR, ONE_ARG)},
         {"a"},
         "Illegal positional argument: a. Specify one of the following value: red\n"},
        {{positional(FIRST, ONE_ARG), positional(COLOUR, ONE_ARG)}, {"a"}, "ok"},
    };
    for (const auto& [table, words, outcome] : cases) {
        EXPECT_EQ(CALL(table).parse(words), outcome) << testing::PrintToString(words);
    }
    EXPECT_STREQ(ytcl_get_last_command_name(), "sample");
}

TEST(YtclArgs, GroupsCountTheOnlyPositional) {
    const int32_t members[] = {FIRST, FLAG, MAYBE, 0};
    const int32_t* const groups[] = {members, nullptr};
    const auto parse = [&](const WORDS& words) {
        return CALL({option(FLAG, NO_ARG), option(MAYBE, NO_ARG), positional(FIRST, ONE_ARG)}, groups, groups)
            .parse(words);
    };
    EXPECT_EQ(parse({"a"}), "ok");
    EXPECT_EQ(parse({}),
              "At least one of the following positional argument and options are required: <first>, -flag, -maybe\n");
    EXPECT_EQ(parse({"a", "-flag"}),
              "Option -flag and positional argument <first> are mutually exclusive. Specify only one of the two.\n");
    EXPECT_EQ(parse({"-maybe", "-flag"}),
              "Options are mutually exclusive: -flag and -maybe. Specify only one of the two options.\n");
}

TEST(YtclArgs, ChecksCanBeRelaxed) {
    {
        const brenvox_testing::SCOPED_SETTINGS settings{"tcl_allow_unexpected_positional"};
        cfg_set_on("tcl_allow_unexpected_positional");
        CALL call(OPTIONS);
        call.args.disable_enum_checker();
        EXPECT_EQ(call.parse({"stray", "-colour", "blue"}), "ok");
    }
    EXPECT_EQ(CALL(OPTIONS).parse({"stray"}), "Unexpected positional argument: stray\n");
}

TEST(YtclArgs, ReadsEveryKindOfOption) {
    CALL call(OPTIONS);
    ASSERT_EQ(call.parse({"-older", "-", "-int", "-5", "-u", "0x10", "-each", "a", "-many", "x", "-int", "-y", "-each",
                          "b", "-many", "z", "-maybe", "-c", "red"}),
              "ok");
    const YTCL_ARGS& args = call.args;
    bool given = false;
    EXPECT_STREQ(args.get_one_arg_option(ONE), "-");
    EXPECT_THAT(args.get_alias_enum_mult_arg_option(OLD), Pointee(ElementsAre(OLDER)));
    EXPECT_EQ(args.get_actual_alias_enum_arg_option(ONE), OLD);
    EXPECT_EQ(args.get_actual_alias_enum_arg_option(INT), 0);
    EXPECT_EQ(args.get_int_arg_option(INT, &given), -5);
    EXPECT_EQ(args.get_uint_arg_option(UINT, &given), 16u);
    EXPECT_TRUE(given);
    EXPECT_EQ(args.get_int_arg_option(MAYBE, &given), 0);
    EXPECT_FALSE(given);
    EXPECT_TRUE(args.is_option_specified_by_user(MAYBE));
    EXPECT_FALSE(args.get_no_arg_option(FLAG));
    EXPECT_EQ(args.get_enum_arg_option(COLOUR), 1);
    EXPECT_THAT(args.get_mult_arg_option(EACH), Pointee(ElementsAre(StrEq("a"), StrEq("b"))));
    EXPECT_THAT(args.get_mult_arg_option(MANY),
                Pointee(ElementsAre(StrEq("x"), StrEq("-int"), StrEq("-y"), StrEq("z"))));
    EXPECT_EQ(args.get_tcl_obj_one_arg_option(ONE), nullptr);
}

TEST(YtclArgs, KeepsTheValuesOfAnObjectCall) {
    ytcl_get_interpreter();
    const YTCL_VALUE_REF each(Tcl_NewStringObj("-each", -1));
    const YTCL_VALUE_REF seven(Tcl_NewIntObj(7));
    const YTCL_VALUE_REF eight(Tcl_NewIntObj(8));
    CALL call({option(EACH, STRICT_MULT_ARG), positional(FIRST, INT_ARG), positional(SECOND, ONE_ARG)});
    ASSERT_EQ(call.parse<Tcl_Obj*>({each.get(), seven.get(), eight.get()}), "ok");
    bool given = false;
    EXPECT_THAT(call.args.get_tcl_obj_mult_arg_option(EACH), Pointee(ElementsAre(seven.get())));
    EXPECT_EQ(call.args.get_tcl_obj_one_arg_pos_option(FIRST), eight.get());
    EXPECT_EQ(call.args.get_int_arg_pos_option(&given, FIRST), 8);
    EXPECT_EQ(call.args.get_tcl_obj_one_arg_pos_option(SECOND), nullptr);
    EXPECT_STREQ(call.args.get_one_arg_pos_option(SECOND), "");
    EXPECT_FALSE(call.args.option_exists(FIRST));
}

TEST(YtclArgs, ProgrammingMistakesAreInternalErrors) {
    EXPECT_INTERNAL_ERROR(CALL({option(YTCL_H_OPTION, NO_ARG)}), "insert_status.second");
    EXPECT_INTERNAL_ERROR(CALL({positional(FIRST, ONE_ARG), positional(SECOND, MULT_ARG)}),
                          "ytcl_is_one_arg_type(type)");
    EXPECT_INTERNAL_ERROR(CALL({option(OLD, NO_ARG, ONE)}).parse({"-old"}), "iter != option_end");
    EXPECT_INTERNAL_ERROR(CALL({option(OLD, NO_ARG, ONE), option(ONE, NO_ARG, OLD)}).parse({"-old"}), "a cycle");

    CALL call(OPTIONS);
    ASSERT_EQ(call.parse({"-one", "text"}), "ok");
    bool given = false;
    EXPECT_INTERNAL_ERROR(call.args.get_int_arg_option(ONE, &given), "ytcl_convert_to_int");
    EXPECT_INTERNAL_ERROR(call.args.get_one_arg_option(FIRST), "this->option_exists(option_name)");
    EXPECT_INTERNAL_ERROR(call.args.get_mult_arg_pos_option(), "m_expected_positionals.size() == 1");
}

}  // namespace
