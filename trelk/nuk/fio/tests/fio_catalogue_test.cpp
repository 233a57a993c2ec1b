#include <set>

#include "testing/internal_error.h"
#include "trelk/nuk/fio/fio_file_ext_type_info.h"
#include "trelk/nuk/fio/tests/fio_test_support.h"

namespace fio_testing {
namespace {

TEST(FioCatalogue, KeepsTheNumbersThatOthersRelyOn) {
    const std::pair<int16_t, const char*> texts[] = {
        {2, ".htm"}, {10, ".vhdl"}, {195, ".srf"}, {196, ".frf"}, {283, ""}};
    for (const auto& [extension, text] : texts) {
        EXPECT_STREQ(fio_get_extension_string(FIO_EXTENSION_TYPE{extension}), text);
    }
    const std::pair<int16_t, int> owners[] = {{78, 69},   {83, 74},   {124, 114}, {263, 233},
                                              {266, 237}, {267, 238}, {282, 245}};
    for (const auto& [extension, type] : owners) {
        EXPECT_EQ(fio_get_file_type(FIO_EXTENSION_TYPE{extension}), type);
    }
    std::list<FIO_EXTENSION_TYPE> rows;
    fio_get_extension_type_list(&rows, FIO_EXTENSION_ANY, FIO_FILE_ANY);
    EXPECT_EQ(rows.size(), 298U);
}

TEST(FioCatalogue, FindsTheKindOfAName) {
    const std::pair<const char*, FIO_FILE_TYPE> cases[] = {{"top.V", FIO_FILE_VERILOG},
                                                           {".v", FIO_FILE_VERILOG},
                                                           {"v", FIO_FILE_VERILOG},
                                                           {"design.VHDL", FIO_FILE_VHDL},
                                                           {"a.csf.rpt", FIO_FILE_TEXT_REPORT},
                                                           {"a.csv", FIO_FILE_COMMA_SEPARATED_VALUE},
                                                           {"a.VHDLView", FIO_FILE_INVALID},
                                                           {"", FIO_FILE_INVALID},
                                                           {"a.unheard_of", FIO_FILE_INVALID}};
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(fio_get_file_type(std::string(name)), type) << name;
    }
    EXPECT_EQ(fio_get_file_type(FIO_CLSID_NULL), FIO_FILE_IMAGE);
    EXPECT_EQ(fio_get_file_type(fio_str_to_clsid("{7b82d6f0-4e19-47a3-9c5e-61f3a8d20b44}")), FIO_FILE_VHDL);
    EXPECT_EQ(fio_get_file_type(VEX_CLSID_KESTRIN_DEFAULT_DOC), FIO_FILE_INVALID);
}

TEST(FioCatalogue, DescribesKinds) {
    EXPECT_STREQ(fio_get_file_description(FIO_FILE_INVALID), "Other");
    EXPECT_STREQ(fio_get_file_type_name(FIO_FILE_TYPE_COUNT), "");
    EXPECT_STREQ(fio_get_default_extension_string(FIO_FILE_HDL), ".hdl");
    EXPECT_STREQ(fio_get_default_extension_string(FIO_FILE_MESSAGE), ".");
    EXPECT_STREQ(fio_get_editor_type_string(fio_get_editor_type(FIO_FILE_VHDL)), "Text Files");
    EXPECT_STREQ(fio_get_file_type_trait_string(FIO_TRAIT_ALL), "All Files (*.*)");
    EXPECT_EQ(fio_get_file_type_trait_string(FIO_FILE_TYPE_FLAG{0x100000}), nullptr);
    EXPECT_EQ(fio_get_file_type_filter(FIO_FILE_SYSTEMVERILOG, false),
              "SystemVerilog HDL File (*.sv *.v *.vlg *.verilog)");
    EXPECT_EQ(fio_get_extension_type_filter(FIO_EXTENSION_VLG, true), "Verilog HDL Files (*.vlg)");
    EXPECT_EQ(fio_get_file_type_filter(FIO_FILE_ANY, true) + fio_get_extension_type_filter(FIO_EXTENSION_INVALID, true),
              "");
}

TEST(FioCatalogue, AppendsFilteredLists) {
    std::list<FIO_FILE_TYPE> types;
    fio_get_file_type_list(&types, FIO_FILE_ANY, FIO_EDITOR_GRAPHIC, FIO_TRAIT_DESIGN);
    EXPECT_THAT(types, testing::ElementsAre(21, 22));
    fio_get_file_type_list(&types, FIO_FILE_ANY, FIO_EDITOR_ALL, 0xFFFFFFFF);
    EXPECT_EQ(types.size(), 2 + 246U);

    std::list<FIO_EXTENSION_TYPE> extensions;
    fio_get_list_of_extensions_valid_for_trait(FIO_EXTENSION_FLAG_CORE_VARIATION, &extensions);
    EXPECT_EQ(std::ranges::count(extensions, FIO_EXTENSION_V), 3);
    EXPECT_EQ(std::ranges::count(extensions, FIO_EXTENSION_VLG), 0);
    EXPECT_INTERNAL_ERROR(fio_get_file_type_list(nullptr, FIO_FILE_ANY, FIO_EDITOR_ALL, -1), "file_type_list != NULL");
}

TEST(FioClsid, ConstantsAreDistinctAndSurviveTheirText) {
    const GUID constants[] = {
        FIO_CLSID_NULL,
#define FIO_DOCUMENT_KIND(name, ...) name,
#include "trelk/nuk/fio/data/fio_document_kinds.def"
    };
    std::set<std::string> texts;
    for (const GUID& id : constants) {
        const std::string text = fio_clsid_to_str(id, FIO_CLSID_FORMAT_REGISTRY);
        EXPECT_TRUE(fio_str_to_clsid(text) == id) << text;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 1 + 156U);
}

TEST(FioClsid, ReadsOnlyTheRegistryForm) {
    EXPECT_EQ(
        fio_clsid_to_str(fio_str_to_clsid("{5C1E7A42-93B6-4D08-A7F1-2E64B09D3C57}"), FIO_CLSID_FORMAT_INITIALIZER),
        "{0x5c1e7a42, 0x93b6, 0x4d08, {0xa7, 0xf1, 0x2e, 0x64, 0xb0, 0x9d, 0x3c, 0x57}}");
    for (const char* text : {"5c1e7a42-93b6-4d08-a7f1-2e64b09d3c57", "{5c1e7a42 93b6-4d08-a7f1-2e64b09d3c57}",
                             "{5c1e7a42-93b6-4d08-a7f1-2e64b09d3cxx}", "",
                             // Texts that the C library's scan would take for numbers.
                             "{-0000001-93b6-4d08-a7f1-2e64b09d3c57}", "{ 1234567-93b6-4d08-a7f1-2e64b09d3c57}",
                             "{0x1e7a42-93b6-4d08-a7f1-2e64b09d3c57}", "{5c1e7a42-93b6-4d08-a7f1-2e64b09d  -1}",
                             "{5c1e7a42-93b6-4d08-a7f1-2e64b09d3c 7}", "{5c1e7a42-+3b6-4d08-a7f1-2e64b09d3c57}",
                             "{5c1e7a4z-93b6-4d08-a7f1-2e64b09d3c57}"}) {
        EXPECT_TRUE(fio_str_to_clsid(text) == FIO_CLSID_NULL) << text;
    }
}

}  // namespace
}  // namespace fio_testing
