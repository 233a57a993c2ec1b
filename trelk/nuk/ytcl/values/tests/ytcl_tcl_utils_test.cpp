#include "trelk/nuk/ytcl/values/ytcl_tcl_utils.h"

#include "testing/internal_error.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"
#include "trelk/nuk/ytcl/values/ytcl_value_ref.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::StrEq;

constexpr char COUNT_ERROR[] = "wanted %d, got %d";
constexpr char ELEMENT_ERROR[] = "no number: %s";

std::string text_of(Tcl_Obj* value) {
    return Tcl_GetString(YTCL_VALUE_REF(value).get());
}

TEST(YtclValues, VectorsBecomeLists) {
    Tcl_Interp* interp = ytcl_get_interpreter();
    EXPECT_EQ(text_of(ytcl_vector_to_tcl_list(interp, std::vector{1, -2})), "1 -2");
    EXPECT_EQ(text_of(ytcl_vector_to_tcl_list(interp, std::vector<std::string>{"a b", ""})), "{a b} {}");
    EXPECT_EQ(text_of(ytcl_vector_to_tcl_list(interp, std::vector<std::pair<int, int>>{{1, 2}, {3, 4}})),
              "{1 2} {3 4}");
    EXPECT_EQ(text_of(ytcl_vector_to_tcl_list(interp, std::vector<std::tuple<int, int>>{{5, 6}})), "{5 6}");
    EXPECT_EQ(text_of(ytcl_create_length_string_pair(interp, 3, "a b")), "3 {a b}");
}

TEST(YtclValues, ReadsValuesOrExplainsWhyNot) {
    Tcl_Interp* interp = ytcl_get_interpreter();
    const auto read_int = [interp](const char* text) {
        const YTCL_VALUE_REF value(Tcl_NewStringObj(text, -1));
        const auto [ok, number] = ytcl_tcl_get_single_int_from_tcl_obj(interp, value.get(), COUNT_ERROR, ELEMENT_ERROR);
        return std::tuple(ok, number, ytcl_testing::result());
    };
    EXPECT_THAT(read_int("7"), FieldsAre(true, 7, testing::_));
    EXPECT_THAT(read_int("1 2"), FieldsAre(false, -1, "wanted 1, got 2\n"));
    EXPECT_THAT(read_int(""), FieldsAre(false, -1, "wanted 1, got 0\n"));
    EXPECT_THAT(read_int("1 %s"), FieldsAre(false, -1, "no number: %s\n"));
    EXPECT_THAT(read_int("{"), FieldsAre(false, -1, "unmatched open brace in list"));

    const YTCL_VALUE_REF texts(Tcl_NewStringObj("{} {a b}", -1));
    EXPECT_THAT(ytcl_tcl_get_single_string_from_tcl_obj(interp, texts.get(), COUNT_ERROR), FieldsAre(true, "a b"));
    EXPECT_THAT(ytcl_tcl_get_mult_string_from_tcl_obj(interp, nullptr, COUNT_ERROR), FieldsAre(false, IsEmpty()));
    EXPECT_EQ(ytcl_testing::result(), "wanted 1, got 0\n");
}

TEST(YtclValues, SplitsAListText) {
    Tcl_Interp* interp = ytcl_get_interpreter();
    std::list<const char*> elements;
    EXPECT_EQ(ytcl_split_list(interp, "a {", &elements), TCL_ERROR);
    EXPECT_EQ(ytcl_split_list(interp, "a {} {b c}", &elements), TCL_OK);
    EXPECT_THAT(elements, ElementsAre(StrEq("a"), nullptr, StrEq("b c")));
    EXPECT_INTERNAL_ERROR(ytcl_split_list(interp, "d", &elements), "mult_arg->size()");
}

TEST(YtclValues, InternalCommandsFailQuietly) {
    Tcl_Interp* interp = ytcl_get_interpreter();
    EXPECT_TRUE(ytcl_run_internal_tcl_cmd(interp, "list kept", false));
    EXPECT_EQ(ytcl_testing::result(), "kept");
    EXPECT_FALSE(ytcl_run_internal_tcl_cmd(interp, "error %s%n", false));
    EXPECT_EQ(ytcl_testing::result(), "");
    EXPECT_TRUE(ytcl_run_internal_tcl_cmd(nullptr, "error never", false));
    EXPECT_EQ(ytcl_run_internal_tcl_cmd_get_int_result(interp, "expr 6*7", -1), 42);
    EXPECT_EQ(ytcl_run_internal_tcl_cmd_get_int_result(interp, "list word", -1), -1);
    EXPECT_EQ(ytcl_run_internal_tcl_cmd_get_int_result(nullptr, "expr 1", -1), -1);
    EXPECT_TRUE(ytcl_require_tcl_package(interp, "Misc"));
    EXPECT_FALSE(ytcl_require_tcl_package(interp, "absent"));
    EXPECT_EQ(ytcl_testing::result(), "");
}

TEST(YtclValues, CompletesOnlyCommandsThatExist) {
    static YTCL_CALLBACK table[] = {{[](ClientData, Tcl_Interp*, int, const char**) { return TCL_OK; }, "sample_real"},
                                    {}};
    const YTCL_CALLBACK_REGISTRAR registrar(table);
    ytcl_add_commands_for_auto_complete({"sample_real", "sample_gone"});
    std::vector<std::string> matches = {"stale"};
    EXPECT_TRUE(ytcl_get_match_commands("sample_", matches));
    EXPECT_THAT(matches, ElementsAre("sample_real"));
    EXPECT_TRUE(ytcl_get_match_options("algo", matches));
    EXPECT_THAT(matches, ElementsAre("-algorithm"));
    EXPECT_FALSE(ytcl_get_match_options("zzz", matches));
}

}  // namespace
