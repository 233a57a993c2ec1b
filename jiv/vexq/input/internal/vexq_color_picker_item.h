#pragma once

#include <QColor>
#include <QFrame>

// One swatch of a VEXQ_COLOR_PICKER_POPUP.
class VEXQ_COLOR_PICKER_ITEM : public QFrame {
    Q_OBJECT

public:
    VEXQ_COLOR_PICKER_ITEM(const QColor& color, const QString& text, int size, QWidget* parent);

    const QColor& color() const { return m_color; }
    void set_selected(bool selected);
    void set_size(int size);

Q_SIGNALS:
    void clicked();
    void selected(const QColor& color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    bool m_selected = false;
};
