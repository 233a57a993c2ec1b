#pragma once

#include <QBitArray>
#include <QMap>
#include <QPersistentModelIndex>
#include <QTreeView>

#include "jiv/vexq/vexq_export.h"
#include "trelk/h/vystra_fstream.h"

class QMenu;
class QStandardItem;
class QStandardItemModel;
class VEXQ_TREE_HEADER_VIEW;

// The style flags of a VEXQ_TREE_VIEW. Other bits are kept but mean nothing.
inline constexpr unsigned int VEXQ_TREE_STYLE_GRID_LINES = 0x1;
inline constexpr unsigned int VEXQ_TREE_STYLE_NO_BRANCHES = 0x10;
inline constexpr unsigned int VEXQ_TREE_STYLE_CLICKABLE_ICONS = 0x100;
inline constexpr unsigned int VEXQ_TREE_STYLE_NO_FOCUS_FRAME = 0x1000;

// True makes the item's icon a button in a view with VEXQ_TREE_STYLE_CLICKABLE_ICONS.
inline constexpr int VEXQ_TREE_CLICKABLE_ICON_ROLE = Qt::UserRole + 7000;

// The base of the framework's trees. It adds a header menu that shows and hides columns, stored column widths, tool
// tips for texts that are cut off, clickable icons, copying, and a memory of what was expanded. With item selection,
// Left and Right move across the visible columns without expanding or collapsing, and "+" and "-" expand and
// collapse; Shift and Ctrl select as in a plain tree view. A press on a clickable icon is the icon's alone.
//
// It works under a plain QApplication. The operations on columns, paths and expansion need a model: without one they
// are internal errors.
class VEXQ_EXPORT VEXQ_TREE_VIEW : public QTreeView {
    Q_OBJECT

public:
    explicit VEXQ_TREE_VIEW(QWidget* parent = nullptr, unsigned int style = 0);
    ~VEXQ_TREE_VIEW() override;

    unsigned int get_style() const;
    void set_style(unsigned int style);

    // A marked column is left out of the header's menu and stays hidden when a stored visibility is loaded. Marking
    // does not itself hide it.
    void set_column_always_hidden(int column, bool hidden);
    bool is_column_always_hidden(int column) const;

    // Visibility and width of each column are stored by header text, in a settings group of this name, or else of the
    // parent's object name. The view must have a parent and one of the names. Nothing is stored unasked.
    void set_column_visibility_registry_string(const QString& name);
    void load_column_visibility_from_registry();
    void save_column_visibility_to_registry();

    // Puts the selected rows on the clipboard in tree order, as text with a tab after every cell and as instance
    // names. `prefix`, which may be null, goes in front of each name.
    void on_copy_selection(bool all_columns, const char* prefix);

    // Writes a line of the visible columns for the item and each descendant, marked "|-", "|--", ... by level.
    void dump_tree_view_data(const QModelIndex& index, std::vystra_ofstream& out, int level);

    // Remember what is expanded in a subtree, or in the whole tree. Items are known by their paths, so the memory
    // outlives a rebuilt model. Leaves count as expanded. The forms that take an item never clear the memory.
    void save_expandable_state(bool clear);
    void save_expandable_state(const QModelIndex& index, bool clear);
    void save_expandable_state(QStandardItem* item, bool flag);
    void save_expandable_state(QStandardItem* item, QModelIndex index, bool flag);

    // Expand what is remembered as expanded and collapse the rest; false when nothing is remembered. Only in a
    // QStandardItemModel do they go below the first level.
    bool restore_expandable_state();
    bool restore_expandable_state(const QModelIndex& index);
    bool was_item_expanded_previously(const QModelIndex& index);

    // Scrolls vertically only.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Includes the grid line.
    QSize sizeHintForIndex(const QModelIndex& index) const;

    void emit_clicked_signal(const QModelIndex& index);

    // The item on whose icon the left button is being held, if any.
    QPersistentModelIndex get_icon_down() const;

    // F1 asks the focused tree first. A derived view returns true when it has shown help itself.
    virtual bool handle_f1_help();

Q_SIGNALS:
    void column_visibility_changed(int index);
    void mouse_double_click(QMouseEvent* event);

    // These three are for owners that drive a filter; the view never emits them.
    void filter_option_changed(QString, bool, bool);
    void clear_filter();
    void set_filter_text_changed(QStringList, QString);

    void header_mouse_enter();
    void icon_clicked(QModelIndex idx);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Where a key leads; the base selects from there.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool viewportEvent(QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

    // Adds a checkable action for each titled column but the first.
    virtual void populate_column_selection_menu(QMenu* menu);

    // A hook for derived views; does nothing.
    virtual void item_check_state_changed(QString item_text);

    // "design||top||adder" in a QStandardItemModel. In any other an index gives its text and an item nothing.
    QString get_path(QModelIndex index);
    QString get_path(QStandardItem* item);

    // Anything but checked and unchecked is partially checked.
    Qt::CheckState get_check_state(int value);
    int get_check_state(Qt::CheckState state);

protected Q_SLOTS:
    void custom_context_menu(const QPoint& position);

private Q_SLOTS:
    void perform_signal_mapper_menu_action(int index);
    void header_enter();

private:
    const QAbstractItemModel& required_model() const;
    const QStandardItemModel* standard_model() const;
    QModelIndexList children_of(const QModelIndex& parent) const;
    int get_item_level(const QModelIndex& index) const;
    QString column_settings_group() const;
    QString column_value_name(int column, const char* suffix) const;
    QString trailing_cells_text(const QModelIndex& index) const;
    void restore_expandable_state(QStandardItem* item);

    bool has_clickable_icons() const;
    QModelIndex icon_item_at(const QPoint& position) const;
    bool is_on_icon(const QModelIndex& index, const QPoint& position) const;
    QModelIndex visible_neighbour(const QModelIndex& index, int direction) const;
    bool is_text_cut_off(const QModelIndex& index) const;

    QMap<QString, bool> m_expanded_by_path;
    unsigned int m_style;
    VEXQ_TREE_HEADER_VIEW* m_header_view;
    QBitArray m_always_hidden_columns;
    QPersistentModelIndex m_icon_down;
    QString m_registry_string;
    bool m_pressed_on_icon = false;  // until the release: the icon took the press, even if its item has gone since
};
