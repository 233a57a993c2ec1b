#pragma once

#include <QGroupBox>

#include "jiv/vexq/vexq_export.h"

// A group box that acts as a radio button among the boxes of this class under the same parent. It starts unchecked;
// once checked, only checking a sibling unchecks it, and then it emits no signal.
class VEXQ_EXPORT VEXQ_RADIO_GROUPBOX : public QGroupBox {
    Q_OBJECT

public:
    explicit VEXQ_RADIO_GROUPBOX(QWidget* parent = nullptr);
    explicit VEXQ_RADIO_GROUPBOX(const QString& title, QWidget* parent = nullptr);
    ~VEXQ_RADIO_GROUPBOX() override;

protected:
    void paintEvent(QPaintEvent* event) override;

    // The whole group, this box included; empty without a parent.
    QList<VEXQ_RADIO_GROUPBOX*> get_radio_groupbox_list() const;

protected Q_SLOTS:
    void update_sibling_radio_groupbox(bool checked);
};
