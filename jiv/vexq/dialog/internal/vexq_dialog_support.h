// What the dialog base, the wizard and the file dialog have in common, though each has another Qt base class.
#pragma once

class QDialog;
class QString;

// Replaces the "?" of the title bar by an F1 action that calls the dialog's slot, given as by SLOT().
void vexq_install_f1_help(QDialog& dialog, const char* slot);

// Saves (true) or restores (false) the geometry in the user's settings, under the program's name followed by `name`.
// Where nothing is stored, restoring changes nothing.
void vexq_restore_save_geometry(QDialog& dialog, const QString& name, bool save);
