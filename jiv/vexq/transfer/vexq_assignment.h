#pragma once

#include <QMetaType>
#include <QString>

#include "jiv/vexq/transfer/vexq_transfer_list.h"
#include "jiv/vexq/vexq_export.h"

// One row of an assignment table. The fields mean what the callers agree on.
struct VEXQ_EXPORT VEXQ_ASSIGNMENT {
    QString text_1;
    QString text_2;
    QString text_3;
    QString text_4;
    bool flag = true;
    QString text_5;
    QString text_6;
    QString text_7;

    void reset() { *this = {}; }
};

// What an assignment payload holds; a QVariant can carry it.
class VEXQ_EXPORT VEXQ_ASSIGNMENT_LIST : public VEXQ_TRANSFER_LIST<VEXQ_ASSIGNMENT> {};

Q_DECLARE_METATYPE(VEXQ_ASSIGNMENT_LIST)
