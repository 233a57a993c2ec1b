// The look that the overlays of mouse gestures and zoom drags share.
#pragma once

#include <QPen>
#include <QString>

class QLabel;
class QWidget;

// A hidden label of the overlay, on a translucent white ground.
QLabel* vexq_create_feedback_label(const QString& text, QWidget* overlay);

// Sets the text and makes the label just wide enough for it.
void vexq_set_feedback_text(QLabel* label, const QString& text);

// The pen of the line or rectangle that follows the pointer.
QPen vexq_feedback_pen();

// The zoom that a drag of so many pixels upward stands for; a drag downward counts negative.
double vexq_drag_percent(int pixels);

// Such as "112.2%".
QString vexq_percent_text(double percent);
