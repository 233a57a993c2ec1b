// Filter expressions over the properties of an object, evaluated against properties of every kind.
#include <cstdint>
#include <memory>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "tov/dcl/filter/dcl_expr.h"
#include "tov/dcl/identifier/dcl_string_id.h"
#include "tov/dcl/value/dcl_param_values.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<DCL_EXPR_NODE> filter(DCL_EXPR_NODE::parse(std::string(fuzz_text(data, size))));
    if (filter == nullptr) {
        return 0;
    }
    static const DCL_PARAM_VALUES properties = [] {
        DCL_PARAM_VALUES values;
        values.set("name", std::string("clk_a"));
        values.set("fanout", int32_t{12});
        values.set("count", uint32_t{3});
        values.set("big", int64_t{1} << 40);
        values.set("huge", uint64_t{1} << 63);
        values.set("slack", -2.5);
        values.set("ratio", 0.5F);
        values.set("used", true);
        values.set("bytes", DCL_BYTE_ARRAY{'a', 0, 'b'});
        return values;
    }();
    const auto get_property = [](const DCL_STRING_ID&, const std::string& name) { return properties.find(name); };
    (void)filter->eval(DCL_STRING_ID("net::top::clk_a"), get_property);
    (void)filter->info();
    (void)filter->clone();
    return 0;
}
