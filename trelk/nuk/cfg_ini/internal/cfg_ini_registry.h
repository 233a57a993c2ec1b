#pragma once

// Notifies the live CFG_INI_CALLBACK objects. The caller holds a CFG_INI_LOCK.

#include <string_view>

// Refreshes the objects of exactly this name, in the order of their registration.
void cfg_registry_refresh(std::string_view name);

void cfg_registry_reset_all();
