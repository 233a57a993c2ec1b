#pragma once

#include <QColor>
#include <QFrame>
#include <QList>

#include "jiv/vexq/vexq_export.h"

class QGridLayout;
class VEXQ_COLOR_PICKER_ITEM;

// A pop-up grid of colour swatches. Its owner shows it, places it and closes it: it stays open after both signals.
class VEXQ_EXPORT VEXQ_COLOR_PICKER_POPUP : public QFrame {
    Q_OBJECT

public:
    // As the number of columns: as many as make the grid a square.
    static constexpr int SQUARE = -1;

    explicit VEXQ_COLOR_PICKER_POPUP(int columns = SQUARE, QWidget* parent = nullptr);

    // The text is the swatch's tool tip. A colour that is present already keeps its swatch and text.
    void insert_color(const QColor& color, const QString& text);
    // Adds a circle of full hues, then the same hues pale: `count` in all, or 36 for a negative count.
    void set_standard_colors(int count);
    // Null when no swatch has the colour.
    VEXQ_COLOR_PICKER_ITEM* find(const QColor& color) const;

    // Marks the colour's swatch, if there is one. Emits nothing.
    void set_selected(const QColor& color);
    QColor last_selected_color() const { return m_last_selected; }

    void set_item_height(int height);

Q_SIGNALS:
    void selected(const QColor& color);
    // The mouse was pressed outside every swatch.
    void cancelled();

protected Q_SLOTS:
    void update_selected(const QColor& color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void regenerate_grid();
    void update_item_size();

private:
    bool add_item(const QColor& color, const QString& text);
    void unmark_last_selected();

    QList<VEXQ_COLOR_PICKER_ITEM*> m_items;  // children of the popup, in the order of insertion
    QGridLayout* m_grid = nullptr;
    int m_columns;
    int m_item_height = 20;
    QColor m_last_selected;
};
