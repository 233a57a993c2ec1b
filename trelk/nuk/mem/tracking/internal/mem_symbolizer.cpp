#include "trelk/nuk/mem/tracking/internal/mem_symbolizer.h"

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/err/err_symbols.h"

namespace {

void set_source(MEM_SYMBOL& symbol, const ERR_SOURCE_FRAME& frame) {
    symbol.line = frame.line;
    mem_set_symbol_text(symbol.file, frame.file);
    mem_set_symbol_text(symbol.function, frame.function);
}

// The error library's symbol service, which has its own lock, under the name by which settings know it.
class MEM_SYMBOLIZER_WINDOWS : public MEM_SYMBOLIZER {
public:
    const char* name() const override { return "windows"; }

    bool module_of(const void* address, MEM_SYMBOL& symbol) override {
        symbol.address = reinterpret_cast<std::uintptr_t>(address);
        if (const auto module = err_find_module(address)) {
            mem_set_symbol_text(symbol.module, module->name);
        }
        return true;
    }

    bool describe(const void* address, MEM_SYMBOL& symbol, std::vector<MEM_SYMBOL>& inlined) override {
        inlined.clear();
        symbol.address = reinterpret_cast<std::uintptr_t>(address);
        const std::vector<ERR_SOURCE_FRAME> frames = err_find_source_frames(address);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            set_source(i == 0 ? symbol : inlined.emplace_back(symbol), frames[i]);
        }
        return true;
    }

    bool line_of(const void* address, MEM_SYMBOL& symbol) override {
        std::vector<MEM_SYMBOL> inlined;
        return describe(address, symbol, inlined);
    }
};

}  // namespace

bool MEM_SYMBOLIZER::describe(const void* address, MEM_SYMBOL& symbol, std::vector<MEM_SYMBOL>& inlined) {
    inlined.clear();
    return line_of(address, symbol);
}

MEM_SYMBOLIZER* mem_find_symbolizer(std::string_view name) {
    static BRENVOX_NO_DESTRUCTOR<MEM_SYMBOLIZER_WINDOWS> symbolizer;
    return name == "default" || name == symbolizer->name() ? symbolizer.get() : nullptr;
}
