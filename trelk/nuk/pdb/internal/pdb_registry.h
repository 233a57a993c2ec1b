#pragma once

// Keep the registered classes from changing, and let them change again. The calls of one thread may nest.
void pdb_hold_registry();
void pdb_release_registry();
