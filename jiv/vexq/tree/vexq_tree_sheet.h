#pragma once

#include <QMap>
#include <memory>
#include <vector>

#include "jiv/vexq/dialog/vexq_dialog.h"
#include "jiv/vexq/tree/vexq_page_info.h"
#include "trelk/nuk/thr/thr_drl.h"

class QModelIndex;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class VEXQ_TREE_PAGE;
class VEXQ_TREE_SHEET;
struct VEXQ_TREE_SHEET_FORM;

// What a page library exports, with C linkage. It returns a new page, or null for none.
using VEXQ_PAGE_FACTORY = VEXQ_TREE_PAGE* (*)(VEXQ_TREE_SHEET* sheet, VEXQ_PAGE_INFO* info);

// A settings dialog: a tree of categories beside the page of the chosen one.
//
//     VEXQ_TREE_SHEET sheet("Options", parent);
//     sheet.add_page(new GENERAL_PAGE(GENERAL_ID), nullptr, false, VEXQ_ICON_NONE);
//     sheet.get_page(GENERAL_ID);  // the first call brings the OK, Cancel, Apply and Help buttons
//     sheet.exec();
class VEXQ_EXPORT VEXQ_TREE_SHEET : public VEXQ_DIALOG {
    Q_OBJECT

public:
    explicit VEXQ_TREE_SHEET(QString title = QString(), QWidget* parent = nullptr, Qt::WindowFlags flags = {},
                             bool show_apply = false);

    // Deletes the pages, then unloads their libraries.
    ~VEXQ_TREE_SHEET() override;

    // Takes the page over, named after its content widget's window title. A null parent item means the top level.
    QStandardItem* add_page(VEXQ_TREE_PAGE* page, QStandardItem* parent_item, bool expand_parent, VEXQ_ICON_ENUM icon);

    // Makes the pages through the page map. One that cannot be made is silently left out, with its sub-pages.
    void add_pages(QList<VEXQ_PAGE_INFO*>* infos, QStandardItem* parent_item);

    // Null for an unknown id. The first call also creates the buttons.
    VEXQ_TREE_PAGE* get_page(int id);
    QMap<int, VEXQ_PAGE_DYN> get_page_map() const;

    // -1 without a page.
    int get_current_page_id() const;

    // Null until the buttons exist.
    QPushButton* apply_button() const;
    void show_device_button(bool show);

    // Tells every page.
    virtual void config_changed();

    // A hook for derived sheets; does nothing.
    virtual void show_advanced_dlg();

    // Shows the page even if the present one refuses to be left.
    virtual void set_current_page(int id);

public Q_SLOTS:
    virtual void tree_clicked(const QModelIndex& i);

    // Accepts the changed pages, without applying them, and stays open on the first that refuses. Asks the user first
    // when the focus is in a text field.
    void accept() override;

    // Asks the user first when the Apply button shows that there are changes.
    void reject() override;

    virtual void apply();
    virtual void enable_apply_button();

    // A hook for derived sheets; does nothing.
    virtual void on_device_button();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

    // The caller owns the page and must not let it outlive the sheet, which keeps its library loaded.
    VEXQ_TREE_PAGE* get_dyn_page(VEXQ_PAGE_INFO* info);

    // Asks the present page whether it may be left for the one at that position, which then counts as current.
    bool pre_current_page_change(int index);

    QList<int> m_applied_ids;             // the pages of the last accept or apply
    QMap<int, VEXQ_PAGE_DYN> m_page_map;  // filled by derived sheets

private:
    QList<VEXQ_TREE_PAGE*> pages() const;
    VEXQ_TREE_PAGE* find_page(int id) const;
    void show_page(VEXQ_TREE_PAGE* page);
    void restore_tree_row();
    void create_buttons();
    QPushButton* add_button(const QString& text, const char* name, const char* slot);

    std::unique_ptr<VEXQ_TREE_SHEET_FORM> m_form;
    QStandardItemModel* m_tree_model;
    std::vector<THR_DRL_HANDLE> m_libraries;
    int m_current_index = 0;
    QPushButton* m_ok_button = nullptr;
    QPushButton* m_cancel_button = nullptr;
    QPushButton* m_apply_button = nullptr;
    QPushButton* m_help_button = nullptr;
    bool m_show_apply;
    bool m_prompt_allowed = true;
    bool m_is_restoring_row = false;  // while the tree is put back to the page shown
};
