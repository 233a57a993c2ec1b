// The pieces that the dialogs about crashes and internal errors share.
#pragma once

class QDialog;
class QLabel;
class QString;
class QTextEdit;
class QWidget;

// A label with the style's icon for critical messages.
QLabel* vexq_create_critical_icon(QWidget* parent);

// Gives a dialog its title, the product's icon and room for a long text. Returns the read-only view for that text: a
// child of the dialog, still to be laid out.
QTextEdit* vexq_set_up_report_window(QDialog& dialog, const QString& title);

// Selects the whole text and copies it to the clipboard.
void vexq_copy_all(QTextEdit& view);
