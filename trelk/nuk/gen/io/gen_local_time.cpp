#include "trelk/nuk/gen/io/gen_local_time.h"

#include "trelk/nuk/gen/time/gen_time_text.h"

void gen_print_local_time(std::vystra_ofstream* stream) {
    *stream << gen_get_current_date_and_time() + '\n';
}
