// The switch behind ytcl_bus_names.h, which scripts reach through brenvox(natural_bus_naming).
#pragma once

void ytcl_set_natural_bus_naming(bool on);
