#pragma once

// Whether the installed patches change the database format.
bool ver_patches_change_database();
