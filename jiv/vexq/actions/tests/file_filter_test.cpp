#include <gmock/gmock.h>

#include "jiv/vexq/actions/vexq_file_filter.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

TEST(FILE_FILTER, ListsEachExtensionOnceInTheOrderOfTheKinds) {
    EXPECT_EQ(vexq_create_filter("HDL", {FIO_FILE_VERILOG, FIO_FILE_SYSTEMVERILOG}), "HDL (*.v *.vlg *.verilog *.sv)");
    EXPECT_EQ(vexq_create_filter("", {FIO_FILE_SYSTEMVERILOG, FIO_FILE_VERILOG}), " (*.sv *.v *.vlg *.verilog)");
    EXPECT_EQ(vexq_create_filter("None", {}), "None ()");
}

TEST(FILE_FILTER, SelectsByTraitAndEditor) {
    EXPECT_THAT(vexq_create_filter(FIO_TRAIT_SOURCE, "", FIO_EDITOR_ALL), StartsWith("Source Files (*."));
    EXPECT_THAT(vexq_create_filter(FIO_TRAIT_ALL, "", FIO_EDITOR_ALL), StartsWith("All Files (*.*) (*. *."));
    EXPECT_EQ(vexq_create_filter(FIO_TRAIT_SCRIPT, "Mine", FIO_EDITOR_MEMORY), "Mine ()");
    EXPECT_THAT(vexq_create_filter(FIO_FILE_TYPE_FLAG(FIO_TRAIT_DESIGN | FIO_TRAIT_SCRIPT), "", FIO_EDITOR_TEXT),
                AllOf(StartsWith(" (*."), HasSubstr("*.vhd"), HasSubstr("*.tcl"), EndsWith(")")));
}

}  // namespace
